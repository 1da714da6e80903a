/*
 * Decides the current language and carries out what follows from a change of it. Init, ReInit,
 * SetLanguageId and OnLocalizationAssetsLoaded end in SetLanguage, which checks the font data and
 * bundle group, stores the choice, loads default texts, calls the Lua function and reloads the
 * main font, in that order. Font data has to be loaded first, because a language without it is
 * turned into English. m_Language is what the game shows and the key for default texts, while
 * wantedLanguage_ remembers a request whose bundle group is still missing.
 */
#include "runtime/presentation/localization/localization_component.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/localization/localization_manager.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/paths/path.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;
using Lang = Definitions::Language;
using Device = engine::SystemLanguage;

constexpr const char* kGroup = "CommonInfos";
constexpr const char* kItem = "Language";
constexpr const char* kFontsAsset = "LocalizationFonts";
constexpr const char* kDefaultsAsset = "LocalizationDefault";

}  // namespace

// The type record is a function-local static, built at the first call; later calls return a
// reference to the same object.
const engine::TypeInfo& LocalizationComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<LocalizationComponent>("Kestrin.Runtime.LocalizationComponent");
  return type;
}

// Constructor and destructor are defined here because the header only forward-declares
// LocalizationManager, and the unique_ptr needs the complete type to delete it.
LocalizationComponent::LocalizationComponent() = default;
LocalizationComponent::~LocalizationComponent() = default;

// The manager's constructor looks up the launcher and asset components once, so both have to be
// registered before this runs, or the manager reads no files. This manager is the component's own,
// separate from LocalizationManager::Instance(): data loaded into one does not appear in the
// other.
void LocalizationComponent::OnCreate() {
  launcher_ = KestrinComponentsGroup::GetComponent<LauncherComponent>();
  persist_ = KestrinComponentsGroup::GetComponent<PersistComponent>();
  manager_ = std::make_unique<LocalizationManager>();
}

Lang LocalizationComponent::ToLanguage(Device device) {
  switch (device) {
    case Device::Afrikaans:
      return Lang::Afrikaans;
    case Device::Arabic:
      return Lang::Arabic;
    case Device::Basque:
      return Lang::Basque;
    case Device::Belarusian:
      return Lang::Belarusian;
    case Device::Bulgarian:
      return Lang::Bulgarian;
    case Device::Catalan:
      return Lang::Catalan;
    // The device value without a script variant is taken as Simplified, the same result as the
    // explicit Simplified case.
    case Device::Chinese:
      return Lang::ChineseSimplified;
    case Device::ChineseSimplified:
      return Lang::ChineseSimplified;
    case Device::ChineseTraditional:
      return Lang::ChineseTraditional;
    case Device::Czech:
      return Lang::Czech;
    case Device::Danish:
      return Lang::Danish;
    case Device::Dutch:
      return Lang::Dutch;
    case Device::Estonian:
      return Lang::Estonian;
    case Device::Faroese:
      return Lang::Faroese;
    case Device::Finnish:
      return Lang::Finnish;
    case Device::French:
      return Lang::French;
    case Device::German:
      return Lang::German;
    case Device::Greek:
      return Lang::Greek;
    case Device::Hebrew:
      return Lang::Hebrew;
    case Device::Hungarian:
      return Lang::Hungarian;
    case Device::Icelandic:
      return Lang::Icelandic;
    case Device::Indonesian:
      return Lang::Indonesian;
    case Device::Italian:
      return Lang::Italian;
    case Device::Japanese:
      return Lang::Japanese;
    case Device::Korean:
      return Lang::Korean;
    case Device::Latvian:
      return Lang::Latvian;
    case Device::Lithuanian:
      return Lang::Lithuanian;
    case Device::Norwegian:
      return Lang::Norwegian;
    case Device::Polish:
      return Lang::Polish;
    // The device reports one Portuguese, which is mapped to the European variant.
    case Device::Portuguese:
      return Lang::PortuguesePortugal;
    case Device::Romanian:
      return Lang::Romanian;
    case Device::Russian:
      return Lang::Russian;
    case Device::SerboCroatian:
      return Lang::SerboCroatian;
    case Device::Slovak:
      return Lang::Slovak;
    case Device::Slovenian:
      return Lang::Slovenian;
    case Device::Spanish:
      return Lang::Spanish;
    case Device::Swedish:
      return Lang::Swedish;
    case Device::Thai:
      return Lang::Thai;
    case Device::Turkish:
      return Lang::Turkish;
    case Device::Ukrainian:
      return Lang::Ukrainian;
    case Device::Vietnamese:
      return Lang::Vietnamese;
    // Device languages without a case above end here, so the result is never Unspecified.
    default:
      return Lang::English;
  }
}

Lang LocalizationComponent::SystemLanguage() const {
  return ToLanguage(engine::Engine::Current().application().device().language);
}

