/*
 * Keeps three stores keyed by language: font data, default texts read from JSON assets, and texts
 * handed over by Lua. Both file loaders go through ReadAsset, which loads an asset, parses it and
 * unloads it again. Font data and default texts keep the first value for a key, while the Lua
 * texts of a language are replaced as a whole. A manager constructed without the launcher or asset
 * component reads no files and ignores added default texts.
 */
#include "runtime/presentation/localization/localization_manager.h"

#include <algorithm>

#include "engine/assets/bundle_assets.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/assets/asset_component.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;
using Language = Definitions::Language;

// Returned by mutable reference so that Instance can fill the empty pointer on first use.
std::shared_ptr<LocalizationManager>& SharedInstance() {
  static std::shared_ptr<LocalizationManager> instance;
  return instance;
}

}  // namespace

// The first call has to come after the launcher and asset components are registered: an instance
// that failed to find them is not null, so it is kept and not built again.
const std::shared_ptr<LocalizationManager>& LocalizationManager::Instance() {
  std::shared_ptr<LocalizationManager>& instance = SharedInstance();
  if (!instance) instance = std::make_shared<LocalizationManager>();
  return instance;
}

// Each early return skips setting complete_, the flag that ReadAsset and AddDefaultData test
// before doing anything.
LocalizationManager::LocalizationManager() {
  launcher_ = KestrinComponentsGroup::Find<LauncherComponent>();
  if (!launcher_) {
    Log::Fatal("Launcher Component 无效。");
    return;
  }
  asset_ = KestrinComponentsGroup::Find<AssetComponent>();
  if (!asset_) {
    Log::Fatal("Asset Component 无效。");
    return;
  }
  complete_ = true;
}

// Gives nullopt for every failure. A manager without its components, or an asset that does not
// load, returns without a log entry here; an asset with unusable content is logged as an error.
std::optional<LocalizationMembers> LocalizationManager::ReadAsset(const std::string& abPath,
                                                                  const std::string& assetName,
                                                                  bool membersAreObjects) const {
  AssetComponent* asset = complete_ ? asset_.Get() : nullptr;
  if (!asset) return std::nullopt;
  engine::Object* object = asset->LoadAssetSync("JsonAsset", abPath, assetName);
  if (!object) return std::nullopt;
  std::optional<LocalizationMembers> members;
  // An asset that is not a TextAsset leaves `members` empty and so takes the same error path as
  // text that does not parse.
  if (auto* text = dynamic_cast<engine::TextAsset*>(object)) members = ReadLocalizationObject(text->text());
  // One wrong member rejects the whole file: {"English": {}, "French": 3} yields nothing, not just
  // English. An object with no members passes.
  if (members && membersAreObjects &&
      !std::all_of(members->begin(), members->end(), [](const auto& member) { return member.second.is_object(); }))
    members.reset();
  if (!members) Log::Error("本地化资源{0}/{1}不是有效的JSON对象。", abPath, assetName);
  // Reached on success and on bad content alike, so the loaded asset is released either way. The
  // members hold their own copies of the data and outlive it.
  asset->UnloadAsset(object, nullptr, true);
  return members;
}

// A failed read leaves the texts already held as they are. Values need not be strings: 12 is kept
// as "12" and null as an empty text.
void LocalizationManager::LoadDefaultDatas(Language language, const std::string& abPath, const std::string& assetName) {
  std::optional<LocalizationMembers> members = ReadAsset(abPath, assetName, false);
  if (!members) return;
  for (const auto& [key, value] : *members) AddDefaultData(language, key, LocalizationText(value));
}

// Unspecified and an empty key are treated as caller errors and raise, while an unknown language
// or key is an ordinary miss and gives nullopt.
std::optional<std::string> LocalizationManager::GetDefaultData(Language language, const std::string& key) const {
  if (language == Language::Unspecified) throw KestrinException("language 无效。");
  if (key.empty()) throw KestrinException("keyName 无效。");
  auto texts = defaultTexts_.find(language);
  if (texts == defaultTexts_.end()) return std::nullopt;
  auto text = texts->second.find(key);
  if (text == texts->second.end()) return std::nullopt;
  return text->second;
}

void LocalizationManager::AddDefaultData(Language language, const std::string& key, const std::string& content) {
  // emplace does not overwrite: adding "ok" as "Yes" and then as "No" leaves "Yes". Loading a file
  // therefore never replaces a text that was added earlier.
  if (complete_) defaultTexts_[language].emplace(key, content);
}

bool LocalizationManager::RemoveDefaultData(Language language, const std::string& key) {
  // Looked up with find, because operator[] would create an empty entry for a language that has no
  // texts.
  auto texts = defaultTexts_.find(language);
  return texts != defaultTexts_.end() && texts->second.erase(key) > 0;
}

void LocalizationManager::LoadFontDatas(const std::string& abPath, const std::string& assetName) {
  std::optional<LocalizationMembers> members = ReadAsset(abPath, assetName, true);
  if (!members) return;
  for (const auto& [name, entry] : *members) {
    std::optional<Language> language = Definitions::ParseLanguage(name);
    // Names that match no language are skipped, and a language already held keeps its entry, so a
    // reload only takes effect after RemoveAllFontDatas.
    if (!language || fonts_.contains(*language)) continue;
    // A missing member reads as an empty text. For "BundleGroupKey" that means no on-demand group,
    // which LocalizationComponent counts as present.
    auto member = [&entry](const char* key) {
      auto it = entry.find(key);
      return it == entry.end() ? std::string() : LocalizationText(*it);
    };
    // The fields are filled by position, so this order has to match the declaration of FontData.
    fonts_[*language] = {member("ABPath"), member("AssetName"), member("BundleGroupKey")};
  }
}

