#include "runtime/resources/network/server_text.h"

namespace kestrin::runtime {

std::string ServerTextForLog(std::string_view text) {
  if (text.size() <= kServerTextLogBytes) return std::string(text);
  size_t cut = kServerTextLogBytes;
  // Back off continuation bytes (10xxxxxx) so that the cut falls before a lead byte.
  for (size_t back = 0; back < 3 && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80; ++back) --cut;
  return std::string(text.substr(0, cut)) + "... (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace kestrin::runtime
