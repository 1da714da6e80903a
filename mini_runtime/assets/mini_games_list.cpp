#include "mini_runtime/assets/mini_games_list.h"

#include <nlohmann/json.hpp>

#include "engine/assets/bundle_assets.h"
#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "mini_runtime/core/mini_kestrin_exception.h"

namespace kestrin::mini {

runtime::OrderedMap<std::string, std::string> ReadMiniGames() {
  auto* text = engine::Engine::Current().resources().Load<engine::TextAsset>("MiniGames");
  if (!text) throw MiniKestrinException("MiniGames 无效。");
  nlohmann::ordered_json document = nlohmann::ordered_json::parse(text->text(), nullptr, false);
  if (!document.is_object()) throw MiniKestrinException("MiniGames 无效。");
  runtime::OrderedMap<std::string, std::string> games;
  for (const auto& [name, value] : document.items())
    games.Set(name, value.is_string() ? value.get<std::string>() : value.dump());
  return games;
}

}  // namespace kestrin::mini
