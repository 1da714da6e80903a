/*
 * Keeps named groups of settings in memory and stores each in its own file under one folder. The
 * constructor lists the files but leaves their groups empty, so Load must run before the first
 * Save. Setters create fragments on demand, and removing the last item drops the fragment and
 * schedules its file for deletion at the next Save. fileFragmentNames_ and filePaths_ run in
 * parallel by index, and itemGroups_ holds the same names. notLoaded_ marks files that couldn't be
 * read, which Save neither overwrites nor deletes.
 */
#include "runtime/core/persist/file_fragment_manager.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "engine/io/folders.h"
#include "engine/lua/lua.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/results_table.h"

namespace kestrin::runtime {
namespace fs = std::filesystem;
namespace {

// The serialize and deserialize callbacks are registered under this one number, so that what one
// writes the other reads.
constexpr uint8_t kVersion0 = 0;

// The fragment folder of the path catalogue.
std::string RootDirectoryFullPath() {
  return engine::files::ToGenericString(engine::Engine::Current().folders().persistentData() / "PersistFileFragments");
}

}  // namespace

FileFragmentManager::FileFragmentManager(bool /*isEncrpty*/) : rootDirectory_(RootDirectoryFullPath()) {
  std::error_code ec;
  // The error code form doesn't throw; if the folder can't be made, the listing below finds
  // nothing and the manager starts empty.
  fs::create_directories(rootDirectory_, ec);
  // A save killed before its rename left a temporary file beside the fragment it replaces.
  engine::files::RemoveStaleTempFiles(rootDirectory_, IsStoreFileName);

  // The flag carries the fragment name, and the group is looked up by it, which is why the group
  // argument is ignored. Both callbacks capture this, so they are valid only while the manager
  // stays at the same address.
  serializer_.RegisterSerializeCallback(
      kVersion0, [this](BinaryWriter& writer, const std::shared_ptr<FileFragmentItemGroup>&, const std::string& flag) {
        return SerializeFragment(writer, flag);
      });
  serializer_.RegisterDeserializeCallback(
      kVersion0, [this](BinaryReader& reader, const std::string& flag) { return DeserializeFragment(reader, flag); });

  // The listing order of the platform is unspecified; name order makes Load repeatable.
  std::vector<std::string> names;
  // Stops at the first listing error and keeps the names found so far.
  for (fs::directory_iterator it(rootDirectory_, ec), end; !ec && it != end; it.increment(ec)) {
    std::string file = it->path().filename().string();
    if (IsStoreFileName(file) && it->is_regular_file(ec))
      names.push_back(file.substr(0, file.size() - kStoreFileExtension.size()));
  }
  std::sort(names.begin(), names.end(), NameLess());
  for (std::string& name : names) {
    // The three containers are filled together to keep them in step. The name is moved last
    // because the two lines before still need it.
    filePaths_.push_back(FilePathOf(name));
    itemGroups_.emplace(name, std::make_shared<FileFragmentItemGroup>());
    fileFragmentNames_.push_back(std::move(name));
  }
}

std::string FileFragmentManager::FilePathOf(const std::string& fileFragmentName) const {
  return rootDirectory_ + "/" + fileFragmentName + std::string(kStoreFileExtension);
}

// Reads the files in list order and stops at the first failure, returning false with the path and
// reason in loadFailure_. A group whose file is read has its items replaced, so unsaved changes to
// it are lost; fragments loaded before the failure keep their new items.
bool FileFragmentManager::Load() {
  loadFailure_.reset();
  for (size_t i = 0; i < filePaths_.size(); ++i) {
    const std::string& name = fileFragmentNames_[i];
    std::error_code ec;
    // A fragment created by a setter has no file until it is saved; it is passed over and keeps
    // its items.
    if (!fs::exists(filePaths_[i], ec)) continue;
    try {
      std::optional<std::string> bytes = engine::files::ReadFile(filePaths_[i]);
      if (!bytes) throw BadDataError("无法读取文件 '" + filePaths_[i] + "'。");
      // The returned group isn't needed: DeserializeFragment fills the one already in itemGroups_.
      // As that name is known, EnsureFragment adds nothing to fileFragmentNames_, and the
      // reference name stays valid.
      serializer_.Deserialize(*bytes, name);
      // A successful read lifts the mark left by an earlier failed Load, so Save may write this
      // fragment again.
      notLoaded_.erase(name);
    } catch (const std::exception& e) {
      Log::Warning("加载 FileFragment 存储项失败，异常为 '{0}'.", std::string(e.what()));
      loadFailure_ = LoadFailure{filePaths_[i], e.what()};
      // Only files are protected: a fragment that has none yet has nothing left unread.
      notLoaded_.insert(name);
      // The fragments after the failed one were not tried, so their files need the same
      // protection. With files a, b and c and a failure at b, a is loaded, b and c are marked, and
      // Save writes a alone and returns false.
      for (size_t j = i + 1; j < fileFragmentNames_.size(); ++j)
        if (fs::exists(filePaths_[j], ec)) notLoaded_.insert(fileFragmentNames_[j]);
      return false;
    }
  }
  return true;
}

// Returns true only if every fragment was written. Marked fragments are skipped and the rest still
// saved, while a serializer failure ends the loop at once. Errors in deleting or writing files
// come out as exceptions.
bool FileFragmentManager::Save() {
  while (!fileFragmentNamesForDelete_.empty()) {
    // Removing a file that doesn't exist is no error, so a fragment dropped before its first save
    // passes. The name leaves the list only after the removal, so if that throws, the next Save
    // tries again.
    fs::remove(FilePathOf(fileFragmentNamesForDelete_.front()));  // a failure passes on
    fileFragmentNamesForDelete_.erase(fileFragmentNamesForDelete_.begin());
  }
  bool complete = true;
  for (size_t i = 0; i < filePaths_.size(); ++i) {
    if (notLoaded_.contains(fileFragmentNames_[i])) {
      complete = false;
      continue;
    }
    if (!WriteFragment(i)) return false;
  }
  return complete;
}

// Saves one fragment. If it was dropped, saving means deleting its file now, and that counts as
// success. An unknown name, or one whose file couldn't be read, gives false and touches nothing.
bool FileFragmentManager::Save(const std::string& fileFragmentName) {
  auto scheduled = std::find(fileFragmentNamesForDelete_.begin(), fileFragmentNamesForDelete_.end(), fileFragmentName);
  if (scheduled != fileFragmentNamesForDelete_.end()) {
    fs::remove(FilePathOf(fileFragmentName));
    fileFragmentNamesForDelete_.erase(scheduled);
    return true;
  }
  auto it = std::find(fileFragmentNames_.begin(), fileFragmentNames_.end(), fileFragmentName);
  if (it == fileFragmentNames_.end() || notLoaded_.contains(fileFragmentName)) return false;
  // The position in the name list is also the index of its path.
  return WriteFragment(static_cast<size_t>(it - fileFragmentNames_.begin()));
}

bool FileFragmentManager::WriteFragment(size_t index) {
  const std::string name = fileFragmentNames_[index];
  const std::string path = filePaths_[index];
  std::string bytes;
  // All bytes are built in memory before the file is touched, so a serializer failure leaves the
  // old file as it was. at() relies on itemGroups_ holding each listed name.
  if (!serializer_.Serialize(bytes, itemGroups_.at(name), name)) return false;
  std::string error;
  // A failed write throws with the reason, which keeps it apart from the false of a serializer
  // failure.
  if (!engine::files::WriteFileAtomic(path, bytes, &error)) throw std::runtime_error(error);
  return true;
}

// Runs inside serializer_.Serialize, which WriteFragment calls with the fragment name as the flag.
bool FileFragmentManager::SerializeFragment(BinaryWriter& writer, const std::string& fileFragmentName) {
  EnsureFragment(fileFragmentName)->Serialize(writer);
  return true;
}

std::shared_ptr<FileFragmentItemGroup> FileFragmentManager::DeserializeFragment(BinaryReader& reader,
                                                                                const std::string& fileFragmentName) {
  std::shared_ptr<FileFragmentItemGroup> group = EnsureFragment(fileFragmentName);
  // Fills the existing group in place, so anyone already holding it sees the loaded items. If this
  // throws, the group keeps its earlier items.
  group->Deserialize(reader);
  return group;
}

// Looks up without creating, unlike EnsureFragment; null means there is no such fragment. The
// pointer is borrowed and ends with the group, which DropEmptyFragment may release.
FileFragmentItemGroup* FileFragmentManager::Find(const std::string& fileFragmentName) const {
  auto it = itemGroups_.find(fileFragmentName);
  return it == itemGroups_.end() ? nullptr : it->second.get();
}

// The one place that adds a fragment after construction, used by the setters and both serializer
// callbacks. The name is checked only when it is new, and before any container changes, so a
// refused name leaves no trace.
std::shared_ptr<FileFragmentItemGroup> FileFragmentManager::EnsureFragment(const std::string& fileFragmentName) {
  auto it = itemGroups_.find(fileFragmentName);
  if (it == itemGroups_.end()) {
    // The name becomes a file name in the root folder, and must not leave it.
    if (!IsFileNameComponent(fileFragmentName))
      throw KestrinException(Txt::FormatWith("FileFragment 名称 '{0}' 无效。", fileFragmentName));
    it = itemGroups_.emplace(fileFragmentName, std::make_shared<FileFragmentItemGroup>()).first;
    filePaths_.push_back(FilePathOf(fileFragmentName));
    fileFragmentNames_.push_back(fileFragmentName);
  }
  // Cancels a pending deletion. If "a" is emptied and then set again before a Save, its file is
  // rewritten; without this line Save(name) would delete the file and skip the new items.
  std::erase(fileFragmentNamesForDelete_, fileFragmentName);
  return it->second;
}

// Called after items are removed; does nothing while the fragment still has some. Otherwise it
// leaves the group map and both lists, and its file is scheduled for deletion, once at most. The
// file itself stays until a Save.
void FileFragmentManager::DropEmptyFragment(const std::string& fileFragmentName) {
  auto it = itemGroups_.find(fileFragmentName);
  if (it == itemGroups_.end() || it->second->Count() > 0) return;
  itemGroups_.erase(it);
  auto name = std::find(fileFragmentNames_.begin(), fileFragmentNames_.end(), fileFragmentName);
  if (name != fileFragmentNames_.end()) {
    // The path is erased first, while name still gives the index shared by both lists.
    filePaths_.erase(filePaths_.begin() + (name - fileFragmentNames_.begin()));
    fileFragmentNames_.erase(name);
  }
  // A file that was never understood is never deleted.
  if (!notLoaded_.contains(fileFragmentName) &&
      std::find(fileFragmentNamesForDelete_.begin(), fileFragmentNamesForDelete_.end(), fileFragmentName) ==
          fileFragmentNamesForDelete_.end())
    fileFragmentNamesForDelete_.push_back(fileFragmentName);
}

// -1 tells a missing fragment from an empty one, which gives 0.
int FileFragmentManager::Count(const std::string& fileFragmentName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->Count() : -1;
}

// No value means the fragment is missing; an empty list means it has no items.
std::optional<std::vector<std::string>> FileFragmentManager::GetAllItemNames(
    const std::string& fileFragmentName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  if (!group) return std::nullopt;
  return group->GetAllItemNames();
}

void FileFragmentManager::GetAllItemNames(const std::string& fileFragmentName,
                                          std::vector<std::string>* results) const {
  // A missing fragment leaves the caller's list as it was, not cleared. The null check sits in the
  // group, so a null list throws only if the fragment exists.
  if (const FileFragmentItemGroup* group = Find(fileFragmentName)) group->GetAllItemNames(results);
}

bool FileFragmentManager::HasItem(const std::string& fileFragmentName, const std::string& itemName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group && group->HasItem(itemName);
}

bool FileFragmentManager::RemoveItem(const std::string& fileFragmentName, const std::string& itemName) {
  FileFragmentItemGroup* group = Find(fileFragmentName);
  // A missing fragment answers true, while a missing item in an existing fragment answers false.
  if (!group) return true;
  bool removed = group->RemoveItem(itemName);
  // May release the group, so group must not be used after this call.
  DropEmptyFragment(fileFragmentName);
  return removed;
}

// An empty name clears the whole store, on disk at once and not at the next Save; everything in
// the folder goes, whatever its name. A given name is cleared in memory only, and its file waits
// for a Save.
void FileFragmentManager::RemoveAllItems(const std::string& fileFragmentName) {
  if (fileFragmentName.empty()) {
    fs::remove_all(rootDirectory_);
    // Made again right away, because later saves write into this folder.
    fs::create_directories(rootDirectory_);
    fileFragmentNames_.clear();
    fileFragmentNamesForDelete_.clear();
    filePaths_.clear();
    itemGroups_.clear();
    // No files are left to protect, and a mark kept here would stop a new fragment of that name
    // from being saved.
    notLoaded_.clear();
    return;
  }
  if (FileFragmentItemGroup* group = Find(fileFragmentName)) {
    group->RemoveAllItems();
    DropEmptyFragment(fileFragmentName);
  }
}

// A missing fragment gives false without a warning; the warning comes from the group, when the
// fragment exists but the item doesn't. The int, float and string forms behave the same with 0, 0
// and null.
bool FileFragmentManager::GetBool(const std::string& fileFragmentName, const std::string& itemName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetBool(itemName) : false;
}

int FileFragmentManager::GetInt(const std::string& fileFragmentName, const std::string& itemName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetInt(itemName) : 0;
}

float FileFragmentManager::GetFloat(const std::string& fileFragmentName, const std::string& itemName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetFloat(itemName) : 0;
}

std::optional<std::string> FileFragmentManager::GetString(const std::string& fileFragmentName,
                                                          const std::string& itemName) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetString(itemName) : std::nullopt;
}

