/*
 * Serves scripted DNS answers over HTTP and records each query it receives. The handler registered
 * by the constructor and the test's calls meet in one State, guarded by its mutex. A query is
 * recorded first, then waits while the service is held, and only then is its reply chosen. One
 * condition variable serves both directions: it wakes tests waiting for queries and handlers
 * waiting for release.
 */
#include "tests/support/doh_peer.h"

#include <chrono>
#include <optional>

namespace kestrin::testing {

struct DohPeer::State {
  std::string path;
  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::map<std::string, nlohmann::json> answers;
  std::optional<std::pair<int, std::string>> raw;
  bool held = false;
  bool closing = false;
  std::vector<Query> queries;
};

DohPeer::DohPeer(HttpPeer& peer, std::string path) : state_(std::make_shared<State>()) {
  state_->path = std::move(path);
  // The peer's default closes a connection whose first request is not there within a
  // few milliseconds of the TLS handshake, which a loaded machine misses; one request
  // per connection leaves no idle connection to hold the peer's stop either.
  peer.SetKeepAlive(5, 1);
  // Capturing the shared_ptr by value keeps State alive for a request still running after the
  // DohPeer is gone.
  peer.server().Get(state_->path, [state = state_](const httplib::Request& req, httplib::Response& res) {
    Query query{req.target,
                req.get_param_value("name"),
                req.get_param_value("type"),
                req.get_param_value("ct"),
                req.get_param_value("cd"),
                req.has_param("random_padding"),
                req.get_param_value("random_padding"),
                req.get_header_value("Accept")};
    std::unique_lock lock(state->mutex);
    // Recording before the wait lets WaitForQueries count queries that are still held.
    state->queries.push_back(query);
    state->changed.notify_all();
    // The wait gives up the mutex, so a test can change answers meanwhile; they are looked up
    // afterwards and apply to held queries too. `closing` overrides `held`, or the destructor
    // would leave handlers stuck.
    state->changed.wait(lock, [&] { return !state->held || state->closing; });
    // A raw reply takes precedence over the per-name answers.
    if (state->raw) {
      res.status = state->raw->first;
      res.set_content(state->raw->second, "application/dns-json");
      return;
    }
    auto it = state->answers.find(query.name);
    // Only a name without an entry gets status 3. One set to an empty array gets status 0 and an
    // empty "Answer".
    nlohmann::json reply = {{"Status", it == state->answers.end() ? 3 : 0},
                            {"TC", false},
                            {"Question", {{{"name", query.name + "."}, {"type", 1}}}}};
    if (it != state->answers.end()) reply["Answer"] = it->second;
    res.set_content(reply.dump(), "application/dns-json");
  });
}

DohPeer::~DohPeer() {
  std::lock_guard lock(state_->mutex);
  state_->closing = true;
  state_->changed.notify_all();
}

const std::string& DohPeer::path() const { return state_->path; }

// Replaces the name's earlier answers. The handler looks up the name exactly as sent, so the key
// carries no trailing dot unless the query does.
void DohPeer::Answer(const std::string& name, nlohmann::json answers) {
  std::lock_guard lock(state_->mutex);
  state_->answers[name] = std::move(answers);
}

void DohPeer::AnswerAddresses(const std::string& name, const std::vector<std::string>& addresses) {
  nlohmann::json answers = nlohmann::json::array();
  for (const std::string& address : addresses)
    answers.push_back({{"name", name + "."},
                       {"type", address.find(':') == std::string::npos ? 1 : 28},
                       {"TTL", 300},
                       {"data", address}});
  // Answer locks the mutex itself, and it is not recursive, so this method must not hold it here.
  Answer(name, std::move(answers));
}

void DohPeer::ReplyRaw(std::string body, int status) {
  std::lock_guard lock(state_->mutex);
  state_->raw.emplace(status, std::move(body));
}

void DohPeer::Hold() {
  std::lock_guard lock(state_->mutex);
  state_->held = true;
}

void DohPeer::Release() {
  std::lock_guard lock(state_->mutex);
  state_->held = false;
  state_->changed.notify_all();
}

// Returns a copy, since handler threads may append while the test reads.
std::vector<DohPeer::Query> DohPeer::Queries() const {
  std::lock_guard lock(state_->mutex);
  return state_->queries;
}

bool DohPeer::WaitForQueries(size_t count) const {
  std::unique_lock lock(state_->mutex);
  return state_->changed.wait_for(lock, std::chrono::seconds(10), [&] { return state_->queries.size() >= count; });
}

}  // namespace kestrin::testing
