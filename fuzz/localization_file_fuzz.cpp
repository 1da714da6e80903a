// The localisation file reader ("LocalizationFonts", "LocalizationDefault<language>", which
// a resource update can replace): any input is refused or read, never a crash; what is
// read names each member once, and every value has a text form.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "runtime/presentation/localization/localization_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto members = kestrin::runtime::ReadLocalizationObject(text);
  if (!members) return 0;
  std::set<std::string> names;
  for (const auto& [name, value] : *members) {
    if (!names.insert(name).second) std::abort();
    kestrin::runtime::LocalizationText(value);
  }
  return 0;
}
