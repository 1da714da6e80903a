/*
 * Keeps typed settings in the engine's preference store and mirrors their names in an in-memory
 * index of groups and items. Setters write the value first, then index the name, and the index
 * rewrites the stored name lists when it changes. Load must run before the first change: the lists
 * are saved from the index alone, so names not yet loaded would drop out of them. Backup turns an
 * indexed group into one JSON file, and restore reads that file completely before it replaces the
 * group through the same removal and setter path.
 */
#include "runtime/core/persist/player_prefs_manager.h"

#include <algorithm>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <utility>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/results_table.h"

namespace kestrin::runtime {
namespace {

constexpr const char* kAllNameListKey = "ClassifyAllNameList";

// Looked up on each call and not cached, so an engine must be current whenever a method touches
// the store.
engine::PreferenceStore& Store() { return engine::Engine::Current().preferences(); }

// Group "Game" and item "Level" give "Game_Level". Reads, writes and removals all build their key
// here, so changing the form would orphan values already stored.
std::string Key(const std::string& classifyName, const std::string& itemName) { return classifyName + "_" + itemName; }

std::string NameListKey(const std::string& classifyName) { return "Classify_" + classifyName + "_NameList"; }

// Cuts at each comma and keeps empty parts: "a,b" gives "a" and "b", "a," gives "a" and "", and an
// empty list gives one empty part. Callers therefore test for an empty list first or skip empty
// parts.
std::vector<std::string> Split(const std::string& list) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t comma; (comma = list.find(',', start)) != std::string::npos; start = comma + 1)
    parts.push_back(list.substr(start, comma - start));
  // The text after the last comma has no separator behind it, so the loop leaves it for this line.
  parts.push_back(list.substr(start));
  return parts;
}

// A "," would split the name in two when the lists are read back.
void CheckListNames(const std::string& classifyName, const std::string& itemName) {
  if (classifyName.find(',') != std::string::npos)
    throw KestrinException(Txt::FormatWith("存储分组名称 '{0}' 无效。", classifyName));
  if (itemName.find(',') != std::string::npos)
    throw KestrinException(Txt::FormatWith("存储项名称 '{0}' 无效。", itemName));
}

// The group name becomes a file name in the data folder, and must not leave it.
void CheckBackupName(const std::string& classifyName) {
  if (!IsFileNameComponent(classifyName))
    throw KestrinException(Txt::FormatWith("存储分组名称 '{0}' 无效。", classifyName));
}

// The stored text of `key`, or null when the key is absent or holds another type. The
// store answers its default in both cases; two different defaults tell a stored text
// apart.
std::optional<std::string> StoredText(const std::string& key) {
  std::string text = Store().GetString(key, "");
  if (!text.empty()) return text;
  // An absent key answers "" and then "-", which falls through to null. A stored empty text
  // answers "" both times and is returned as a real, empty value.
  if (Store().GetString(key, "-").empty()) return text;
  return std::nullopt;
}

// The cipher's error does not know which item it was working on, so the key is logged here; the
// stored text itself stays out of the log.
std::string Decipher(const std::string& key, const std::string& stored) {
  try {
    return CipherHelper::DecryptArchive(stored);
  } catch (const std::exception&) {
    Log::Warning("存储项 '{0}' 的值无法解密。", key);
    // A bare throw passes on the same exception object, so callers still see the cipher's own
    // error type.
    throw;
  }
}

}  // namespace

// The index starts out empty; Load fills it.
PlayerPrefsManager::PlayerPrefsManager(bool isEncrpty) : isEncrypt_(isEncrpty) {
  // A backup killed before its rename left a temporary file beside the group's file.
  engine::files::RemoveStaleTempFiles(engine::Engine::Current().folders().persistentData(), IsStoreFileName);
}

bool PlayerPrefsManager::Load() {
  LoadNameLists();
  return true;
}

bool PlayerPrefsManager::Save() { return Store().Save(); }

