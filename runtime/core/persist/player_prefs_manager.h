#pragma once
// Stored settings in the engine's preference store: one key "<group>_<item>" per item
// (bools and ints as ints, floats as floats, texts enciphered with the archive cipher),
// and a name index of the groups and their items kept in the keys
// "ClassifyAllNameList" and "Classify_<group>_NameList". Groups can be backed up to and
// restored from "<persistent data folder>/<group>.dat". Main thread only.
//
// The store is typed: reading an item as another type than it holds gives the default;
// HasItem ignores the type. Values reach the disk when the preference store is saved.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/core/persist/store_names.h"

namespace kestrin::runtime {

class PlayerPrefsManager {
 public:
  // Group name to its item names, in the order the items were first set.
  using NameIndex = std::map<std::string, std::vector<std::string>, NameLess>;

  // With `isEncrpty` texts are stored enciphered (always, in the framework). Removes the
  // temporary files that backups killed before their rename left in the data folder.
  explicit PlayerPrefsManager(bool isEncrpty);

  // Rebuilds the index from the preference store; true.
  bool Load();
  // Saves the preference store; false when the engine could not write it.
  bool Save();

  // The number of indexed items; 0 for a group that is not indexed.
  int Count(const std::string& classifyName) const;
  // A copy of the group's item names; null when the group is not indexed.
  std::optional<std::vector<std::string>> GetAllItemNames(const std::string& classifyName) const;
  // Clears `results` and appends the names (none when not indexed). Null throws
  // KestrinException "Results 无效。".
  void GetAllItemNames(const std::string& classifyName, std::vector<std::string>* results) const;
  // Whether the preference store has the key, whatever its type; the index is not asked.
  bool HasItem(const std::string& classifyName, const std::string& itemName) const;

  bool GetBool(const std::string& classifyName, const std::string& itemName) const;
  bool GetBool(const std::string& classifyName, const std::string& itemName, bool defaultValue) const;
  int GetInt(const std::string& classifyName, const std::string& itemName) const;
  int GetInt(const std::string& classifyName, const std::string& itemName, int defaultValue) const;
  float GetFloat(const std::string& classifyName, const std::string& itemName) const;
  float GetFloat(const std::string& classifyName, const std::string& itemName, float defaultValue) const;
  // The deciphered text; empty when absent. A stored text that does not decipher writes
  // a Warning and the cipher's error passes on.
  std::string GetString(const std::string& classifyName, const std::string& itemName) const;
  // `defaultValue` as it is for an absent item or one equal to it; else deciphered.
  std::optional<std::string> GetString(const std::string& classifyName, const std::string& itemName,
                                       const std::optional<std::string>& defaultValue) const;

  // Write the key, then index the item. A group or item name holding "," (the separator
  // of the name lists) throws KestrinException and stores nothing.
  void SetBool(const std::string& classifyName, const std::string& itemName, bool value);
  void SetInt(const std::string& classifyName, const std::string& itemName, int value);
  void SetFloat(const std::string& classifyName, const std::string& itemName, float value);
  void SetString(const std::string& classifyName, const std::string& itemName, const std::string& value);

  // False when the key is absent (the index unchanged); else deletes the key and drops
  // the item (and an emptied group) from the index.
  bool RemoveItem(const std::string& classifyName, const std::string& itemName);
  // Empty name: deletes every key of the preference store, also keys the index never
  // knew. Otherwise deletes the group's indexed items and drops the group.
  void RemoveAllItems(const std::string& classifyName);

  // Writes the group's backup file (replacing it atomically): a JSON object of the
  // indexed items' texts, enciphered. A group that is not indexed writes nothing. A name
  // that is not one path component throws KestrinException; an item name that is not
  // UTF-8 throws nlohmann::json::type_error (no JSON reader would take it back); a failed
  // write throws std::runtime_error. Each keeps the old file.
  void Backup(const std::string& classifyName);
  // The backup's deciphered text; empty when there is none or on any error (written to
  // the engine's error log).
  std::string GetBackupContent(const std::string& classifyName) const;
  // Replaces the group's items by string items holding the backup's member values.
  // False, with the reason in the engine's error log, when there is no backup, it does
  // not decipher or parse to a non-empty object, or a name is not allowed; in every such
  // case nothing was removed.
  bool TryRestoreFromBackup(const std::string& classifyName);
  // Deletes the backup file if it exists; an error goes to the engine's error log.
  void ClearBackup(const std::string& classifyName);

  // Info lines "ClassifyAllNameList = <list>" and "Classify_<group>_NameList = <list>"
  // with the stored lists.
  void PrintAllNameLists() const;

  const NameIndex& ItemNameGroups() const { return itemNameGroups_; }

  static void BindLua(engine::lua::State& lua);

 private:
  void LoadNameLists();
  void SaveNameLists(const std::string& classifyNameForSetting);
  std::string GetBackupFilePath(const std::string& classifyName) const;
  void IndexItem(const std::string& classifyName, const std::string& itemName);

  NameIndex itemNameGroups_;
  bool isEncrypt_;
};

}  // namespace kestrin::runtime
