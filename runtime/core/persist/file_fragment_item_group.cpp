/*
 * Keeps a fragment's items as text and converts on the way in and out, so the type is chosen by
 * the caller at each read and is not stored. Setters format a value and replace the item; getters
 * look it up and parse it, which means a read can throw when the text was written as another type.
 * Serialize and Deserialize move the whole map through a binary stream, and BindLua offers the
 * same operations to scripts.
 */
#include "runtime/core/persist/file_fragment_item_group.h"

#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/kestrin_binary_extension.h"
#include "runtime/core/persist/results_table.h"

namespace kestrin::runtime {
namespace {

// Blank or empty text gives an empty view. The result points into the argument, so it lives only
// as long as that text.
std::string_view Trim(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

// The number text without surrounding blanks and without a leading "+", which the
// standard parsers do not take.
std::string_view NumberText(const std::string& text) {
  std::string_view number = Trim(text);
  // "+5" becomes "5". "+-5" and "++5" keep their plus so that the parser refuses them; without the
  // second-character test "+-5" would pass as -5. A lone "+" is kept and refused as well.
  if (number.size() > 1 && number[0] == '+' && number[1] != '-' && number[1] != '+') number.remove_prefix(1);
  return number;
}

// Quotes the text as stored, blanks included, not the trimmed form that was parsed.
[[noreturn]] void ThrowFormat(const std::string& text) {
  throw std::invalid_argument("The input string '" + text + "' was not in a correct format.");
}

}  // namespace

std::string FileFragmentItemGroup::FormatFloat(float value) {
  // Without a precision, to_chars picks the shortest text that reads back to the same float. That
  // is at most a sign, nine digits, a point and an exponent, so 32 characters suffice. It ignores
  // the locale, which keeps stored files portable.
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

int FileFragmentItemGroup::ParseInt(const std::string& text) {
  std::string_view number = NumberText(text);
  int value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  // Tested before the format check, since an overflow also sets ec: "2147483648" is one past the
  // int range and ends here, not as a format error.
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("Value was either too large or too small for an Int32.");
  // from_chars stops at the first character it can't use, so end must be the end of the text.
  // "12a" stops after 12 and "1.5" after 1; both are refused instead of being cut short.
  if (ec != std::errc() || end != number.data() + number.size() || number.empty()) ThrowFormat(text);
  return value;
}

// Takes the same path as ParseInt, but accepts fractions and exponents: "1e3" gives 1000. Text
// written by SetInt reads as a float too, while "0.5" read through GetInt throws.
float FileFragmentItemGroup::ParseFloat(const std::string& text) {
  std::string_view number = NumberText(text);
  float value = 0;
  auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
  if (ec == std::errc::result_out_of_range)
    throw std::out_of_range("Value was either too large or too small for a Single.");
  if (ec != std::errc() || end != number.data() + number.size() || number.empty()) ThrowFormat(text);
  return value;
}

std::vector<std::string> FileFragmentItemGroup::GetAllItemNames() const {
  std::vector<std::string> names;
  names.reserve(items_.size());
  for (const auto& [name, text] : items_) names.push_back(name);
  return names;
}

void FileFragmentItemGroup::GetAllItemNames(std::vector<std::string>* results) const {
  // Checked before the clear, so a null pointer is reported and not dereferenced.
  if (!results) throw KestrinException("Results 无效。");
  results->clear();
  for (const auto& [name, text] : items_) results->push_back(name);
}

bool FileFragmentItemGroup::GetBool(const std::string& itemName) const {
  auto it = items_.find(itemName);
  if (it == items_.end()) {
    Log::Warning("游戏配置 '{0}' 不存在。", itemName);
    return false;
  }
  // The text must be an integer: "2" is true, "0" is false, and the word "true" throws.
  return ParseInt(it->second) != 0;
}

int FileFragmentItemGroup::GetInt(const std::string& itemName) const {
  auto it = items_.find(itemName);
  if (it == items_.end()) {
    Log::Warning("游戏配置 '{0}' 不存在。", itemName);
    return 0;
  }
  return ParseInt(it->second);
}

float FileFragmentItemGroup::GetFloat(const std::string& itemName) const {
  auto it = items_.find(itemName);
  if (it == items_.end()) {
    Log::Warning("游戏配置 '{0}' 不存在。", itemName);
    return 0;
  }
  return ParseFloat(it->second);
}

// A null answer means the item is missing; an item that holds empty text comes back as an empty
// string.
std::optional<std::string> FileFragmentItemGroup::GetString(const std::string& itemName) const {
  auto it = items_.find(itemName);
  if (it == items_.end()) {
    Log::Warning("游戏配置 '{0}' 不存在。", itemName);
    return std::nullopt;
  }
  return it->second;
}

bool FileFragmentItemGroup::GetBool(const std::string& itemName, bool defaultValue) const {
  auto it = items_.find(itemName);
  // The default stands in for a missing item only. An item whose text doesn't parse still throws,
  // here and in the int and float forms.
  return it == items_.end() ? defaultValue : ParseInt(it->second) != 0;
}

int FileFragmentItemGroup::GetInt(const std::string& itemName, int defaultValue) const {
  auto it = items_.find(itemName);
  return it == items_.end() ? defaultValue : ParseInt(it->second);
}

float FileFragmentItemGroup::GetFloat(const std::string& itemName, float defaultValue) const {
  auto it = items_.find(itemName);
  return it == items_.end() ? defaultValue : ParseFloat(it->second);
}

std::optional<std::string> FileFragmentItemGroup::GetString(const std::string& itemName,
                                                            const std::optional<std::string>& defaultValue) const {
  auto it = items_.find(itemName);
  return it == items_.end() ? defaultValue : std::optional<std::string>(it->second);
}

// Creates the item or overwrites it, whatever type its earlier text stood for. The digits match
// what GetInt reads, so a bool can be read as 1 or 0.
void FileFragmentItemGroup::SetBool(const std::string& itemName, bool value) { items_[itemName] = value ? "1" : "0"; }

void FileFragmentItemGroup::SetInt(const std::string& itemName, int value) { items_[itemName] = std::to_string(value); }

void FileFragmentItemGroup::SetFloat(const std::string& itemName, float value) {
  items_[itemName] = FormatFloat(value);
}

void FileFragmentItemGroup::SetString(const std::string& itemName, const std::string& value) {
  items_[itemName] = value;
}

void FileFragmentItemGroup::Serialize(BinaryWriter& writer) const {
  // The count comes first because Deserialize needs it to know when to stop. One item "a" with
  // text "1" takes five bytes: count 1, length 1, 'a', length 1, '1'.
  KestrinBinaryExtension::Write7BitEncodedUInt32(writer, static_cast<uint32_t>(items_.size()));
  for (const auto& [name, text] : items_) {
    writer.WriteString(name);
    writer.WriteString(text);
  }
}

void FileFragmentItemGroup::Deserialize(BinaryReader& reader) {
  // Filled on the side and moved into items_ only after the last pair is read, so an exception on
  // the way leaves the group untouched.
  ItemMap items;
  uint32_t count = KestrinBinaryExtension::Read7BitEncodedUInt32(reader);
  // A hostile count needs no guard: every item takes at least two bytes, so the reader
  // runs out long before a large count is reached.
  for (uint32_t i = 0; i < count; ++i) {
    std::string name = reader.ReadString();
    std::string text = reader.ReadString();
    // Files are written in name order, so the end is almost always the right place.
    size_t before = items.size();
    // The hint affects speed alone; a name that belongs elsewhere is still placed in order. For a
    // name already present nothing is inserted and the iterator points at the existing item. The
    // size is compared because emplace_hint doesn't report whether it inserted, and the message
    // uses it->first since name may have been moved from.
    auto it = items.emplace_hint(items.end(), std::move(name), std::move(text));
    if (items.size() == before) throw BadDataError("存储项 '" + it->first + "' 重复。");
  }
  items_ = std::move(items);
}

void FileFragmentItemGroup::BindLua(engine::lua::State& lua) {
  using G = FileFragmentItemGroup;
  // Each overload is registered by itself, and the casts pick which one is meant. Items hands out
  // a freshly built map, so changes to it don't reach the group.
  engine::lua::Class<G>(lua, "Kestrin.Runtime.FileFragmentItemGroup")
      .Property("Items", [](G& g) { return std::map<std::string, std::string>(g.items_.begin(), g.items_.end()); })
      .Property("Count", &G::Count)
      .Method("GetAllItemNames", [](G& g) { return g.GetAllItemNames(); })
      .Method("GetAllItemNames",
              [](G& g, engine::lua::Table results) { FillResultsTable(results, g.GetAllItemNames()); })
      .Params({"results"})
      .Method("HasItem", &G::HasItem)
      .Params({"itemName"})
      .Method("RemoveItem", &G::RemoveItem)
      .Params({"itemName"})
      .Method("RemoveAllItems", &G::RemoveAllItems)
      .Method("GetBool", static_cast<bool (G::*)(const std::string&) const>(&G::GetBool))
      .Params({"itemName"})
      .Method("GetBool", static_cast<bool (G::*)(const std::string&, bool) const>(&G::GetBool))
      .Params({"itemName", "defaultValue"})
      .Method("GetInt", static_cast<int (G::*)(const std::string&) const>(&G::GetInt))
      .Params({"itemName"})
      .Method("GetInt", static_cast<int (G::*)(const std::string&, int) const>(&G::GetInt))
      .Params({"itemName", "defaultValue"})
      .Method("GetFloat", static_cast<float (G::*)(const std::string&) const>(&G::GetFloat))
      .Params({"itemName"})
      .Method("GetFloat", static_cast<float (G::*)(const std::string&, float) const>(&G::GetFloat))
      .Params({"itemName", "defaultValue"})
      .Method("GetString", static_cast<std::optional<std::string> (G::*)(const std::string&) const>(&G::GetString))
      .Params({"itemName"})
      .Method(
          "GetString",
          static_cast<std::optional<std::string> (G::*)(const std::string&, const std::optional<std::string>&) const>(
              &G::GetString))
      .Params({"itemName", "defaultValue"})
      .Method("SetBool", &G::SetBool)
      .Params({"itemName", "value"})
      .Method("SetInt", &G::SetInt)
      .Params({"itemName", "value"})
      .Method("SetFloat", &G::SetFloat)
      .Params({"itemName", "value"})
      .Method("SetString", &G::SetString)
      .Params({"itemName", "value"});
}

}  // namespace kestrin::runtime