// Drops the index and rebuilds it from the stored lists, without looking at the values. Names
// indexed in memory but not in those lists are gone afterwards.
void PlayerPrefsManager::LoadNameLists() {
  itemNameGroups_.clear();
  std::string groups = Store().GetString(kAllNameListKey, "");
  if (groups.empty()) return;
  // Lists written by other code may repeat a name; the index holds each name once.
  for (const std::string& group : Split(groups)) {
    if (group.empty() || itemNameGroups_.contains(group)) continue;
    // The group is created before its item list is read, so a listed group with no items stays
    // indexed: Count gives 0 and GetAllItemNames gives an empty list, not null.
    std::vector<std::string>& items = itemNameGroups_[group];
    std::string list = Store().GetString(NameListKey(group), "");
    if (list.empty()) continue;
    // Split returns a temporary that lives as long as the loop, so its strings can be moved out.
    // The linear search keeps the items in stored order, which a sorted set would lose.
    for (std::string& item : Split(list))
      if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(std::move(item));
  }
}

// Rewrites the whole group list, but the item list of the named group only, because a change
// touches one group at a time. With a: x, y and b: z in the index, the argument "a" stores "a,b"
// and "x,y" and leaves the list of b alone.
void PlayerPrefsManager::SaveNameLists(const std::string& classifyNameForSetting) {
  std::string groups;
  for (const auto& [group, items] : itemNameGroups_) {
    // LoadNameLists skips empty group names, so none is written here.
    if (group.empty()) continue;
    if (!groups.empty()) groups += ',';
    groups += group;
  }
  Store().SetString(kAllNameListKey, groups);
  // RemoveAllItems passes an empty name after clearing everything, when no single group's list is
  // left to write.
  if (classifyNameForSetting.empty()) return;
  std::string listKey = NameListKey(classifyNameForSetting);
  auto it = itemNameGroups_.find(classifyNameForSetting);
  if (it == itemNameGroups_.end()) {
    // The group has left the index, so its item list goes too; otherwise a stale list would stay
    // in the store under a group that is no longer listed.
    if (Store().HasKey(listKey)) Store().DeleteKey(listKey);
    return;
  }
  std::string list;
  for (size_t i = 0; i < it->second.size(); ++i) list += (i ? "," : "") + it->second[i];
  Store().SetString(listKey, list);
}

// Adds the name at the end if it is new and saves the lists only then. Setting an existing item
// again costs no list write and does not move it in the order.
void PlayerPrefsManager::IndexItem(const std::string& classifyName, const std::string& itemName) {
  auto [it, groupAdded] = itemNameGroups_.try_emplace(classifyName);
  std::vector<std::string>& items = it->second;
  bool itemAdded = std::find(items.begin(), items.end(), itemName) == items.end();
  if (itemAdded) items.push_back(itemName);
  if (groupAdded || itemAdded) SaveNameLists(classifyName);
}

int PlayerPrefsManager::Count(const std::string& classifyName) const {
  auto it = itemNameGroups_.find(classifyName);
  return it == itemNameGroups_.end() ? 0 : static_cast<int>(it->second.size());
}

std::optional<std::vector<std::string>> PlayerPrefsManager::GetAllItemNames(const std::string& classifyName) const {
  auto it = itemNameGroups_.find(classifyName);
  // Null marks a group that is not indexed, which an empty list could not tell from an indexed
  // group without items.
  if (it == itemNameGroups_.end()) return std::nullopt;
  return it->second;
}

void PlayerPrefsManager::GetAllItemNames(const std::string& classifyName, std::vector<std::string>* results) const {
  if (!results) throw KestrinException("Results 无效。");
  // Cleared before the lookup, so a group that is not indexed leaves an empty list and not the
  // caller's old entries.
  results->clear();
  auto it = itemNameGroups_.find(classifyName);
  if (it != itemNameGroups_.end()) results->assign(it->second.begin(), it->second.end());
}

bool PlayerPrefsManager::HasItem(const std::string& classifyName, const std::string& itemName) const {
  return Store().HasKey(Key(classifyName, itemName));
}

bool PlayerPrefsManager::GetBool(const std::string& classifyName, const std::string& itemName) const {
  return GetBool(classifyName, itemName, false);
}

bool PlayerPrefsManager::GetBool(const std::string& classifyName, const std::string& itemName,
                                 bool defaultValue) const {
  // Bools share the integer form, so an item set with SetInt reads as true for any value but 0: a
  // stored 5 gives true.
  return Store().GetInt(Key(classifyName, itemName), defaultValue ? 1 : 0) != 0;
}

