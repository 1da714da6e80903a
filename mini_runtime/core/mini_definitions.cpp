#include "mini_runtime/core/mini_definitions.h"

#include <array>

#include "engine/lua/lua.h"

namespace kestrin::mini {
namespace {

constexpr std::array<std::string_view, 51> kLanguageNames = {
    "Unspecified",
    "Afrikaans",
    "Albanian",
    "Arabic",
    "Basque",
    "Belarusian",
    "Bulgarian",
    "Catalan",
    "ChineseSimplified",
    "ChineseTraditional",
    "Croatian",
    "Czech",
    "Danish",
    "Dutch",
    "English",
    "Estonian",
    "Faroese",
    "Finnish",
    "French",
    "Georgian",
    "German",
    "Greek",
    "Hebrew",
    "Hungarian",
    "Icelandic",
    "Indonesian",
    "Italian",
    "Japanese",
    "Korean",
    "Latvian",
    "Lithuanian",
    "Macedonian",
    "Malayalam",
    "Norwegian",
    "Persian",
    "Polish",
    "PortuguesePortugal",
    "Romanian",
    "Russian",
    "SerboCroatian",
    "SerbianCyrillic",
    "SerbianLatin",
    "Slovak",
    "Slovenian",
    "Spanish",
    "Swedish",
    "Thai",
    "Turkish",
    "Ukrainian",
    "Vietnamese",
    "TotalNum",
};

struct AssetTypeInfo {
  std::string_view name;
  std::string_view suffix;
};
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

std::optional<MiniDefinitions::Language> MiniDefinitions::ParseLanguage(std::string_view name) {
  for (size_t i = 0; i < kLanguageNames.size(); ++i)
    if (kLanguageNames[i] == name) return static_cast<Language>(i);
  return std::nullopt;
}

std::string MiniDefinitions::LanguageName(Language language) {
  auto index = static_cast<size_t>(language);
  return index < kLanguageNames.size() ? std::string(kLanguageNames[index]) : std::to_string(index);
}

const std::array<std::string, 50>& MiniDefinitions::LanguageDesc() {
  static const std::array<std::string, 50> descs = {"未指定",
                                                    "南非荷兰语",
                                                    "阿尔巴尼亚语",
                                                    "阿拉伯语",
                                                    "巴斯克语",
                                                    "白俄罗斯语",
                                                    "保加利亚语",
                                                    "加泰罗尼亚语",
                                                    "简体中文",
                                                    "繁体中文",
                                                    "克罗地亚语",
                                                    "捷克语",
                                                    "丹麦语",
                                                    "荷兰语",
                                                    "英语",
                                                    "爱沙尼亚语",
                                                    "法罗语",
                                                    "芬兰语",
                                                    "法语",
                                                    "格鲁吉亚语",
                                                    "德语",
                                                    "希腊语",
                                                    "希伯来语",
                                                    "匈牙利语",
                                                    "冰岛语",
                                                    "印尼语",
                                                    "意大利语",
                                                    "日语",
                                                    "韩语",
                                                    "拉脱维亚语",
                                                    "立陶宛语",
                                                    "马其顿语",
                                                    "马拉雅拉姆语",
                                                    "挪威语",
                                                    "波斯语",
                                                    "波兰语",
                                                    "葡萄牙语",
                                                    "罗马尼亚语",
                                                    "俄语",
                                                    "塞尔维亚克罗地亚语",
                                                    "塞尔维亚西里尔语",
                                                    "塞尔维亚拉丁语",
                                                    "斯洛伐克语",
                                                    "斯洛文尼亚语",
                                                    "西班牙语",
                                                    "瑞典语",
                                                    "泰语",
                                                    "土耳其语",
                                                    "乌克兰语",
                                                    "越南语"};
  return descs;
}

std::optional<MiniDefinitions::AssetType> MiniDefinitions::ParseAssetType(std::string_view name) {
  for (size_t i = 0; i < kAssetTypes.size(); ++i)
    if (kAssetTypes[i].name == name) return static_cast<AssetType>(i);
  return std::nullopt;
}

std::string_view MiniDefinitions::AssetSuffix(AssetType type) {
  auto index = static_cast<size_t>(type);
  return index < kAssetTypes.size() ? kAssetTypes[index].suffix : std::string_view();
}

void MiniDefinitions::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MiniDefinitions> binding(lua, "Kestrin.MiniRuntime.MiniDefinitions");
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
  binding.StaticProperty("LanguageDesc", [] {
    const auto& descs = LanguageDesc();
    return std::vector<std::string>(descs.begin(), descs.end());
  });
  binding.Enum<DimensionMode>("DimensionMode", {{"Two", DimensionMode::Two}, {"Three", DimensionMode::Three}});
  binding.Enum<PathType>("PathType", {{"Persist", PathType::Persist},
                                      {"Streaming", PathType::Streaming},
                                      {"Server", PathType::Server},
                                      {"ServerGray", PathType::ServerGray}});
  engine::lua::BindEnum<MiniOriginType>(lua, "Kestrin.MiniRuntime.MiniOriginType",
                                        {{"None", MiniOriginType::None},
                                         {"Editor", MiniOriginType::Editor},
                                         {"Persistent", MiniOriginType::Persistent},
                                         {"Streaming", MiniOriginType::Streaming}});
}

}  // namespace kestrin::mini
