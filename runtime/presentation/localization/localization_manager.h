#pragma once
// The tables of localisation: per language the framework's default texts and the font
// data (which font assets the text renderer falls back to), read from JSON text assets,
// and the texts the Lua scripts hand over. The component keeps its own manager; the
// shared Instance() keeps further texts for the scripts.
//
// A manager built without the launcher or the asset component is inert: its loads do
// nothing and its lookups find nothing. The Lua texts work on any manager. Main thread
// only.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/lua/fwd.h"
#include "runtime/core/definitions/definitions.h"
#include "runtime/presentation/localization/localization_json.h"

namespace kestrin::runtime {

class AssetComponent;
class LauncherComponent;

class LocalizationManager {
 public:
  using Language = Definitions::Language;

  // Made on first use; not the component's manager.
  static const std::shared_ptr<LocalizationManager>& Instance();

  // Takes the launcher and the asset component from the registry; a missing one writes
  // Fatal "Launcher Component 无效。" / "Asset Component 无效。" and leaves the manager inert.
  LocalizationManager();

  // Reads the flat object of the JSON asset into `language`'s default texts (a key already
  // there keeps its text). A missing asset is reported by the asset component; a text that
  // is not a JSON object writes an Error line. Either leaves the tables as they were.
  void LoadDefaultDatas(Language language, const std::string& abPath, const std::string& assetName);
  // The default text, or nullopt when the language has no texts or not this key.
  // Unspecified raises KestrinException "language 无效。", an empty key "keyName 无效。".
  std::optional<std::string> GetDefaultData(Language language, const std::string& key) const;
  bool HasDefaultData(Language language, const std::string& key) const {
    return GetDefaultData(language, key).has_value();
  }
  void AddDefaultData(Language language, const std::string& key, const std::string& content);
  // Whether the key was there.
  bool RemoveDefaultData(Language language, const std::string& key);
  void RemoveAllDefaultDatas() { defaultTexts_.clear(); }
  void RemoveAllDefaultDatas(Language language) { defaultTexts_.erase(language); }

  // Reads the font data of every language the JSON asset names ("ABPath", "AssetName",
  // "BundleGroupKey" of each member's object); a language that has font data keeps it,
  // a member that names no language is ignored. Failures as LoadDefaultDatas, also for a
  // member that is not an object.
  void LoadFontDatas(const std::string& abPath, const std::string& assetName);
  void RemoveAllFontDatas() { fonts_.clear(); }
  struct FontData {
    std::string abPath, assetName, bundleGroupKey;
  };
  // The language's font data; nullopt for Unspecified and a language without any.
  std::optional<FontData> GetFontData(Language language) const;
  bool HasFontData(Language language) const { return GetFontData(language).has_value(); }

  // Makes `data` the language's Lua texts, replacing earlier ones.
  void LoadLocalizationDatas(Language language, std::map<std::string, std::string> data);
  // The text; "" when the language or the key is missing.
  std::string GetLocalizationDatas(Language language, const std::string& key) const;
  bool HasLocalizationData(Language language, const std::string& key) const {
    return !GetLocalizationDatas(language, key).empty();
  }
  // Whether texts of more than one language are held.
  bool IsHasLocalizationData() const { return luaTexts_.size() > 1; }
  void ClearLocalizationData() { luaTexts_.clear(); }

  // Kestrin.Runtime.LocalizationManager: Instance and the operations above (languages as
  // numbers); GetFontData gives found, abPath, assetName, bundleGroupKey.
  static void BindLua(engine::lua::State& lua);

 private:
  using Texts = std::map<std::string, std::string>;
  // The object members of the JSON asset, or nullopt after the failure was reported. The
  // asset is released on every road.
  std::optional<LocalizationMembers> ReadAsset(const std::string& abPath, const std::string& assetName,
                                               bool membersAreObjects) const;

  engine::Ref<LauncherComponent> launcher_;
  engine::Ref<AssetComponent> asset_;
  bool complete_ = false;
  std::map<Language, Texts> defaultTexts_;
  std::map<Language, Texts> luaTexts_;
  std::map<Language, FontData> fonts_;
};

}  // namespace kestrin::runtime
