#pragma once
// One HTTP exchange, made by NetworkComponent::Create. A request serves one exchange:
// once it has ended and the implementation has dropped its underlying request, the
// header and body operations answer none or empty text and the request operations do
// nothing. The callback always runs on the main thread, never inside Send.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/lua/fwd.h"
#include "runtime/resources/network/http_data.h"

namespace kestrin::runtime {

using HttpCallback = std::function<void(std::shared_ptr<HttpData>)>;

class IHttpRequest {
 public:
  virtual ~IHttpRequest() = default;

  virtual void AddRequestHeader(const std::string& key, const std::string& value) = 0;
  // The value of a response header (names in any case).
  virtual std::optional<std::string> GetResponseHeader(const std::string& key) = 0;
  // The request body, sent unchanged.
  virtual void SetRequestRawData(std::string bytes) = 0;
  // The raw response body; none before the answer.
  virtual std::optional<std::string> GetResponseData() = 0;
  // The longest response body this request keeps; a longer one fails it. Before Send;
  // NetworkHelper::MaxBodySize() unless set. Not offered to Lua.
  virtual void SetMaxResponseSize(size_t bytes) = 0;
  // Sends; `callback` (may be empty) receives the answer.
  virtual void Send(HttpCallback callback) = 0;
  // Sends, with `dohMode` first waiting for the resolver to look up the host.
  virtual void Send(HttpCallback callback, bool dohMode) = 0;
  virtual void Dispose() = 0;

  // Kestrin.Runtime.IHttpRequest; byte arrays cross as strings.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