// Returns a copy, which stays valid after RemoveAllFontDatas. Unspecified gives nullopt here,
// whereas GetDefaultData raises for it.
std::optional<LocalizationManager::FontData> LocalizationManager::GetFontData(Language language) const {
  if (language == Language::Unspecified) return std::nullopt;
  auto it = fonts_.find(language);
  if (it == fonts_.end()) return std::nullopt;
  return it->second;
}

// Replaces the language's whole map, so keys missing from the new data are gone. The map is taken
// by value and moved in.
void LocalizationManager::LoadLocalizationDatas(Language language, std::map<std::string, std::string> data) {
  luaTexts_[language] = std::move(data);
}

// A missing language or key gives an empty string, which looks the same as a text stored empty.
std::string LocalizationManager::GetLocalizationDatas(Language language, const std::string& key) const {
  auto texts = luaTexts_.find(language);
  if (texts == luaTexts_.end()) return "";
  auto text = texts->second.find(key);
  return text == texts->second.end() ? "" : text->second;
}

// Scripts pass languages as integer ids, and each wrapper converts them with LanguageFromId before
// calling the method.
void LocalizationManager::BindLua(lua::State& lua) {
  using M = LocalizationManager;
  lua::Class<M>(lua, "Kestrin.Runtime.LocalizationManager")
      .StaticProperty("Instance", [] { return Instance(); })
      .Method("LoadDefaultDatas",
              [](M& self, int language, const std::string& abPath, const std::string& assetName) {
                self.LoadDefaultDatas(Definitions::LanguageFromId(language), abPath, assetName);
              })
      .Params({"language", "abPath", "assetName"})
      .Method("HasDefaultData",
              [](M& self, int language, const std::string& key) {
                return self.HasDefaultData(Definitions::LanguageFromId(language), key);
              })
      .Params({"language", "key"})
      .Method("AddDefaultData",
              [](M& self, int language, const std::string& key, const std::string& content) {
                self.AddDefaultData(Definitions::LanguageFromId(language), key, content);
              })
      .Params({"language", "key", "content"})
      .Method("RemoveDefaultData",
              [](M& self, int language, const std::string& key) {
                return self.RemoveDefaultData(Definitions::LanguageFromId(language), key);
              })
      .Params({"language", "key"})
      .Method("RemoveAllDefaultDatas", [](M& self) { self.RemoveAllDefaultDatas(); })
      .Method("RemoveAllDefaultDatas",
              [](M& self, int language) { self.RemoveAllDefaultDatas(Definitions::LanguageFromId(language)); })
      .Params({"language"})
      .Method("GetDefaultData",
              [](M& self, int language, const std::string& key) {
                // Exceptions for an Unspecified language or an empty key come from this call, not
                // from the wrapper.
                return self.GetDefaultData(Definitions::LanguageFromId(language), key);
              })
      .Params({"language", "key"})
      .Method("LoadFontDatas", &M::LoadFontDatas)
      .Params({"abPath", "assetName"})
      .Method("RemoveAllFontDatas", &M::RemoveAllFontDatas)
      .Method("GetFontData",
              [](M& self, int language) {
                FontData data = self.GetFontData(Definitions::LanguageFromId(language)).value_or(FontData{});
                // The flag comes first because missing font data is returned as three empty texts,
                // which alone could not be told from an entry with empty fields.
                return std::make_tuple(self.HasFontData(Definitions::LanguageFromId(language)), data.abPath,
                                       data.assetName, data.bundleGroupKey);
              })
      .Params({"language"})
      .Method("HasFontData",
              [](M& self, int language) { return self.HasFontData(Definitions::LanguageFromId(language)); })
      .Params({"language"})
      .Method("LoadLocalizationDatas",
              [](M& self, int language, const lua::Table& data) {
                // Texts only: a key or value of another kind is left out.
                std::map<std::string, std::string> texts;
                // An invalid table skips the loop and leaves `texts` empty, and the call below
                // then clears the language's earlier texts.
                if (data.IsValid())
                  data.ForEach([&texts](const lua::Value& key, const lua::Value& value) {
                    if (key.IsString() && value.IsString()) texts[*key.AsString()] = *value.AsString();
                  });
                self.LoadLocalizationDatas(Definitions::LanguageFromId(language), std::move(texts));
              })
      .Params({"language", "datas"})
      .Method("GetLocalizationDatas",
              [](M& self, int language, const std::string& key) {
                return self.GetLocalizationDatas(Definitions::LanguageFromId(language), key);
              })
      .Params({"language", "key"})
      .Method("HasLocalizationData",
              [](M& self, int language, const std::string& key) {
                return self.HasLocalizationData(Definitions::LanguageFromId(language), key);
              })
      .Params({"language", "key"})
      .Method("IsHasLocalizationData", &M::IsHasLocalizationData)
      .Method("ClearLocalizationData", &M::ClearLocalizationData);
}

}  // namespace kestrin::runtime
