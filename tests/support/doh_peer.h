#pragma once
// A DNS-over-HTTPS service (the JSON form) on an HttpPeer: it answers GET `path` with
// the A or AAAA records set per name, or with whatever a test sets (a status, a raw
// body), and can hold every answer until released, so that a client times out or its
// callers pile up. Several services on one peer (different paths) stand for several
// endpoints.

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/http_peer.h"

namespace kestrin::testing {

class DohPeer {
 public:
  // One query as the service received it.
  struct Query {
    std::string target;  // as sent
    std::string name, type, ct, cd;
    bool padded = false;  // it had a "random_padding" parameter
    std::string padding;
    std::string accept;  // the Accept header
  };

  // Registers `path` on `peer` (before peer.Start()) and sets the peer to serve one
  // request per connection. Unknown names answer with status 3 (no such domain) and no
  // "Answer".
  DohPeer(HttpPeer& peer, std::string path);
  // Releases whatever is held.
  ~DohPeer();
  DohPeer(const DohPeer&) = delete;
  DohPeer& operator=(const DohPeer&) = delete;

  const std::string& path() const;

  // `name` resolves to these answer objects ({"name", "type", "TTL", "data"}).
  void Answer(const std::string& name, nlohmann::json answers);
  // `name` resolves to `addresses`: an A record each, AAAA for those with a colon.
  void AnswerAddresses(const std::string& name, const std::vector<std::string>& addresses);
  // Every later answer: this body as it is, with `status`, whatever the name.
  void ReplyRaw(std::string body, int status = 200);
  // Later queries wait until Release (or the end of the service).
  void Hold();
  void Release();

  std::vector<Query> Queries() const;
  // Waits (at most ~10 s) until this many queries have arrived; false when they did not.
  bool WaitForQueries(size_t count) const;

  // The shared state of the handler, which may outlive this object by a request.
  struct State;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace kestrin::testing
