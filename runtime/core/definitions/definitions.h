#pragma once
// The framework's shared enumerations.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class Definitions {
 public:
  enum class Language : uint8_t {
    Unspecified = 0,
    Afrikaans = 1,
    Albanian = 2,
    Arabic = 3,
    Basque = 4,
    Belarusian = 5,
    Bulgarian = 6,
    Catalan = 7,
    ChineseSimplified = 8,
    ChineseTraditional = 9,
    Croatian = 10,
    Czech = 11,
    Danish = 12,
    Dutch = 13,
    English = 14,
    Estonian = 15,
    Faroese = 16,
    Finnish = 17,
    French = 18,
    Georgian = 19,
    German = 20,
    Greek = 21,
    Hebrew = 22,
    Hungarian = 23,
    Icelandic = 24,
    Indonesian = 25,
    Italian = 26,
    Japanese = 27,
    Korean = 28,
    Latvian = 29,
    Lithuanian = 30,
    Macedonian = 31,
    Malayalam = 32,
    Norwegian = 33,
    Persian = 34,
    Polish = 35,
    PortugueseBrazil = 36,
    PortuguesePortugal = 37,
    Romanian = 38,
    Russian = 39,
    SerboCroatian = 40,
    SerbianCyrillic = 41,
    SerbianLatin = 42,
    Slovak = 43,
    Slovenian = 44,
    Spanish = 45,
    Swedish = 46,
    Thai = 47,
    Turkish = 48,
    Ukrainian = 49,
    Vietnamese = 50,
    TotalNum = 51,
  };

  enum class DebugMode : int32_t { None = 0, IDEFirst = 1, EngineFirst = 2 };

  // Display names of the languages, index = Language value 0 to 50.
  static const std::array<std::string, 51>& LanguageDesc();
  // The enumeration name of a language ("English"); empty for a value out of range.
  static std::string LanguageName(Language language);
  // The language of that enumeration name ("English"), from Unspecified to Vietnamese;
  // nullopt for any other text.
  static std::optional<Language> ParseLanguage(std::string_view name);
  // The language of that number; Unspecified for a number that names none.
  static Language LanguageFromId(int id);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
