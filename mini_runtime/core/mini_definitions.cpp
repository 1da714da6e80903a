/*
 * Maps the mini runtime's languages onto the host's and keeps the table of asset types with their
 * file suffixes. The two language enums differ by one member, so HostTwin shifts indices on the
 * way to the host and ParseLanguage shifts them back; names and descriptions then come from the
 * host's tables. Asset types are looked up in kAssetTypes by position, in both directions. BindLua
 * lists the enum members again for scripts, so a new member has to be added there as well as in
 * the enum.
 */
#include "mini_runtime/core/mini_definitions.h"

#include <array>

#include "engine/lua/lua.h"
#include "runtime/core/definitions/definitions.h"

namespace kestrin::mini {
namespace {

using HostLanguage = runtime::Definitions::Language;

// The mini languages are the host's without PortugueseBrazil: from PortuguesePortugal on,
// a mini member stands one place below its host twin, and TotalNum follows the last.
constexpr int kHostOnly = static_cast<int>(HostLanguage::PortugueseBrazil);

// Were kHostOnly 36, mini 35 would map to host 35 and mini 36 to host 37; host 36 is never the
// result. ParseLanguage holds the inverse step, and the two must change together.
HostLanguage HostTwin(MiniDefinitions::Language language) {
  int index = static_cast<int>(language);
  return static_cast<HostLanguage>(index < kHostOnly ? index : index + 1);
}

// The views do not own their text; the rows below point at string literals, which live as long as
// the program.
struct AssetTypeInfo {
  std::string_view name;
  std::string_view suffix;
};
// A row's position is the numeric value of its AssetType, so the rows must follow the enum's
// order: a row inserted in the middle shifts the types after it. With fewer than 18 rows the rest
// would be blank and would match an empty name. Suffixes repeat, as ".png" does for three types,
// so a suffix alone does not identify a type.
constexpr std::array<AssetTypeInfo, 18> kAssetTypes = {{
    {"GameObject", ".prefab"},
    {"Texture2D", ".png"},
    {"Texture", ".png"},
    {"Sprite", ".png"},
    {"ScriptableObject", ".asset"},
    {"TileBase", ".asset"},
    {"Font", ".ttf"},
    {"FontTMP", ".asset"},
    {"Shader", ".shader"},
    {"Material", ".mat"},
    {"TextAsset", ".txt"},
    {"JsonAsset", ".json"},
    {"BinaryAsset", ".bytes"},
    {"LuaAsset", ".txt"},
    {"LuacAsset", ".bytes"},
    {"Scene", ".scene"},
    {"Sound", ".mp3"},
    {"Model", ".fbx"},
}};

}  // namespace

// Gives nullopt for a name the host does not know, and for the one language only the host has.
std::optional<MiniDefinitions::Language> MiniDefinitions::ParseLanguage(std::string_view name) {
  // Answered before the host is asked, so the result does not depend on whether the host's parser
  // accepts this name.
  if (name == "TotalNum") return Language::TotalNum;
  std::optional<HostLanguage> host = runtime::Definitions::ParseLanguage(name);
  // Without the PortugueseBrazil test its index would be lowered by one below and come out as the
  // mini language just before PortuguesePortugal.
  if (!host || *host == HostLanguage::PortugueseBrazil) return std::nullopt;
  int index = static_cast<int>(*host);
  // Undoes HostTwin: were kHostOnly 36, host 35 would stay 35 and host 37 would become 36.
  return static_cast<Language>(index < kHostOnly ? index : index - 1);
}

// TotalNum itself still gets its name from the host; only larger values are written as numbers.
std::string MiniDefinitions::LanguageName(Language language) {
  auto index = static_cast<int>(language);
  // Uses the mini index, before any shift: with TotalNum at 50, the value 51 gives "51", whereas
  // the host would be handed 52.
  if (index > static_cast<int>(Language::TotalNum)) return std::to_string(index);
  return runtime::Definitions::LanguageName(HostTwin(language));
}

// Entry i describes the mini language with value i. The array is filled on the first call, which
// C++ makes safe against concurrent first calls, and the returned reference stays valid
// afterwards.
const std::array<std::string, 50>& MiniDefinitions::LanguageDesc() {
  static const std::array<std::string, 50> descs = [] {
    std::array<std::string, 50> own;
    const auto& host = runtime::Definitions::LanguageDesc();
    // The shift makes the last entry, i = 49, read host entry 50, so the host's table needs at
    // least 51 entries. A change in the number of mini languages also means changing the array
    // size here and in the declaration.
    for (size_t i = 0; i < own.size(); ++i) own[i] = host[static_cast<size_t>(HostTwin(static_cast<Language>(i)))];
    return own;
  }();
  return descs;
}

// Compares whole names and is case-sensitive: "Texture" passes over row 1, "Texture2D", and stops
// at row 2, giving AssetType value 2.
std::optional<MiniDefinitions::AssetType> MiniDefinitions::ParseAssetType(std::string_view name) {
  for (size_t i = 0; i < kAssetTypes.size(); ++i)
    if (kAssetTypes[i].name == name) return static_cast<AssetType>(i);
  return std::nullopt;
}

// The suffix includes its dot. A type outside the table gives an empty view.
std::string_view MiniDefinitions::AssetSuffix(AssetType type) {
  // The unsigned cast turns a negative value into a very large one, so the single upper bound
  // check covers both ends.
  auto index = static_cast<size_t>(type);
  return index < kAssetTypes.size() ? kAssetTypes[index].suffix : std::string_view();
}

void MiniDefinitions::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniDefinitions> binding(lua, "Kestrin.MiniRuntime.MiniDefinitions");
  // These names are typed out separately from the host's, which ParseLanguage and LanguageName
  // use; a renamed member must be changed in both places to stay the same for scripts and C++.
  binding.Enum<Language>("Language", {
                                         {"Unspecified", Language::Unspecified},
                                         {"Afrikaans", Language::Afrikaans},
                                         {"Albanian", Language::Albanian},
                                         {"Arabic", Language::Arabic},
                                         {"Basque", Language::Basque},
                                         {"Belarusian", Language::Belarusian},
                                         {"Bulgarian", Language::Bulgarian},
                                         {"Catalan", Language::Catalan},
                                         {"ChineseSimplified", Language::ChineseSimplified},
                                         {"ChineseTraditional", Language::ChineseTraditional},
                                         {"Croatian", Language::Croatian},
                                         {"Czech", Language::Czech},
                                         {"Danish", Language::Danish},
                                         {"Dutch", Language::Dutch},
                                         {"English", Language::English},
                                         {"Estonian", Language::Estonian},
                                         {"Faroese", Language::Faroese},
                                         {"Finnish", Language::Finnish},
                                         {"French", Language::French},
                                         {"Georgian", Language::Georgian},
                                         {"German", Language::German},
                                         {"Greek", Language::Greek},
                                         {"Hebrew", Language::Hebrew},
                                         {"Hungarian", Language::Hungarian},
                                         {"Icelandic", Language::Icelandic},
                                         {"Indonesian", Language::Indonesian},
                                         {"Italian", Language::Italian},
                                         {"Japanese", Language::Japanese},
                                         {"Korean", Language::Korean},
                                         {"Latvian", Language::Latvian},
                                         {"Lithuanian", Language::Lithuanian},
                                         {"Macedonian", Language::Macedonian},
                                         {"Malayalam", Language::Malayalam},
                                         {"Norwegian", Language::Norwegian},
                                         {"Persian", Language::Persian},
                                         {"Polish", Language::Polish},
                                         {"PortuguesePortugal", Language::PortuguesePortugal},
                                         {"Romanian", Language::Romanian},
                                         {"Russian", Language::Russian},
                                         {"SerboCroatian", Language::SerboCroatian},
                                         {"SerbianCyrillic", Language::SerbianCyrillic},
                                         {"SerbianLatin", Language::SerbianLatin},
                                         {"Slovak", Language::Slovak},
                                         {"Slovenian", Language::Slovenian},
                                         {"Spanish", Language::Spanish},
                                         {"Swedish", Language::Swedish},
                                         {"Thai", Language::Thai},
                                         {"Turkish", Language::Turkish},
                                         {"Ukrainian", Language::Ukrainian},
                                         {"Vietnamese", Language::Vietnamese},
                                         {"TotalNum", Language::TotalNum},
                                     });
  // The names repeat those in kAssetTypes, which ParseAssetType reads. Scripts get the enum values
  // only; the suffixes are not bound here.
  binding.Enum<AssetType>("AssetType", {
                                           {"GameObject", AssetType::GameObject},
                                           {"Texture2D", AssetType::Texture2D},
                                           {"Texture", AssetType::Texture},
                                           {"Sprite", AssetType::Sprite},
                                           {"ScriptableObject", AssetType::ScriptableObject},
                                           {"TileBase", AssetType::TileBase},
                                           {"Font", AssetType::Font},
                                           {"FontTMP", AssetType::FontTMP},
                                           {"Shader", AssetType::Shader},
                                           {"Material", AssetType::Material},
                                           {"TextAsset", AssetType::TextAsset},
                                           {"JsonAsset", AssetType::JsonAsset},
                                           {"BinaryAsset", AssetType::BinaryAsset},
                                           {"LuaAsset", AssetType::LuaAsset},
                                           {"LuacAsset", AssetType::LuacAsset},
                                           {"Scene", AssetType::Scene},
                                           {"Sound", AssetType::Sound},
                                           {"Model", AssetType::Model},
                                       });
  // Each read copies all 50 strings into a new vector, so a script that needs them often does
  // better to keep the result. They come in the order of the enum values, starting with value 0.
  binding.StaticProperty("LanguageDesc", [] {
    const auto& descs = LanguageDesc();
    return std::vector<std::string>(descs.begin(), descs.end());
  });
  binding.Enum<DimensionMode>("DimensionMode", {{"Two", DimensionMode::Two}, {"Three", DimensionMode::Three}});
  binding.Enum<PathType>("PathType", {{"Persist", PathType::Persist},
                                      {"Streaming", PathType::Streaming},
                                      {"Server", PathType::Server},
                                      {"ServerGray", PathType::ServerGray}});
  // Bound under its own full name because MiniOriginType is not nested in MiniDefinitions, unlike
  // the enums above.
  engine::lua::BindEnum<MiniOriginType>(lua, "Kestrin.MiniRuntime.MiniOriginType",
                                        {{"None", MiniOriginType::None},
                                         {"Editor", MiniOriginType::Editor},
                                         {"Persistent", MiniOriginType::Persistent},
                                         {"Streaming", MiniOriginType::Streaming}});
}

}  // namespace kestrin::mini
