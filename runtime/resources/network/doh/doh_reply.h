#pragma once
// The JSON form of a DNS-over-HTTPS reply, read with no trust in the server: anything
// that is not the documented shape is an error with a text that says what was wrong.

#include <string>
#include <string_view>
#include <vector>

#include "runtime/resources/network/doh/dns_answer.h"

namespace kestrin::runtime {

struct DohReply {
  // Empty when the reply was read; otherwise why it was refused.
  std::string error;
  // Every record of "Answer", in reply order (a JSON null "Answer" gives none).
  std::vector<DNSAnswer> answers;
};

// Reads `body`: a JSON object whose "Status" (the RCODE) is 0 and whose "Answer" is null
// or an array of objects with a text "name" and "data" and a numeric "type" and "TTL".
// "Status", "type" and "TTL" take a JSON integer or a decimal text within 32 bits (a
// type within 16). A non-zero status is refused as "DNS RCode Error code:{0},
// comment:{1}" with the reply's "Comment". An A record whose data is no IPv4 address, or
// an AAAA record whose data is no IPv6 address, refuses the whole reply: its addresses
// are what the HTTP layer connects to.
DohReply ParseDohReply(std::string_view body);

}  // namespace kestrin::runtime
