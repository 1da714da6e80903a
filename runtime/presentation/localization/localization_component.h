#pragma once
// The localisation component (Root.Localization): it decides the language of the game,
// keeps the font data and default texts of it, stores the choice in the preference store
// ("CommonInfos"/"Language", the language's name), tells the Lua scripts when the
// language changes and reloads the main font. A language whose fonts lie in an on-demand
// bundle group that is not on the device yet is kept as wanted while the game shows
// English. Main thread only.
//
// Files, JSON text assets in Path.Json's folder: "LocalizationFonts" (per language name
// an object of "ABPath", "AssetName" and "BundleGroupKey") and "LocalizationDefault<name>"
// (key -> text).

#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/system_language.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/definitions/definitions.h"

namespace kestrin::runtime {

class LauncherComponent;
class LocalizationManager;
class PersistComponent;

class LocalizationComponent : public KestrinComponent {
  KESTRIN_OBJECT(LocalizationComponent, KestrinComponent)

 public:
  LocalizationComponent();
  ~LocalizationComponent() override;

  // The current language: Unspecified before Init, then a language with font data or
  // English.
  Definitions::Language Language() const { return m_Language; }
  std::string LanguageName() const { return Definitions::LanguageName(m_Language); }
  int GetLanguageId() const { return static_cast<int>(m_Language); }
  // The language last asked for; differs from Language() only while its bundle group is
  // missing.
  Definitions::Language WantedLanguage() const { return wantedLanguage_; }
  // The device language as a framework language (English for one without a match).
  Definitions::Language SystemLanguage() const;
  std::string SysLanguageName() const { return Definitions::LanguageName(SystemLanguage()); }
  static Definitions::Language ToLanguage(engine::SystemLanguage deviceLanguage);

  // Loads the font data, then sets the start language: in the editor resource mode the
  // launcher's editor language (English when unspecified), else the stored one, else the
  // device language when it has font data, else English.
  void Init();
  // Drops the font data and default texts, reloads the font data and sets the wanted
  // language again.
  void ReInit();
  // Unspecified, and a language without font data, give English. A language whose bundle
  // group is missing becomes the wanted one while English is shown. Then: stores the asked
  // language (or English), loads the current language's default texts, calls the scripts'
  // "__RELATE_LOCALIZATION_TABLE_DATA" once bound, and reloads the main font.
  void SetLanguage(Definitions::Language language);
  // A number that names no language counts as Unspecified.
  void SetLanguageId(int languageId);

  // True when the wanted language is shown, or its group (set in `bundleGroupKey`) is on
  // the device; `bundleGroupKey` is empty otherwise.
  bool CheckLocalizationAssets(std::string* bundleGroupKey) const;
  // Shows the wanted language once its group has arrived.
  void OnLocalizationAssetsLoaded();

  // The default texts of the current language (see LocalizationManager).
  void LoadDefaultDatas();
  bool HasDefaultData(const std::string& key) const;
  void AddDefaultData(const std::string& key, const std::string& content);
  bool RemoveDefaultData(const std::string& key);
  // Empties the texts of every language.
  void RemoveAllDefaultDatas();
  // Before Init raises KestrinException "language 无效。"; an empty key "keyName 无效。".
  std::optional<std::string> GetDefaultData(const std::string& key) const;

  void LoadFontDatas();
  void RemoveAllFontDatas();
  // Sets the three texts of the language's font data (empty without any).
  void GetFontData(Definitions::Language language, std::string* fontABPath, std::string* fontAssetName,
                   std::string* bundleGroupKey) const;

  LocalizationManager& Manager() const { return *manager_; }

  // Public for the scripts; the framework does not read it.
  Definitions::Language DefaultLanguage = Definitions::Language::English;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Takes the launcher and preference components and makes the manager.
  void OnCreate() override;

 private:
  bool IsGroupPresent(const std::string& bundleGroupKey) const;

  engine::Ref<LauncherComponent> launcher_;
  engine::Ref<PersistComponent> persist_;
  std::unique_ptr<LocalizationManager> manager_;
  Definitions::Language m_Language = Definitions::Language::Unspecified;
  Definitions::Language wantedLanguage_ = Definitions::Language::Unspecified;
};

}  // namespace kestrin::runtime
