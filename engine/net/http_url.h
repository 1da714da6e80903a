#pragma once
// The parts of an absolute http or https URL, as both HTTP stacks take it apart.

#include <optional>
#include <string>
#include <string_view>

namespace kestrin::engine::net {

struct HttpUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without the brackets of an IPv6 address
  int port = 0;        // the scheme's default when the URL names none
  std::string target;  // path and query, "/" when the URL has none; no fragment
};

// Splits an absolute "http" or "https" URL (scheme in any case); none for anything else,
// for a URL without a host and for a port outside 1 to 65535.
std::optional<HttpUrl> SplitHttpUrl(std::string_view url);

}  // namespace kestrin::engine::net