int PlayerPrefsManager::GetInt(const std::string& classifyName, const std::string& itemName) const {
  return GetInt(classifyName, itemName, 0);
}

int PlayerPrefsManager::GetInt(const std::string& classifyName, const std::string& itemName, int defaultValue) const {
  return Store().GetInt(Key(classifyName, itemName), defaultValue);
}

float PlayerPrefsManager::GetFloat(const std::string& classifyName, const std::string& itemName) const {
  return GetFloat(classifyName, itemName, 0);
}

float PlayerPrefsManager::GetFloat(const std::string& classifyName, const std::string& itemName,
                                   float defaultValue) const {
  return Store().GetFloat(Key(classifyName, itemName), defaultValue);
}

std::string PlayerPrefsManager::GetString(const std::string& classifyName, const std::string& itemName) const {
  std::string key = Key(classifyName, itemName);
  std::string stored = Store().GetString(key, "");
  // An absent item and a stored empty text both arrive here as "" and are returned without going
  // through the cipher.
  if (stored.empty() || !isEncrypt_) return stored;
  return Decipher(key, stored);
}

std::optional<std::string> PlayerPrefsManager::GetString(const std::string& classifyName, const std::string& itemName,
                                                         const std::optional<std::string>& defaultValue) const {
  std::string key = Key(classifyName, itemName);
  std::optional<std::string> stored = StoredText(key);
  if (!stored) return defaultValue;
  // A null default never equals a stored text, so with encryption on and no default given the text
  // is always deciphered.
  if (!isEncrypt_ || stored == defaultValue) return stored;
  return Decipher(key, *stored);
}

void PlayerPrefsManager::SetBool(const std::string& classifyName, const std::string& itemName, bool value) {
  // Checked before the first write, so a refused name leaves both the store and the index as they
  // were. The other setters keep the same order.
  CheckListNames(classifyName, itemName);
  Store().SetInt(Key(classifyName, itemName), value ? 1 : 0);
  IndexItem(classifyName, itemName);
}

void PlayerPrefsManager::SetInt(const std::string& classifyName, const std::string& itemName, int value) {
  CheckListNames(classifyName, itemName);
  Store().SetInt(Key(classifyName, itemName), value);
  IndexItem(classifyName, itemName);
}

void PlayerPrefsManager::SetFloat(const std::string& classifyName, const std::string& itemName, float value) {
  CheckListNames(classifyName, itemName);
  Store().SetFloat(Key(classifyName, itemName), value);
  IndexItem(classifyName, itemName);
}

void PlayerPrefsManager::SetString(const std::string& classifyName, const std::string& itemName,
                                   const std::string& value) {
  CheckListNames(classifyName, itemName);
  // Enciphering happens before the store is called; if it throws, neither the value nor the name
  // is recorded.
  Store().SetString(Key(classifyName, itemName), isEncrypt_ ? CipherHelper::EncryptArchive(value) : value);
  IndexItem(classifyName, itemName);
}

bool PlayerPrefsManager::RemoveItem(const std::string& classifyName, const std::string& itemName) {
  std::string key = Key(classifyName, itemName);
  // The store decides whether the item exists, not the index, so a key that was never indexed can
  // be removed as well.
  if (!Store().HasKey(key)) return false;
  Store().DeleteKey(key);
  auto it = itemNameGroups_.find(classifyName);
  if (it != itemNameGroups_.end()) {
    std::erase(it->second, itemName);
    // An emptied group is dropped at once, which makes SaveNameLists below delete its item list
    // key instead of storing an empty list.
    if (it->second.empty()) itemNameGroups_.erase(it);
  }
  SaveNameLists(classifyName);
  return true;
}

void PlayerPrefsManager::RemoveAllItems(const std::string& classifyName) {
  if (classifyName.empty()) {
    Store().DeleteAll();
    itemNameGroups_.clear();
    // DeleteAll took the name lists along with the values. With the index cleared, this stores an
    // empty group list again.
    SaveNameLists("");
    return;
  }
  auto it = itemNameGroups_.find(classifyName);
  if (it == itemNameGroups_.end()) return;
  // Only indexed names are deleted. The keys are built from the group's entry, so the entry must
  // stay until the loop is done.
  for (const std::string& item : it->second) Store().DeleteKey(Key(classifyName, item));
  itemNameGroups_.erase(it);
  SaveNameLists(classifyName);
}

