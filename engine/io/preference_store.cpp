/*
 * Keeps typed values in a map and turns them into a JSON document and back. The constructor clears
 * leftover temporary files and calls Load, which fills the map through ReadEntry; Save runs the
 * other way through WriteEntry and hands the text to an atomic file write. The setters and
 * deletions touch memory alone and note the change in `dirty_`, which a successful Save clears.
 * WriteEntry and ReadEntry must stay in step, since one entry that ReadEntry refuses makes Load
 * set the whole file aside.
 */
#include "engine/io/preference_store.h"

#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/utf8.h"

#include "engine/core/log.h"
#include "engine/io/files.h"

namespace kestrin::engine {
namespace {

std::string ToHex(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  // The loop variable is unsigned so that bytes from 0x80 up still give an index of 0 to 15: 0xC3
  // becomes 'c' (12) and '3'.
  for (unsigned char c : bytes) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Takes the lowercase digits ToHex writes and throws on others, which Load treats as damage. "c3"
// gives 12 * 16 + 3 = 195, the byte 0xC3.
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

// The file holds {"version": 1, "values": {key: entry}, "hexKeys": {hex(key): entry}},
// where an entry is {"int": n}, {"float": x}, {"string": "text"} or {"hex": "..."}.
// JSON texts must be UTF-8, so keys and texts that are not go as hex; floats that JSON
// cannot write (NaN, infinities) go as the texts "NaN", "Infinity" and "-Infinity".
nlohmann::json WriteEntry(const std::variant<int, float, std::string>& value) {
  if (auto* i = std::get_if<int>(&value)) return {{"int", *i}};
  if (auto* f = std::get_if<float>(&value)) {
    if (std::isnan(*f)) return {{"float", "NaN"}};
    if (std::isinf(*f)) return {{"float", *f > 0 ? "Infinity" : "-Infinity"}};
    return {{"float", *f}};
  }
  const std::string& text = std::get<std::string>(value);
  if (IsValidUtf8(text)) return {{"string", text}};
  return {{"hex", ToHex(text)}};
}

// Anything but what WriteEntry writes means the file is damaged.
std::variant<int, float, std::string> ReadEntry(const nlohmann::json& entry) {
  if (!entry.is_object() || entry.size() != 1) throw std::invalid_argument("an entry is not an object of one member");
  const std::string& kind = entry.begin().key();
  const nlohmann::json& value = entry.begin().value();
  if (kind == "int") {
    // The parser holds non-negative integers as unsigned and negative ones as signed, so each kind
    // gets its own range test before the cast: 2147483648 is refused, not wrapped.
    bool fits = value.is_number_unsigned() ? value.get<uint64_t>() <= static_cast<uint64_t>(INT_MAX)
                : value.is_number_integer() ? value.get<int64_t>() >= INT_MIN && value.get<int64_t>() <= INT_MAX
                                            : false;
    if (!fits) throw std::invalid_argument("an int entry does not hold an int");
    return static_cast<int>(value.get<int64_t>());
  }
  if (kind == "float") {
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
      if (text == "Infinity") return std::numeric_limits<float>::infinity();
      if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    } else if (value.is_number() && std::abs(value.get<double>()) <= std::numeric_limits<float>::max()) {
      // is_number also admits whole numbers, so 2 reads as 2.0f. A number beyond float's range,
      // such as 1e39, fails the test and ends at the throw below.
      return static_cast<float>(value.get<double>());
    }
    throw std::invalid_argument("a float entry does not hold a float");
  }
  if (kind == "string" && value.is_string()) return value.get<std::string>();
  if (kind == "hex" && value.is_string()) return FromHex(value.get<std::string>());
  throw std::invalid_argument("an entry of unknown kind");
}

}  // namespace

PreferenceStore::PreferenceStore(std::filesystem::path file) : file_(std::move(file)) {
  // A save killed before its rename left a temporary file beside the preference file.
  std::string name = file_.filename().string();
  files::RemoveStaleTempFiles(file_.parent_path(), [&](std::string_view target) { return target == name; });
  Load();
}

void PreferenceStore::Load() {
  std::optional<std::string> bytes = files::ReadFile(file_);
  std::error_code exists;
  // No file is the normal first start: no warning, an empty store. When exists itself reports an
  // error the file may be there, so the code goes on to the throw below.
  if (!bytes && !std::filesystem::exists(file_, exists) && !exists) return;
  try {
    // Starting empty over a file that is there but unreadable would replace it at the
    // next save: it is set aside like a damaged one.
    if (!bytes) throw std::runtime_error("it cannot be read");
    nlohmann::json document = nlohmann::json::parse(*bytes);
    if (!document.is_object() || !document.contains("values") || !document.at("values").is_object())
      throw std::invalid_argument("no \"values\" object");
    // Entries gather in a local map and move to `values_` once all of them have parsed, so a bad
    // entry leaves the store empty rather than half loaded.
    std::map<std::string, Value> loaded;
    for (auto& [key, entry] : document.at("values").items()) loaded[key] = ReadEntry(entry);
    if (document.contains("hexKeys")) {
      if (!document.at("hexKeys").is_object()) throw std::invalid_argument("\"hexKeys\" is not an object");
      for (auto& [key, entry] : document.at("hexKeys").items()) loaded[FromHex(key)] = ReadEntry(entry);
    }
    values_ = std::move(loaded);
  } catch (const std::exception& e) {
    std::filesystem::path aside = file_;
    // Appends to the whole name: prefs.json becomes prefs.json.damaged. An earlier file of that
    // name is replaced by the rename.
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
  // Numbers are not converted: a key set to 3 with SetInt holds no float, so GetFloat gives the
  // default.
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
  // Both start as objects because a default json value is null: an empty store would write
  // "values": null, which Load refuses as damaged.
  nlohmann::json values = nlohmann::json::object(), hexKeys = nlohmann::json::object();
  for (const auto& [key, value] : values_) {
    // dump throws on text that is not UTF-8, so such a key goes to `hexKeys`: the single byte 0xFF
    // is stored under "ff".
    if (IsValidUtf8(key)) values[key] = WriteEntry(value);
    else hexKeys[ToHex(key)] = WriteEntry(value);
  }
  nlohmann::json document = {{"version", 1}, {"values", values}};
  if (!hexKeys.empty()) document["hexKeys"] = hexKeys;
  std::string error;
  if (!files::WriteFileAtomic(file_, document.dump(1), &error)) {
    EngineLog::Error("Saving the preferences failed: " + error);
    return false;
  }
  // Cleared after the write succeeded: a failed save leaves a dirty store dirty, and a later one
  // can try again.
  dirty_ = false;
  return true;
}

}  // namespace kestrin::engine
