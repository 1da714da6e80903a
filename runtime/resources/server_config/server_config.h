#pragma once
// The global server configuration document, read by member name. Unknown members are
// ignored; an absent or null member takes its default (0, none); a member of another
// JSON type fails the whole parse.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

// One entry of the version list.
struct ServerVersionData {
  std::optional<std::string> appVersion;  // compared as exact text
  int resVersion = 0;
  int appUpdate = 0;  // 0 none, 1 offered, 2 required
  int adsGame = 0;
  int useAdsGameDefaultId = 0;
  int reviewing = 0;

  // The entry as a JSON object, members in this order.
  std::string ToJson() const;
};

struct ServerVersionConfig {
  std::optional<std::string> lowestVersion;
  std::optional<std::string> storeVersion;
  std::optional<std::vector<ServerVersionData>> versions;
};

struct WhiteListConfig {
  std::optional<std::vector<std::string>> devices;
  std::optional<std::string> appVersion;
  int resVersion = 0;
  int appUpdate = 0;
  std::optional<std::string> hotfixUrl;
  std::optional<std::string> gameServerUrl;
  int adsGame = 0;
  int useAdsGameDefaultId = 0;
  int reviewing = 0;
};

struct ServerConfig {
  int adsGame = 0;
  int useAdsGameDefaultId = 0;
  std::optional<std::string> networkPlugin;
  std::optional<ServerVersionConfig> versionConfig;
  std::optional<WhiteListConfig> whiteList;
  std::optional<std::string> hotfixUrl;
  std::optional<std::string> gameServerUrl;

  // Throws (a std::exception) for a text that is not JSON, not an object, or has a member
  // of the wrong type (integers must be whole numbers within 32 bits).
  static ServerConfig Parse(std::string_view json);

  // Kestrin.Runtime.ServerConfig and its parts, read-only.
  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
