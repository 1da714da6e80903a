#include "engine/io/preference_store.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace kestrin::engine {
namespace {

bool IsUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

std::string FromHex(const std::string& hex) {
  if (hex.size() % 2) throw std::invalid_argument("odd hex length");
  auto value = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    throw std::invalid_argument("bad hex digit");
  };
  std::string out;
  for (size_t i = 0; i < hex.size(); i += 2) out += static_cast<char>(value(hex[i]) * 16 + value(hex[i + 1]));
  return out;
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) { Load(); }

void PreferenceStore::Load() {
  std::optional<std::string> bytes = files::ReadFile(file_);
  if (!bytes) return;
  try {
    nlohmann::json document = nlohmann::json::parse(*bytes);
    std::map<std::string, Value> loaded;
    for (auto& [key, entry] : document.at("values").items()) {
      if (entry.contains("int")) loaded[key] = entry.at("int").get<int>();
      else if (entry.contains("float")) loaded[key] = entry.at("float").get<float>();
      else if (entry.contains("hex")) loaded[key] = FromHex(entry.at("hex").get<std::string>());
      else loaded[key] = entry.at("string").get<std::string>();
    }
    values_ = std::move(loaded);
  } catch (const std::exception& e) {
    std::filesystem::path aside = file_;
    aside += ".damaged";
    std::error_code ec;
    std::filesystem::rename(file_, aside, ec);
    EngineLog::Warning("The preference file " + file_.string() + " is damaged (" + e.what() + "); it was moved to " +
                       aside.string());
  }
}

void PreferenceStore::SetInt(const std::string& key, int value) {
  values_[key] = value;
  dirty_ = true;
}

void PreferenceStore::SetFloat(const std::string& key, float value) {
  values_[key] = value;
  dirty_ = true;
}

void PreferenceStore::SetString(const std::string& key, const std::string& value) {
  values_[key] = value;
  dirty_ = true;
}

int PreferenceStore::GetInt(const std::string& key, int defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<int>(it->second) ? std::get<int>(it->second) : defaultValue;
}

float PreferenceStore::GetFloat(const std::string& key, float defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<float>(it->second) ? std::get<float>(it->second) : defaultValue;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) const {
  auto it = values_.find(key);
  return it != values_.end() && std::holds_alternative<std::string>(it->second) ? std::get<std::string>(it->second)
                                                                                : defaultValue;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values_.contains(key); }

void PreferenceStore::DeleteKey(const std::string& key) {
  if (values_.erase(key) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

std::vector<std::string> PreferenceStore::Keys() const {
  std::vector<std::string> keys;
  for (const auto& [key, value] : values_) keys.push_back(key);
  return keys;
}

bool PreferenceStore::Save() {
  nlohmann::json values = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    if (auto* i = std::get_if<int>(&value)) values[key] = {{"int", *i}};
    else if (auto* f = std::get_if<float>(&value)) values[key] = {{"float", *f}};
    else if (IsUtf8(std::get<std::string>(value))) values[key] = {{"string", std::get<std::string>(value)}};
    else values[key] = {{"hex", ToHex(std::get<std::string>(value))}};  // JSON texts must be UTF-8
  }
  nlohmann::json document = {{"version", 1}, {"values", values}};
  std::string error;
  if (!files::WriteFileAtomic(file_, document.dump(1), &error)) {
    EngineLog::Error("Saving the preferences failed: " + error);
    return false;
  }
  dirty_ = false;
  return true;
}

}  // namespace kestrin::engine