// Group "Save1" gives "Save1.dat" in the persistent data folder. The name is not checked here;
// every caller runs CheckBackupName first.
std::string PlayerPrefsManager::GetBackupFilePath(const std::string& classifyName) const {
  return engine::files::ToGenericString(engine::Engine::Current().folders().persistentData() /
                                        (classifyName + std::string(kStoreFileExtension)));
}

void PlayerPrefsManager::Backup(const std::string& classifyName) {
  CheckBackupName(classifyName);
  auto it = itemNameGroups_.find(classifyName);
  if (it == itemNameGroups_.end()) return;
  // Values are meant to be JSON texts themselves and are written as they are. Names are
  // written as JSON strings, so that a name holding a quote or an escape reads back as
  // itself; an ordinary name is written as it is.
  std::string text = "{";
  for (size_t i = 0; i < it->second.size(); ++i)
    text += (i ? "," : "") + nlohmann::json(it->second[i]).dump() + ":" + GetString(classifyName, it->second[i]);
  text += "}";
  // GetString has already deciphered each item, so the JSON is built from plain texts and
  // enciphered once as a whole.
  if (isEncrypt_) text = CipherHelper::EncryptArchive(text);
  std::string error;
  if (!engine::files::WriteFileAtomic(GetBackupFilePath(classifyName), text, &error)) throw std::runtime_error(error);
}

std::string PlayerPrefsManager::GetBackupContent(const std::string& classifyName) const {
  try {
    CheckBackupName(classifyName);
    std::string path = GetBackupFilePath(classifyName);
    // Having no backup is an ordinary case and returns without an entry in the error log.
    if (!std::filesystem::exists(path)) return "";
    std::optional<std::string> text = engine::files::ReadFile(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    return isEncrypt_ ? CipherHelper::DecryptArchive(*text) : *text;
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e);
    return "";
  }
}

bool PlayerPrefsManager::TryRestoreFromBackup(const std::string& classifyName) {
  try {
    // Every name is checked before anything is removed: a refused restore keeps the group.
    CheckBackupName(classifyName);
    // The file name check lets a comma through, so a group such as "a,b" has to be refused here.
    // The empty item name always passes, leaving only the group name tested.
    CheckListNames(classifyName, "");
    std::string path = GetBackupFilePath(classifyName);
    if (!std::filesystem::exists(path)) return false;
    std::optional<std::string> text = engine::files::ReadFile(path);
    if (!text) throw std::runtime_error("cannot read " + path);
    if (isEncrypt_) text = CipherHelper::DecryptArchive(*text);
    // An ordered_json keeps members in insertion order instead of sorting them by key, and the
    // loops below index the items in that order.
    nlohmann::ordered_json document = ParseJsonText(*text);
    if (!document.is_object()) throw std::runtime_error("the backup of '" + classifyName + "' is not a JSON object");
    std::vector<std::pair<std::string, std::string>> members;
    for (const auto& [name, value] : document.items()) {
      CheckListNames(classifyName, name);
      // A JSON string is stored as its bare content, anything else as compact JSON text: the
      // member "hi" becomes hi, and {"x": 2} becomes {"x":2}.
      members.emplace_back(name, value.is_string() ? value.get<std::string>() : value.dump());
    }
    // Returning before the removal keeps an empty object from wiping the group.
    if (members.empty()) return false;
    // CheckBackupName has refused an empty group name, so this call cannot reach the branch that
    // deletes the whole store.
    RemoveAllItems(classifyName);
    for (const auto& [name, value] : members) SetString(classifyName, name, value);
    // The setters do not save, so the restored group is written to disk here. False from this line
    // means that the save failed after the group was already replaced in the store.
    return Store().Save();
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e);
    return false;
  }
}

void PlayerPrefsManager::ClearBackup(const std::string& classifyName) {
  try {
    CheckBackupName(classifyName);
    // A missing file is no error for remove, so clearing twice is harmless.
    std::filesystem::remove(GetBackupFilePath(classifyName));
  } catch (const std::exception& e) {
    engine::EngineLog::Exception(e);
  }
}

