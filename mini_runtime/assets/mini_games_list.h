#pragma once
// The built-in text resource "MiniGames": one JSON object, mini-game name to the asset
// folder of that game's scripts (which also names the game's root bundle).

#include <string>

#include "runtime/resources/common/ordered_map.h"

namespace kestrin::mini {

// The members in document order: a string value as its text, any other value in JSON
// notation. A missing resource, or one that is not a JSON object, raises
// MiniKestrinException "MiniGames 无效。".
runtime::OrderedMap<std::string, std::string> ReadMiniGames();

}  // namespace kestrin::mini