void LocalizationComponent::Init() {
  // Must come first: both the device-language test below and SetLanguage look in the font data,
  // and with none loaded every choice would end as English.
  LoadFontDatas();
  Lang choice = Lang::English;
  // Editor resource mode closes the chain by itself: with an unspecified editor language the
  // choice stays English, and neither the stored nor the device language is consulted.
  if (launcher_ && launcher_->EditorResourceMode()) {
    if (launcher_->EditorLanguage() != Lang::Unspecified) choice = launcher_->EditorLanguage();
  } else if (std::optional<Lang> stored =
                 persist_ ? Definitions::ParseLanguage(
                                persist_->GetString(PersistWayType::PlayerPrefs, kGroup, kItem).value_or(""))
                          : std::nullopt) {
    Log::Info("非编辑器资源模式下将使用持久化存档数据中的语言类型 '{0}'。", Definitions::LanguageName(*stored));
    // A stored name that parses is taken without checking for font data; SetLanguage does that and
    // falls back to English.
    choice = *stored;
  } else if (manager_ && manager_->HasFontData(SystemLanguage())) {
    // Reached when there is no preference component or the stored text names no language, and only
    // for a device language that has font data.
    choice = SystemLanguage();
  }
  // SetLanguage also stores the choice, so a device language picked on the first start is read
  // back as the stored one on the next and no longer follows the device.
  SetLanguage(choice);
}

// Both removals are needed before loading, since the manager keeps existing entries over newly
// read ones. Texts added through AddDefaultData are lost too. The wanted language is set rather
// than the shown one, so a language waiting for its bundle group gets another try.
void LocalizationComponent::ReInit() {
  RemoveAllFontDatas();
  RemoveAllDefaultDatas();
  LoadFontDatas();
  SetLanguage(wantedLanguage_);
}

bool LocalizationComponent::IsGroupPresent(const std::string& bundleGroupKey) const {
  // An empty key means the fonts belong to no on-demand group, so there is nothing to wait for.
  if (bundleGroupKey.empty()) return true;
  // Without the hot-update component nothing can bring the group: it counts as missing.
  auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
  return hotfix && hotfix->GroupManager().Check(bundleGroupKey);
}

void LocalizationComponent::SetLanguage(Lang language) {
  std::optional<LocalizationManager::FontData> fonts = manager_ ? manager_->GetFontData(language) : std::nullopt;
  Lang stored = language;
  if (!fonts) {
    // Without font data the request is dropped entirely: English is shown, wanted and stored, so
    // nothing is left pending.
    stored = m_Language = wantedLanguage_ = Lang::English;
  } else if (IsGroupPresent(fonts->bundleGroupKey)) {
    m_Language = wantedLanguage_ = language;
  } else {
    // Only the shown language falls back; `stored` keeps the request. If Japanese is asked for
    // while its group is missing, English is shown, Japanese stays wanted and is stored, and the
    // next Init outside the editor resource mode tries Japanese again.
    wantedLanguage_ = language;
    m_Language = Lang::English;
  }
  if (persist_) {
    persist_->SetString(PersistWayType::PlayerPrefs, kGroup, kItem, Definitions::LanguageName(stored));
    persist_->Save(PersistWayType::PlayerPrefs, kGroup);
  }
  // Uses m_Language, so it has to follow the choice above, and it precedes the Lua call so that
  // scripts find the new language's texts already loaded.
  LoadDefaultDatas();
  if (auto* luaComponent = KestrinComponentsGroup::Find<LuaComponent>()) {
    const lua::Function& relate = luaComponent->LuaRelateLocalizationTableDataFromCSEventDelegate;
    // The function is called without arguments, and is skipped while no script has bound it.
    if (relate.IsValid()) relate.Call();
  }
  if (auto* ui = KestrinComponentsGroup::Find<UIComponent>()) ui->LoadMainFont();
}

void LocalizationComponent::SetLanguageId(int languageId) { SetLanguage(Definitions::LanguageFromId(languageId)); }

// When the shown language is not the wanted one, the key is filled in even if the result is false,
// which tells the caller which group is still needed.
bool LocalizationComponent::CheckLocalizationAssets(std::string* bundleGroupKey) const {
  bundleGroupKey->clear();
  if (m_Language == wantedLanguage_) return true;
  if (manager_)
    if (std::optional<LocalizationManager::FontData> fonts = manager_->GetFontData(wantedLanguage_))
      *bundleGroupKey = fonts->bundleGroupKey;
  return IsGroupPresent(*bundleGroupKey);
}

// SetLanguage checks the group again, so a call made too early leaves English showing and the
// request pending. When nothing is pending, the test avoids a needless reload of texts and font.
void LocalizationComponent::OnLocalizationAssetsLoaded() {
  if (m_Language != wantedLanguage_) SetLanguage(wantedLanguage_);
}

