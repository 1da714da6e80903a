/*
 * Turns a JSON text asset into a table of value lists, then reads one element of a list according
 * to the build mode. Loading has two stages: the whole document is first converted into local
 * entries, and only then copied into the table, so a document that fails halfway adds nothing. The
 * getters share Element, which picks the list position, and the bool, int and float ones try the
 * element's text before its typed field.
 */
#include "runtime/resources/config/config_manager.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <nlohmann/json.hpp>
#include <utility>

#include "engine/assets/bundle_assets.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {
namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  // Blank text ends here, since substr with npos as its start would throw. For " 12\n" begin is 1
  // and end is 2, so two characters are kept.
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

bool ParseBool(const std::string& text, bool& out) {
  std::string t = Trim(text);
  // The cast matters because tolower is undefined for negative values, which bytes of non-ASCII
  // text can be.
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true")
    out = true;
  else if (t == "false")
    out = false;
  else
    return false;
  return true;
}

// from_chars takes a "-" but no "+"; one sign is allowed, so "+-5" is no number.
std::string WithoutPlus(const std::string& text) {
  std::string t = Trim(text);
  // "+5" becomes "5". A lone "+" and "+-5" are left as they are, and from_chars then refuses them.
  if (t.size() > 1 && t.front() == '+' && t[1] != '-') t.erase(0, 1);
  return t;
}
bool ParseInt(const std::string& text, int& out) {
  std::string t = WithoutPlus(text);
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
  // The whole text must be used up: "12abc" and "12.5" stop early and are refused, though `out`
  // already holds 12, so callers may use it only on true. A number beyond int comes back as an
  // error.
  return !t.empty() && error == std::errc() && end == t.data() + t.size();
}

bool ParseFloat(const std::string& text, float& out) {
  std::string t = WithoutPlus(text);
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
  // from_chars also accepts "inf" and "nan"; the last test refuses them.
  return !t.empty() && error == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

using Entries = std::vector<std::pair<std::string, std::vector<ConfigManager::ConfigData>>>;

// One value per element, by the element's JSON kind; null, objects, arrays and integers
// beyond 32 bits give the empty value.
ConfigManager::ConfigData ToConfigData(const nlohmann::ordered_json& element) {
  // At most one field is filled and the others keep zero or empty text, so a getter of another
  // kind reads that default.
  if (element.is_boolean()) return {element.get<bool>(), 0, 0, ""};
  // Tested before the signed case because the library's is_number_integer is true for unsigned
  // numbers too, and a value above the int64 range would be misread there. 3000000000 exceeds
  // 2147483647 and gives the empty value.
  if (element.is_number_unsigned()) {
    uint64_t value = element.get<uint64_t>();
    if (value <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return {false, static_cast<int>(value), 0, ""};
    return {};
  }
  if (element.is_number_integer()) {
    int64_t value = element.get<int64_t>();
    if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
      return {false, static_cast<int>(value), 0, ""};
    return {};
  }
  if (element.is_number_float()) return {false, 0, static_cast<float>(element.get<double>()), ""};
  if (element.is_string()) return {false, 0, 0, element.get<std::string>()};
  return {};
}

Entries ReadEntries(engine::Object* asset, const std::string& abPath, const std::string& assetName) {
  // The cast gives null both for a missing asset and for one of another type, so one test covers
  // both.
  auto* text = dynamic_cast<engine::TextAsset*>(asset);
  if (!text) throw KestrinException(Txt::Format("配置资源{0}/{1}不存在或不是文本资源。", abPath, assetName));
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(text->text());
  if (!document.is_object()) throw KestrinException(Txt::Format("配置资源{0}/{1}不是JSON对象。", abPath, assetName));
  Entries entries;
  for (const auto& [name, value] : document.items()) {
    // Skipped before the name is checked: an empty name raises only when its value is an array.
    if (!value.is_array()) continue;
    if (name.empty()) throw KestrinException("configName 无效。");
    std::vector<ConfigManager::ConfigData> values;
    // Unusable elements are stored as empty values, not left out, so positions hold: in [null, 5]
    // the 5 stays at index 1.
    for (const auto& element : value) values.push_back(ToConfigData(element));
    entries.emplace_back(name, std::move(values));
  }
  return entries;
}

}  // namespace

void ConfigManager::LoadConfigs(const std::string& abPath, const std::string& assetName) {
  auto* asset = KestrinComponentsGroup::Find<AssetComponent>();
  if (!asset) {
    Log::Fatal("Asset Component 无效。");
    return;
  }
  engine::Object* object = asset->LoadAssetSync("JsonAsset", abPath, assetName);
  Entries entries;
  std::exception_ptr failure;
  try {
    entries = ReadEntries(object, abPath, assetName);
  } catch (...) {
    // Held back so that the asset is unloaded before the error leaves this method. `entries` is
    // still empty then, and the loop below adds nothing.
    failure = std::current_exception();
  }
  // A member with an empty array creates no key, as keys come into being through AddConfig, once
  // per element.
  for (const auto& [name, values] : entries)
    for (const ConfigData& data : values)
      AddConfig(name, data.BoolValue, data.IntValue, data.FloatValue, data.StringValue);
  // Released on every road, the failing ones too.
  if (object) asset->UnloadAsset(object, nullptr, true);
  if (failure) std::rethrow_exception(failure);
}

const std::vector<ConfigManager::ConfigData>* ConfigManager::Find(const std::string& configName) const {
  if (configName.empty()) throw KestrinException("configName 无效。");
  auto it = table_.find(configName);
  return it == table_.end() ? nullptr : &it->second;
}

void ConfigManager::AddConfig(const std::string& configName, bool boolValue, int intValue, float floatValue,
                              const std::string& stringValue) {
  // Called only for its refusal of an empty name; the operator[] below would otherwise create that
  // key.
  Find(configName);
  table_[configName].push_back({boolValue, intValue, floatValue, stringValue});
}

bool ConfigManager::HasConfig(const std::string& configName) const { return Find(configName) != nullptr; }

bool ConfigManager::RemoveConfig(const std::string& configName) {
  if (!Find(configName)) return false;
  return table_.erase(configName) > 0;
}

const ConfigManager::ConfigData& ConfigManager::Element(const std::string& configName) const {
  const auto* list = Find(configName);
  if (!list) throw KestrinException(Txt::Format("配置项'{0}'不存在。", configName));
  // With the list [10, 20] a develop build reads 10 and a release build 20. With [10] alone the
  // release build gets std::out_of_range from at().
  size_t index = LauncherComponent::DevelopMode() ? 0 : 1;
  return list->at(index);
}

bool ConfigManager::GetBool(const std::string& configName) const {
  const ConfigData& data = Element(configName);
  bool parsed = false;
  // The text "TRUE" gives true, while "yes" does not parse and falls back to BoolValue, which is
  // false for an element read from a JSON string.
  return ParseBool(data.StringValue, parsed) ? parsed : data.BoolValue;
}

int ConfigManager::GetInt(const std::string& configName) const {
  const ConfigData& data = Element(configName);
  int parsed = 0;
  return ParseInt(data.StringValue, parsed) ? parsed : data.IntValue;
}

float ConfigManager::GetFloat(const std::string& configName) const {
  const ConfigData& data = Element(configName);
  float parsed = 0;
  return ParseFloat(data.StringValue, parsed) ? parsed : data.FloatValue;
}

std::string ConfigManager::GetString(const std::string& configName) const { return Element(configName).StringValue; }

}  // namespace kestrin::runtime
