#pragma once
// A list of subscribers called in subscription order. Main thread only.

#include <functional>
#include <utility>
#include <vector>

namespace kestrin::engine {

template <class... Args>
class Signal {
 public:
  using Handler = std::function<void(Args...)>;

  // Returns an id for Disconnect.
  int Connect(Handler handler) {
    int id = nextId_++;
    handlers_.emplace_back(id, std::move(handler));
    return id;
  }
  void Disconnect(int id) {
    std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
  }
  // Handlers connected or disconnected during the call take effect for the next one.
  void Emit(Args... args) const {
    auto handlers = handlers_;
    for (auto& [id, handler] : handlers) handler(args...);
  }
  size_t Count() const { return handlers_.size(); }

 private:
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};

}  // namespace kestrin::engine
