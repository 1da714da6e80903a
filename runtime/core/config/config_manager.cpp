#include "runtime/core/config/config_manager.h"

#include <charconv>
#include <cmath>

#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/root/launcher_component.h"

namespace kestrin::runtime {
namespace {

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t\r\n");
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t\r\n");
  return text.substr(begin, end - begin + 1);
}

bool ParseBool(const std::string& text, bool& out) {
  std::string t = Trim(text);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") out = true;
  else if (t == "false") out = false;
  else return false;
  return true;
}

bool ParseInt(const std::string& text, int& out) {
  std::string t = Trim(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
  return !t.empty() && error == std::errc() && end == t.data() + t.size();
}

bool ParseFloat(const std::string& text, float& out) {
  std::string t = Trim(text);
  if (!t.empty() && t.front() == '+') t.erase(0, 1);
  auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), out);
  return !t.empty() && error == std::errc() && end == t.data() + t.size() && std::isfinite(out);
}

}  // namespace

const std::vector<ConfigManager::ConfigData>* ConfigManager::Find(const std::string& configName) const {
  if (configName.empty()) throw KestrinException("configName 无效。");
  auto it = table_.find(configName);
  return it == table_.end() ? nullptr : &it->second;
}

void ConfigManager::AddConfig(const std::string& configName, bool boolValue, int intValue, float floatValue,
                              const std::string& stringValue) {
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
  size_t index = LauncherComponent::DevelopMode() ? 0 : 1;
  return list->at(index);
}

bool ConfigManager::GetBool(const std::string& configName) const {
  const ConfigData& data = Element(configName);
  bool parsed = false;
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