// Reads the stored lists and not the index, so the output shows what the next Load would work
// from.
void PlayerPrefsManager::PrintAllNameLists() const {
  std::string groups = Store().GetString(kAllNameListKey, "");
  Log::Info("ClassifyAllNameList = {0}", groups);
  if (groups.empty()) return;
  for (const std::string& group : Split(groups))
    Log::Info("Classify_{0}_NameList = {1}", group, Store().GetString(NameListKey(group), ""));
}

void PlayerPrefsManager::BindLua(engine::lua::State& lua) {
  using M = PlayerPrefsManager;
  using Names = std::vector<std::string>;
  using OptText = std::optional<std::string>;
  using S = const std::string&;
  // Overloaded methods need a static_cast to name the one being bound; a new overload of a method
  // bound without a cast makes its binding ambiguous.
  engine::lua::Class<M>(lua, "Kestrin.Runtime.PlayerPrefsManager")
      .Method("Load", &M::Load)
      .Method("Save", &M::Save)
      .Method("Count", &M::Count)
      .Params({"classifyName"})
      .Method("GetAllItemNames", static_cast<std::optional<Names> (M::*)(S) const>(&M::GetAllItemNames))
      .Params({"classifyName"})
      .Method("GetAllItemNames",
              [](M& m, S classifyName, engine::lua::Table results) {
                // A group that is not indexed counts as an empty list here, so the caller's table
                // is still cleared.
                FillResultsTable(results, m.GetAllItemNames(classifyName).value_or(Names()));
              })
      .Params({"classifyName", "results"})
      .Method("HasItem", &M::HasItem)
      .Params({"classifyName", "itemName"})
      .Method("GetBool", static_cast<bool (M::*)(S, S) const>(&M::GetBool))
      .Params({"classifyName", "itemName"})
      .Method("GetBool", static_cast<bool (M::*)(S, S, bool) const>(&M::GetBool))
      .Params({"classifyName", "itemName", "defaultValue"})
      .Method("GetInt", static_cast<int (M::*)(S, S) const>(&M::GetInt))
      .Params({"classifyName", "itemName"})
      .Method("GetInt", static_cast<int (M::*)(S, S, int) const>(&M::GetInt))
      .Params({"classifyName", "itemName", "defaultValue"})
      .Method("GetFloat", static_cast<float (M::*)(S, S) const>(&M::GetFloat))
      .Params({"classifyName", "itemName"})
      .Method("GetFloat", static_cast<float (M::*)(S, S, float) const>(&M::GetFloat))
      .Params({"classifyName", "itemName", "defaultValue"})
      .Method("GetString", static_cast<std::string (M::*)(S, S) const>(&M::GetString))
      .Params({"classifyName", "itemName"})
      .Method("GetString", static_cast<OptText (M::*)(S, S, const OptText&) const>(&M::GetString))
      .Params({"classifyName", "itemName", "defaultValue"})
      .Method("SetBool", &M::SetBool)
      .Params({"classifyName", "itemName", "value"})
      .Method("SetInt", &M::SetInt)
      .Params({"classifyName", "itemName", "value"})
      .Method("SetFloat", &M::SetFloat)
      .Params({"classifyName", "itemName", "value"})
      .Method("SetString", &M::SetString)
      .Params({"classifyName", "itemName", "value"})
      .Method("RemoveItem", &M::RemoveItem)
      .Params({"classifyName", "itemName"})
      .Method("RemoveAllItems", &M::RemoveAllItems)
      .Params({"classifyName"})
      .Method("Backup", &M::Backup)
      .Params({"classifyName"})
      .Method("GetBackupContent", &M::GetBackupContent)
      .Params({"classifyName"})
      .Method("TryRestoreFromBackup", &M::TryRestoreFromBackup)
      .Params({"classifyName"})
      .Method("ClearBackup", &M::ClearBackup)
      .Params({"classifyName"})
      .Method("PrintAllNameLists", &M::PrintAllNameLists)
      .Property("ItemNameGroups", [](M& m) {
        // Copied into a map with the default comparator, a different type from NameIndex, so the
        // groups are sorted by plain string order here. Changes to the copy do not reach the
        // index.
        return std::map<std::string, Names>(m.ItemNameGroups().begin(), m.ItemNameGroups().end());
      });
}

}  // namespace kestrin::runtime
