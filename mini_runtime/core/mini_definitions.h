#pragma once
// The mini runtime's shared enumerations: languages, asset types with their project-file
// suffixes, and where a bundle or asset came from.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

// Where a bundle or an asset came from.
enum class MiniOriginType : uint8_t { None = 0, Editor = 1, Persistent = 2, Streaming = 3 };

class MiniDefinitions {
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
    PortuguesePortugal = 36,
    Romanian = 37,
    Russian = 38,
    SerboCroatian = 39,
    SerbianCyrillic = 40,
    SerbianLatin = 41,
    Slovak = 42,
    Slovenian = 43,
    Spanish = 44,
    Swedish = 45,
    Thai = 46,
    Turkish = 47,
    Ukrainian = 48,
    Vietnamese = 49,
    TotalNum = 50,
  };

  enum class AssetType : int32_t {
    GameObject = 0,
    Texture2D = 1,
    Texture = 2,
    Sprite = 3,
    ScriptableObject = 4,
    TileBase = 5,
    Font = 6,
    FontTMP = 7,
    Shader = 8,
    Material = 9,
    TextAsset = 10,
    JsonAsset = 11,
    BinaryAsset = 12,
    LuaAsset = 13,
    LuacAsset = 14,
    Scene = 15,
    Sound = 16,
    Model = 17,
  };

  enum class DimensionMode : int32_t { Two = 0, Three = 1 };
  enum class PathType : int32_t { Persist = 0, Streaming = 1, Server = 2, ServerGray = 3 };

  // The member of that exact name; nullopt for any other text.
  static std::optional<Language> ParseLanguage(std::string_view name);
  // The member name of a language; its number as text for a value that is no member.
  static std::string LanguageName(Language language);
  // The display texts of the languages, indexed by value 0 to 49.
  static const std::array<std::string, 50>& LanguageDesc();
  // The member of that exact name; nullopt for any other text.
  static std::optional<AssetType> ParseAssetType(std::string_view name);
  // The file suffix of the asset type in the project folder (".png"); scenes use the
  // engine's scene file suffix.
  static std::string_view AssetSuffix(AssetType type);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