void LocalizationComponent::LoadDefaultDatas() {
  if (manager_)
    manager_->LoadDefaultDatas(m_Language, Path::Json::GetRootDirectoryRelativePath(),
                               kDefaultsAsset + Definitions::LanguageName(m_Language));
}

// Goes through GetDefaultData and therefore raises its exceptions too, instead of answering false
// for an empty key.
bool LocalizationComponent::HasDefaultData(const std::string& key) const { return GetDefaultData(key).has_value(); }

// An existing key keeps its text; to change one, call RemoveDefaultData first.
void LocalizationComponent::AddDefaultData(const std::string& key, const std::string& content) {
  if (manager_) manager_->AddDefaultData(m_Language, key, content);
}

bool LocalizationComponent::RemoveDefaultData(const std::string& key) {
  return manager_ && manager_->RemoveDefaultData(m_Language, key);
}

void LocalizationComponent::RemoveAllDefaultDatas() {
  if (manager_) manager_->RemoveAllDefaultDatas();
}

std::optional<std::string> LocalizationComponent::GetDefaultData(const std::string& key) const {
  if (manager_) return manager_->GetDefaultData(m_Language, key);
  // Not created: no language has been set.
  if (m_Language == Lang::Unspecified) throw KestrinException("language 无效。");
  return std::nullopt;
}

void LocalizationComponent::LoadFontDatas() {
  if (manager_) manager_->LoadFontDatas(Path::Json::GetRootDirectoryRelativePath(), kFontsAsset);
}

// The shown language does not change here, but a SetLanguage made before the font data is loaded
// again gives English.
void LocalizationComponent::RemoveAllFontDatas() {
  if (manager_) manager_->RemoveAllFontDatas();
}

void LocalizationComponent::GetFontData(Lang language, std::string* fontABPath, std::string* fontAssetName,
                                        std::string* bundleGroupKey) const {
  // Starts out empty so that all three outputs are written in every case, with or without a
  // manager. The pointers must not be null.
  LocalizationManager::FontData data;
  if (manager_) data = manager_->GetFontData(language).value_or(LocalizationManager::FontData{});
  *fontABPath = data.abPath;
  *fontAssetName = data.assetName;
  *bundleGroupKey = data.bundleGroupKey;
}

// Languages cross to Lua as integer ids, and incoming ones pass through LanguageFromId. The script
// method SetLanguage is bound to SetLanguageId for that reason.
void LocalizationComponent::BindLua(lua::State& lua) {
  using C = LocalizationComponent;
  lua::Class<C>(lua, "Kestrin.Runtime.LocalizationComponent")
      .Base<KestrinComponent>()
      .Property("Language", [](C& self) { return self.GetLanguageId(); })
      .Property("LanguageName", &C::LanguageName)
      .Method("GetLanguageId", &C::GetLanguageId)
      .Property("WantedLanguage", [](C& self) { return static_cast<int>(self.WantedLanguage()); })
      .Property("SystemLanguage", [](C& self) { return static_cast<int>(self.SystemLanguage()); })
      .Property("SysLanguageName", &C::SysLanguageName)
      .Property(
          "DefaultLanguage", [](C& self) { return static_cast<int>(self.DefaultLanguage); },
          [](C& self, int language) { self.DefaultLanguage = Definitions::LanguageFromId(language); })
      .Method("Init", &C::Init)
      .Method("ReInit", &C::ReInit)
      .Method("SetLanguage", &C::SetLanguageId)
      .Params({"languageId"})
      .Method("SetLanguageId", &C::SetLanguageId)
      .Params({"languageId"})
      .Method("CheckLocalizationAssets",
              [](C& self) {
                // The output parameter becomes the second element of the returned tuple.
                std::string key;
                bool present = self.CheckLocalizationAssets(&key);
                return std::make_tuple(present, key);
              })
      .Method("OnLocalizationAssetsLoaded", &C::OnLocalizationAssetsLoaded)
      .Method("LoadDefaultDatas", &C::LoadDefaultDatas)
      .Method("HasDefaultData", &C::HasDefaultData)
      .Params({"key"})
      .Method("AddDefaultData", &C::AddDefaultData)
      .Params({"key", "content"})
      .Method("RemoveDefaultData", &C::RemoveDefaultData)
      .Params({"key"})
      .Method("RemoveAllDefaultDatas", &C::RemoveAllDefaultDatas)
      .Method("GetDefaultData", &C::GetDefaultData)
      .Params({"key"})
      .Method("LoadFontDatas", &C::LoadFontDatas)
      .Method("RemoveAllFontDatas", &C::RemoveAllFontDatas)
      .Method("GetFontData",
              [](C& self, int language) {
                std::string abPath, assetName, key;
                self.GetFontData(Definitions::LanguageFromId(language), &abPath, &assetName, &key);
                return std::make_tuple(abPath, assetName, key);
              })
      .Params({"language"});
}

}  // namespace kestrin::runtime
