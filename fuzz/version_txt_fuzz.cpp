// The bundle configuration reader ("version.txt" from the resource server): any input is
// refused or read, never a crash; what is read saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/resources/bundles/asset_bundle_config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using kestrin::runtime::AssetBundleConfig;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::optional<AssetBundleConfig> config = AssetBundleConfig::FromJson(text);
  if (!config) return 0;
  std::optional<AssetBundleConfig> again = AssetBundleConfig::FromJson(config->ToJson());
  if (!again || !(again->bundles == config->bundles) || again->version() != config->version()) std::abort();
  return 0;
}
