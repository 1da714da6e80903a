#pragma once
// Text helpers for the mini game's scripts: casing, visible length of rich text, white
// space, and clock texts. Casing and number parsing use the invariant culture; texts
// are UTF-8 and counted in characters.

#include <optional>
#include <string>

#include "engine/lua/fwd.h"

namespace kestrin::mini {

class MiniKestrinExtension {
 public:
  // The first character upper-cased, the rest unchanged; "" for an empty text.
  static std::string _UppercaseFirst(const std::string& s);
  // Characters outside markup tags; "<br>" counts as one.
  static int _RichTextLength(const std::string& richText);
  // Lower-cased, then the first letter of every word upper-cased.
  static std::string _ToTitleCase(const std::string& title);
  // Every run of white space (.NET's "\s": ASCII white space, U+0085 and the Unicode
  // separators) becomes one " "; the ends are kept.
  static std::string _RemoveExtraSpaces(const std::string& s);
  // Seconds from "hh:mm:ss:SSS"; a part that does not parse (or is missing) adds nothing.
  // MiniKestrinException for a text that is not 12 characters long.
  static float _TimeStringToFloat(const std::string& timeInStringNotation);
  // The clock text of t seconds for the six shown combinations; nullopt for the others.
  static std::optional<std::string> _FloatToTimeString(float t, bool displayHours, bool displayMinutes,
                                                       bool displaySeconds, bool displayMilliseconds);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::mini
