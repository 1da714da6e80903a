#pragma once
// The few URL texts the HTTP layer takes apart or builds.

#include <string>
#include <string_view>

#include "engine/net/http_url.h"

namespace kestrin::runtime {

using engine::net::HttpUrl;
using engine::net::SplitHttpUrl;

// The URL without its query and fragment: what the HTTP layer writes to the log, since a
// query may carry secrets.
std::string UrlWithoutQuery(std::string_view url);

// RFC 3986 unreserved characters as they are, every other byte as "%XX" (upper-case hex).
std::string EscapeQueryValue(std::string_view text);

}  // namespace kestrin::runtime