// The default covers a missing fragment and a missing item alike, both without a warning. Text
// that doesn't parse still throws.
bool FileFragmentManager::GetBool(const std::string& fileFragmentName, const std::string& itemName,
                                  bool defaultValue) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetBool(itemName, defaultValue) : defaultValue;
}

int FileFragmentManager::GetInt(const std::string& fileFragmentName, const std::string& itemName,
                                int defaultValue) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetInt(itemName, defaultValue) : defaultValue;
}

float FileFragmentManager::GetFloat(const std::string& fileFragmentName, const std::string& itemName,
                                    float defaultValue) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetFloat(itemName, defaultValue) : defaultValue;
}

std::optional<std::string> FileFragmentManager::GetString(const std::string& fileFragmentName,
                                                          const std::string& itemName,
                                                          const std::optional<std::string>& defaultValue) const {
  const FileFragmentItemGroup* group = Find(fileFragmentName);
  return group ? group->GetString(itemName, defaultValue) : defaultValue;
}

// Changes memory only; the file follows at the next Save. The first set of an unknown name creates
// its fragment. If the fragment is marked in notLoaded_, the value is held and readable, but
// setting it doesn't lift the mark, so Save goes on skipping it.
void FileFragmentManager::SetBool(const std::string& fileFragmentName, const std::string& itemName, bool value) {
  EnsureFragment(fileFragmentName)->SetBool(itemName, value);
}

