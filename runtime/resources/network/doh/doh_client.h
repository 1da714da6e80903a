#pragma once
// The resolver of one host name: its query text with random padding, one query to one
// endpoint, and the state of its resolution. The state (answers, addresses and the
// resolution in flight) is guarded by the DoHManager that owns the client; the query
// operations run on the one worker that resolves the host at the time.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/core/task.h"
#include "runtime/resources/network/doh/dns_answer.h"
#include "runtime/resources/network/doh/doh_transport.h"

namespace kestrin::runtime {

class DoHClient {
 public:
  // The padding alphabet: 65 characters, "d" twice, no "W" and no "3".
  static constexpr std::string_view kPaddingAlphabet =
      "abcddefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVXYZ012456789-._~";

  // One resolution in flight: those who wait on the main thread hold `released`, worker
  // waiters the DoHManager's condition. `finished` is set, under the manager's lock,
  // once the answers are published and the last event is sent.
  struct Flight {
    engine::Promise<> released;
    bool finished = false;
  };

  // The padding generator is seeded from 4 bytes of the cryptographic random source,
  // read little-endian.
  explicit DoHClient(std::string host);
  DoHClient(const DoHClient&) = delete;
  DoHClient& operator=(const DoHClient&) = delete;

  const std::string& hostName() const { return hostName_; }

  // `paddingLength` characters drawn uniformly from kPaddingAlphabet; none for 0 or less.
  std::string GeneratePadding(int paddingLength);
  // `serverURI` + "?name=<host>&type=A&ct=application/dns-json&cd=false", nothing
  // escaped. A URL of up to 265 characters gets "&random_padding=" and 234 - length
  // padding characters (so one of up to 234 characters becomes exactly 250 long); a
  // longer one is returned as it is.
  std::string GenerateQuery(const std::string& serverURI);
  // One query to one endpoint, blocking: every answer record of the reply, in order, or
  // the reason it failed (connection, TLS, time-out, status, body) in `error`.
  std::optional<std::vector<DNSAnswer>> SingleQuery(const std::string& serverURI, const DohTransferOptions& options,
                                                    const std::atomic<bool>& cancel, std::string& error);

  // Guarded by the owning manager's lock. Answers hold only A and AAAA records whose
  // data is an address of their family; they are set once and never expire.
  std::vector<DNSAnswer> dnsAnswers;
  std::vector<std::string> ipAddresses;
  std::shared_ptr<Flight> waitingTask;

 private:
  std::string hostName_;
  std::mt19937 random_;
};

}  // namespace kestrin::runtime
