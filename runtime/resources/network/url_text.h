#pragma once
// The few URL texts the HTTP layer takes apart or builds.

#include <optional>
#include <string>
#include <string_view>

namespace kestrin::runtime {

struct HttpUrl {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // without the brackets of an IPv6 address
  int port = 0;        // the scheme's default when the URL names none
  std::string target;  // path and query, "/" when the URL has none; no fragment
};

// Splits an absolute "http" or "https" URL (scheme in any case); none for anything else,
// for a URL without a host and for a port outside 1 to 65535.
std::optional<HttpUrl> SplitHttpUrl(std::string_view url);

// The URL without its query and fragment: what the HTTP layer writes to the log, since a
// query may carry secrets.
std::string UrlWithoutQuery(std::string_view url);

// RFC 3986 unreserved characters as they are, every other byte as "%XX" (upper-case hex).
std::string EscapeQueryValue(std::string_view text);

}  // namespace kestrin::runtime
