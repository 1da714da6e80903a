#include "runtime/core/definitions/definitions.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {
namespace {

const std::array<const char*, 52> kLanguageNames = {"Unspecified",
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
                                                    "PortugueseBrazil",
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
                                                    "TotalNum"};

}  // namespace

const std::array<std::string, 51>& Definitions::LanguageDesc() {
  static const std::array<std::string, 51> descriptions = {"未指定",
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
                                                           "巴西葡萄牙语",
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
  return descriptions;
}

std::string Definitions::LanguageName(Language language) {
  auto index = static_cast<size_t>(language);
  return index < kLanguageNames.size() ? kLanguageNames[index] : "";
}

std::optional<Definitions::Language> Definitions::ParseLanguage(std::string_view name) {
  for (size_t i = 0; i < static_cast<size_t>(Language::TotalNum); ++i)
    if (name == kLanguageNames[i]) return static_cast<Language>(i);
  return std::nullopt;
}

Definitions::Language Definitions::LanguageFromId(int id) {
  return id >= 0 && id < static_cast<int>(Language::TotalNum) ? static_cast<Language>(id) : Language::Unspecified;
}

void Definitions::BindLua(engine::lua::State& lua) {
  // Indexed by Language value, 0 to 50, as the scripts index it: a 1-based Lua sequence
  // would shift every name by one.
  engine::lua::Table descriptions = lua.NewTable();
  const auto& all = LanguageDesc();
  for (size_t i = 0; i < all.size(); ++i) descriptions.RawSet(static_cast<lua_Integer>(i), all[i]);

  engine::lua::Class<Definitions> binding(lua, "Kestrin.Runtime.Definitions");
  binding.Constant("LanguageDesc", descriptions);
  binding.Enum<Language>("Language", {{"Unspecified", Language::Unspecified},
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
                                      {"PortugueseBrazil", Language::PortugueseBrazil},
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
                                      {"TotalNum", Language::TotalNum}});
  binding.Enum<DebugMode>(
      "DebugMode",
      {{"None", DebugMode::None}, {"IDEFirst", DebugMode::IDEFirst}, {"EngineFirst", DebugMode::EngineFirst}});
}

}  // namespace kestrin::runtime
