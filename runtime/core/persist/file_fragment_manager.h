#pragma once
// The file-fragment store: groups of named texts ("fragments"), one binary file each,
// "<root>/<name>.dat" under the persistent data folder's "PersistFileFragments". Changes
// stay in memory until Save. Main thread only.
//
// A fragment whose file could not be read, and every fragment after it in that Load that
// has a file, is "not loaded": no save ever writes or deletes its file, so a damaged file
// and the files the failed Load never reached stay on disk as they are.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/lua/fwd.h"
#include "runtime/core/persist/file_fragment_item_group.h"
#include "runtime/core/persist/file_fragment_item_serializer.h"
#include "runtime/core/persist/store_names.h"

namespace kestrin::runtime {

class FileFragmentManager {
 public:
  using GroupMap = std::map<std::string, std::shared_ptr<FileFragmentItemGroup>, NameLess>;

  // Creates the root folder if missing, removes the temporary files that saves killed
  // before their rename left in it, and registers an empty fragment for every "*.dat"
  // file in it, in name order. Files are never enciphered; the flag is unused.
  explicit FileFragmentManager(bool isEncrpty);
  FileFragmentManager(const FileFragmentManager&) = delete;
  FileFragmentManager& operator=(const FileFragmentManager&) = delete;

  // Reads every registered file that exists. The first file that cannot be read or is
  // not a fragment file (bad header or version, malformed or short data, a key given
  // twice) writes Warning "加载 FileFragment 存储项失败，异常为 '<error>'." and returns
  // false at once; that fragment and the unread ones with a file are then not loaded.
  bool Load();
  // The file that made the last Load return false, and why; none after a Load that
  // returned true (or before the first).
  struct LoadFailure {
    std::string file;
    std::string reason;
  };
  const std::optional<LoadFailure>& loadFailure() const { return loadFailure_; }
  // Deletes the files of fragments emptied since, then writes every loaded fragment
  // (each file replaced atomically). False when a fragment is not loaded (the others
  // are written); a failing write throws std::runtime_error, keeps that fragment's old
  // file and stops the save.
  bool Save();
  // A fragment emptied since: deletes its file, true. A name not registered, or not
  // loaded: false. Otherwise writes the fragment as Save does.
  bool Save(const std::string& fileFragmentName);

  // The item count; -1 when the fragment does not exist.
  int Count(const std::string& fileFragmentName) const;
  // Null when the fragment does not exist.
  std::optional<std::vector<std::string>> GetAllItemNames(const std::string& fileFragmentName) const;
  // `results` untouched when the fragment does not exist; else as the group's form.
  void GetAllItemNames(const std::string& fileFragmentName, std::vector<std::string>* results) const;
  bool HasItem(const std::string& fileFragmentName, const std::string& itemName) const;
  // True when the fragment does not exist; else the group's result. A fragment left
  // empty is dropped and its file deleted at the next save.
  bool RemoveItem(const std::string& fileFragmentName, const std::string& itemName);
  // Empty name: deletes the root folder with everything in it, creates it again and
  // forgets every fragment. Otherwise empties the fragment and drops it.
  void RemoveAllItems(const std::string& fileFragmentName);

  // False, 0, 0, null (or the default) when the fragment does not exist; else the
  // group's operation.
  bool GetBool(const std::string& fileFragmentName, const std::string& itemName) const;
  int GetInt(const std::string& fileFragmentName, const std::string& itemName) const;
  float GetFloat(const std::string& fileFragmentName, const std::string& itemName) const;
  std::optional<std::string> GetString(const std::string& fileFragmentName, const std::string& itemName) const;
  bool GetBool(const std::string& fileFragmentName, const std::string& itemName, bool defaultValue) const;
  int GetInt(const std::string& fileFragmentName, const std::string& itemName, int defaultValue) const;
  float GetFloat(const std::string& fileFragmentName, const std::string& itemName, float defaultValue) const;
  std::optional<std::string> GetString(const std::string& fileFragmentName, const std::string& itemName,
                                       const std::optional<std::string>& defaultValue) const;

  // Creates the fragment when needed. A name that is not one path component (empty,
  // ".", "..", or holding "/", "\" or NUL) throws KestrinException
  // "FileFragment 名称 '<name>' 无效。".
  void SetBool(const std::string& fileFragmentName, const std::string& itemName, bool value);
  void SetInt(const std::string& fileFragmentName, const std::string& itemName, int value);
  void SetFloat(const std::string& fileFragmentName, const std::string& itemName, float value);
  void SetString(const std::string& fileFragmentName, const std::string& itemName, const std::string& value);

  // Parallel lists: FilePaths()[i] is the file of FileFragmentNames()[i].
  const std::vector<std::string>& FileFragmentNames() const { return fileFragmentNames_; }
  const std::vector<std::string>& FileFragmentNamesForDelete() const { return fileFragmentNamesForDelete_; }
  const std::vector<std::string>& FilePaths() const { return filePaths_; }
  const GroupMap& ItemGroups() const { return itemGroups_; }

  static void BindLua(engine::lua::State& lua);

 private:
  FileFragmentItemGroup* Find(const std::string& fileFragmentName) const;
  std::shared_ptr<FileFragmentItemGroup> EnsureFragment(const std::string& fileFragmentName);
  void DropEmptyFragment(const std::string& fileFragmentName);
  bool SerializeFragment(BinaryWriter& writer, const std::string& fileFragmentName);
  std::shared_ptr<FileFragmentItemGroup> DeserializeFragment(BinaryReader& reader, const std::string& fileFragmentName);
  bool WriteFragment(size_t index);
  std::string FilePathOf(const std::string& fileFragmentName) const;

  std::string rootDirectory_;
  std::vector<std::string> fileFragmentNames_;
  std::vector<std::string> fileFragmentNamesForDelete_;
  std::vector<std::string> filePaths_;
  GroupMap itemGroups_;
  FileFragmentItemSerializer serializer_;
  std::set<std::string> notLoaded_;
  std::optional<LoadFailure> loadFailure_;
};

}  // namespace kestrin::runtime