void FileFragmentManager::SetInt(const std::string& fileFragmentName, const std::string& itemName, int value) {
  EnsureFragment(fileFragmentName)->SetInt(itemName, value);
}

void FileFragmentManager::SetFloat(const std::string& fileFragmentName, const std::string& itemName, float value) {
  EnsureFragment(fileFragmentName)->SetFloat(itemName, value);
}

void FileFragmentManager::SetString(const std::string& fileFragmentName, const std::string& itemName,
                                    const std::string& value) {
  EnsureFragment(fileFragmentName)->SetString(itemName, value);
}

void FileFragmentManager::BindLua(engine::lua::State& lua) {
  using M = FileFragmentManager;
  using Names = std::vector<std::string>;
  using OptText = std::optional<std::string>;
  // The casts choose among overloads that share a name, and each is registered by itself under
  // that name.
  engine::lua::Class<M>(lua, "Kestrin.Runtime.FileFragmentManager")
      .Method("Load", &M::Load)
      .Method("Save", static_cast<bool (M::*)()>(&M::Save))
      .Method("Save", static_cast<bool (M::*)(const std::string&)>(&M::Save))
      .Params({"fileFragmentName"})
      .Method("Count", &M::Count)
      .Params({"fileFragmentName"})
      .Method("GetAllItemNames",
              static_cast<std::optional<Names> (M::*)(const std::string&) const>(&M::GetAllItemNames))
      .Params({"fileFragmentName"})
      .Method("GetAllItemNames",
              [](M& m, const std::string& name, engine::lua::Table results) {
                // An invalid table is passed on as null, so the group's own check raises the
                // error, and only where the fragment exists.
                if (!results.IsValid()) return m.GetAllItemNames(name, nullptr);  // refused as in C++
                // For a missing fragment the table is left untouched, as the C++ form leaves its
                // list.
                if (std::optional<Names> names = m.GetAllItemNames(name)) FillResultsTable(results, *names);
              })
      .Params({"fileFragmentName", "results"})
      .Method("HasItem", &M::HasItem)
      .Params({"fileFragmentName", "itemName"})
      .Method("RemoveItem", &M::RemoveItem)
      .Params({"fileFragmentName", "itemName"})
      .Method("RemoveAllItems", &M::RemoveAllItems)
      .Params({"fileFragmentName"})
      .Method("GetBool", static_cast<bool (M::*)(const std::string&, const std::string&) const>(&M::GetBool))
      .Params({"fileFragmentName", "itemName"})
      .Method("GetBool", static_cast<bool (M::*)(const std::string&, const std::string&, bool) const>(&M::GetBool))
      .Params({"fileFragmentName", "itemName", "defaultValue"})
      .Method("GetInt", static_cast<int (M::*)(const std::string&, const std::string&) const>(&M::GetInt))
      .Params({"fileFragmentName", "itemName"})
      .Method("GetInt", static_cast<int (M::*)(const std::string&, const std::string&, int) const>(&M::GetInt))
      .Params({"fileFragmentName", "itemName", "defaultValue"})
      .Method("GetFloat", static_cast<float (M::*)(const std::string&, const std::string&) const>(&M::GetFloat))
      .Params({"fileFragmentName", "itemName"})
      .Method("GetFloat", static_cast<float (M::*)(const std::string&, const std::string&, float) const>(&M::GetFloat))
      .Params({"fileFragmentName", "itemName", "defaultValue"})
      .Method("GetString", static_cast<OptText (M::*)(const std::string&, const std::string&) const>(&M::GetString))
      .Params({"fileFragmentName", "itemName"})
      .Method("GetString",
              static_cast<OptText (M::*)(const std::string&, const std::string&, const OptText&) const>(&M::GetString))
      .Params({"fileFragmentName", "itemName", "defaultValue"})
      .Method("SetBool", &M::SetBool)
      .Params({"fileFragmentName", "itemName", "value"})
      .Method("SetInt", &M::SetInt)
      .Params({"fileFragmentName", "itemName", "value"})
      .Method("SetFloat", &M::SetFloat)
      .Params({"fileFragmentName", "itemName", "value"})
      .Method("SetString", &M::SetString)
      .Params({"fileFragmentName", "itemName", "value"})
      .Property("FileFragmentNames", [](M& m) { return m.FileFragmentNames(); })
      .Property("FileFragmentNamesForDelete", [](M& m) { return m.FileFragmentNamesForDelete(); })
      .Property("FilePaths", [](M& m) { return m.FilePaths(); })
      .Property("ItemGroups", [](M& m) {
        // The map is built anew for each read, but its shared pointers lead to the live groups.
        // Edits made through them reach the manager, and a group held by a script outlives its
        // removal here.
        return std::map<std::string, std::shared_ptr<FileFragmentItemGroup>>(m.ItemGroups().begin(),
                                                                             m.ItemGroups().end());
      });
}

}  // namespace kestrin::runtime
