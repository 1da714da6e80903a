#pragma once
// Stored settings and saves, reached as Root.Persist. Every item lives in a group (its
// classify name) under an item name; each call picks the back end: the preference store
// (PlayerPrefsManager) or the file-fragment store (FileFragmentManager). The component
// holds no data of its own; a way value that is neither does nothing and answers the
// neutral value (false, 0, null, empty). Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/persist/file_fragment_manager.h"
#include "runtime/core/persist/player_prefs_manager.h"

namespace kestrin::runtime {

enum class PersistWayType : uint8_t { FileFragment = 0, PlayerPrefs = 1 };

class PersistComponent : public KestrinComponent {
  KESTRIN_OBJECT(PersistComponent, KestrinComponent)

 public:
  static constexpr const char* KEY_ARCHIVE_ENCRYPTED = "archive_encrypted";

  // Always true: texts in the preference store are enciphered.
  bool IsEncrypt() const { return isEncrypt_; }
  // Created and loaded when the component is created; null before.
  const std::shared_ptr<FileFragmentManager>& fileFragmentManager() const { return fileFragmentManager_; }
  const std::shared_ptr<PlayerPrefsManager>& playerPrefsManager() const { return playerPrefsManager_; }

  // The group's item count: the fragment store answers -1 for an unknown group, the
  // preference store 0.
  int Count(PersistWayType wayType, const std::string& classifyName) const;
  // PlayerPrefs: saves the preference store. FileFragment: saves every fragment.
  void Save(PersistWayType wayType);
  // PlayerPrefs: saves the preference store (the group is ignored). FileFragment: saves
  // that fragment.
  void Save(PersistWayType wayType, const std::string& classifyName);
  std::optional<std::vector<std::string>> GetAllItemNames(PersistWayType wayType,
                                                          const std::string& classifyName) const;
  void GetAllItemNames(PersistWayType wayType, const std::string& classifyName,
                       std::vector<std::string>* results) const;
  bool HasItem(PersistWayType wayType, const std::string& classifyName, const std::string& itemName) const;
  void RemoveItem(PersistWayType wayType, const std::string& classifyName, const std::string& itemName);
  void RemoveAllItems(PersistWayType wayType, const std::string& classifyName);

  bool GetBool(PersistWayType wayType, const std::string& classifyName, const std::string& itemName) const;
  int GetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName) const;
  float GetFloat(PersistWayType wayType, const std::string& classifyName, const std::string& itemName) const;
  std::optional<std::string> GetString(PersistWayType wayType, const std::string& classifyName,
                                       const std::string& itemName) const;
  bool GetBool(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
               bool defaultValue) const;
  int GetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
             int defaultValue) const;
  float GetFloat(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                 float defaultValue) const;
  std::optional<std::string> GetString(PersistWayType wayType, const std::string& classifyName,
                                       const std::string& itemName,
                                       const std::optional<std::string>& defaultValue) const;

  void SetBool(PersistWayType wayType, const std::string& classifyName, const std::string& itemName, bool value);
  void SetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName, int value);
  void SetFloat(PersistWayType wayType, const std::string& classifyName, const std::string& itemName, float value);
  void SetString(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                 const std::string& value);

  // Group backups exist for the preference store only: the FileFragment way throws
  // std::logic_error "not implemented".
  void Backup(PersistWayType wayType, const std::string& classifyName);
  std::string GetBackupContent(PersistWayType wayType, const std::string& classifyName) const;
  bool TryRestoreFromBackup(PersistWayType wayType, const std::string& classifyName);
  void ClearBackup(PersistWayType wayType, const std::string& classifyName);

  static void BindLua(engine::lua::State& lua);

 protected:
  // Creates both stores, loads the fragments (a failure is logged as Error
  // "读取FileFragment数据失败。文件 '<file>'，异常为 '<reason>'。") and reads the preference index.
  void OnCreate() override;

 private:
  // Calls the operation of the way's store, or answers `neutral`.
  template <class R, class OnFragments, class OnPrefs>
  R Route(PersistWayType wayType, R neutral, OnFragments&& onFragments, OnPrefs&& onPrefs) const {
    if (wayType == PersistWayType::FileFragment && fileFragmentManager_) return onFragments(*fileFragmentManager_);
    if (wayType == PersistWayType::PlayerPrefs && playerPrefsManager_) return onPrefs(*playerPrefsManager_);
    return neutral;
  }
  template <class OnFragments, class OnPrefs>
  void Route(PersistWayType wayType, OnFragments&& onFragments, OnPrefs&& onPrefs) const {
    if (wayType == PersistWayType::FileFragment && fileFragmentManager_) onFragments(*fileFragmentManager_);
    if (wayType == PersistWayType::PlayerPrefs && playerPrefsManager_) onPrefs(*playerPrefsManager_);
  }

  bool isEncrypt_ = true;
  std::shared_ptr<FileFragmentManager> fileFragmentManager_;
  std::shared_ptr<PlayerPrefsManager> playerPrefsManager_;
};

}  // namespace kestrin::runtime
