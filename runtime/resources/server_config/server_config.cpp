#include "runtime/resources/server_config/server_config.h"

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/json/json_text.h"

namespace kestrin::runtime {
namespace {

using Json = nlohmann::ordered_json;

const Json* Member(const Json& object, const char* name) {
  auto it = object.find(name);
  return it == object.end() || it->is_null() ? nullptr : &*it;
}

[[noreturn]] void WrongType(const char* name) {
  throw std::runtime_error(std::string("服务器配置成员类型错误: ") + name);
}

int ReadInt(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (!value) return 0;
  constexpr double kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  // Unsigned first: the library counts unsigned numbers as integers too, and reading one
  // above the signed range as signed would wrap it into range.
  if (value->is_number_unsigned()) {
    if (value->get<uint64_t>() <= static_cast<uint64_t>(kMax)) return static_cast<int>(value->get<uint64_t>());
  } else if (value->is_number_integer()) {
    auto n = value->get<int64_t>();
    if (n >= kMin && n <= kMax) return static_cast<int>(n);
  } else if (value->is_number_float()) {
    double d = value->get<double>();
    if (std::trunc(d) == d && d >= kMin && d <= kMax) return static_cast<int>(d);
  }
  WrongType(name);
}

std::optional<std::string> ReadString(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (!value) return std::nullopt;
  if (!value->is_string()) WrongType(name);
  return value->get<std::string>();
}

const Json* ReadObject(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (value && !value->is_object()) WrongType(name);
  return value;
}

const Json* ReadArray(const Json& object, const char* name) {
  const Json* value = Member(object, name);
  if (value && !value->is_array()) WrongType(name);
  return value;
}

ServerVersionData ReadVersionData(const Json& object) {
  ServerVersionData data;
  data.appVersion = ReadString(object, "appVersion");
  data.resVersion = ReadInt(object, "resVersion");
  data.appUpdate = ReadInt(object, "appUpdate");
  data.adsGame = ReadInt(object, "adsGame");
  data.useAdsGameDefaultId = ReadInt(object, "useAdsGameDefaultId");
  data.reviewing = ReadInt(object, "reviewing");
  return data;
}

ServerVersionConfig ReadVersionConfig(const Json& object) {
  ServerVersionConfig config;
  config.lowestVersion = ReadString(object, "lowestVersion");
  config.storeVersion = ReadString(object, "storeVersion");
  if (const Json* versions = ReadArray(object, "versions")) {
    config.versions.emplace();
    for (const Json& entry : *versions) {
      if (!entry.is_object()) WrongType("versions");
      config.versions->push_back(ReadVersionData(entry));
    }
  }
  return config;
}

WhiteListConfig ReadWhiteList(const Json& object) {
  WhiteListConfig list;
  if (const Json* devices = ReadArray(object, "devices")) {
    list.devices.emplace();
    for (const Json& device : *devices) {
      if (!device.is_string()) WrongType("devices");
      list.devices->push_back(device.get<std::string>());
    }
  }
  list.appVersion = ReadString(object, "appVersion");
  list.resVersion = ReadInt(object, "resVersion");
  list.appUpdate = ReadInt(object, "appUpdate");
  list.hotfixUrl = ReadString(object, "hotfixUrl");
  list.gameServerUrl = ReadString(object, "gameServerUrl");
  list.adsGame = ReadInt(object, "adsGame");
  list.useAdsGameDefaultId = ReadInt(object, "useAdsGameDefaultId");
  list.reviewing = ReadInt(object, "reviewing");
  return list;
}

}  // namespace

std::string ServerVersionData::ToJson() const {
  Json json = Json::object();
  json["appVersion"] = appVersion ? Json(*appVersion) : Json(nullptr);
  json["resVersion"] = resVersion;
  json["appUpdate"] = appUpdate;
  json["adsGame"] = adsGame;
  json["useAdsGameDefaultId"] = useAdsGameDefaultId;
  json["reviewing"] = reviewing;
  return ToJsonText(json);
}

ServerConfig ServerConfig::Parse(std::string_view text) {
  Json document = ParseJsonText(std::string(text));
  if (!document.is_object()) throw std::runtime_error("服务器配置不是JSON对象。");
  ServerConfig config;
  config.adsGame = ReadInt(document, "adsGame");
  config.useAdsGameDefaultId = ReadInt(document, "useAdsGameDefaultId");
  config.networkPlugin = ReadString(document, "networkPlugin");
  if (const Json* versionConfig = ReadObject(document, "versionConfig"))
    config.versionConfig = ReadVersionConfig(*versionConfig);
  if (const Json* whiteList = ReadObject(document, "whiteList")) config.whiteList = ReadWhiteList(*whiteList);
  config.hotfixUrl = ReadString(document, "hotfixUrl");
  config.gameServerUrl = ReadString(document, "gameServerUrl");
  return config;
}

namespace {

// Nested records reach Lua as copies.
template <class T>
std::shared_ptr<T> Copy(const std::optional<T>& value) {
  return value ? std::make_shared<T>(*value) : nullptr;
}

}  // namespace

void ServerConfig::BindLua(engine::lua::State& lua) {
  using D = ServerVersionData;
  engine::lua::Class<D>(lua, "Kestrin.Runtime.ServerVersionData")
      .Property("appVersion", [](D& d) { return d.appVersion; })
      .Property("resVersion", [](D& d) { return d.resVersion; })
      .Property("appUpdate", [](D& d) { return d.appUpdate; })
      .Property("adsGame", [](D& d) { return d.adsGame; })
      .Property("useAdsGameDefaultId", [](D& d) { return d.useAdsGameDefaultId; })
      .Property("reviewing", [](D& d) { return d.reviewing; });
  using V = ServerVersionConfig;
  engine::lua::Class<V>(lua, "Kestrin.Runtime.ServerVersionConfig")
      .Property("lowestVersion", [](V& v) { return v.lowestVersion; })
      .Property("storeVersion", [](V& v) { return v.storeVersion; })
      .Property("versions", [](V& v) -> std::optional<std::vector<std::shared_ptr<D>>> {
        if (!v.versions) return std::nullopt;
        std::vector<std::shared_ptr<D>> entries;
        for (const D& entry : *v.versions) entries.push_back(std::make_shared<D>(entry));
        return entries;
      });
  using W = WhiteListConfig;
  engine::lua::Class<W>(lua, "Kestrin.Runtime.WhiteListConfig")
      .Property("devices", [](W& w) { return w.devices; })
      .Property("appVersion", [](W& w) { return w.appVersion; })
      .Property("resVersion", [](W& w) { return w.resVersion; })
      .Property("appUpdate", [](W& w) { return w.appUpdate; })
      .Property("hotfixUrl", [](W& w) { return w.hotfixUrl; })
      .Property("gameServerUrl", [](W& w) { return w.gameServerUrl; })
      .Property("adsGame", [](W& w) { return w.adsGame; })
      .Property("useAdsGameDefaultId", [](W& w) { return w.useAdsGameDefaultId; })
      .Property("reviewing", [](W& w) { return w.reviewing; });
  using C = ServerConfig;
  engine::lua::Class<C>(lua, "Kestrin.Runtime.ServerConfig")
      .Property("adsGame", [](C& c) { return c.adsGame; })
      .Property("useAdsGameDefaultId", [](C& c) { return c.useAdsGameDefaultId; })
      .Property("networkPlugin", [](C& c) { return c.networkPlugin; })
      .Property("versionConfig", [](C& c) { return Copy(c.versionConfig); })
      .Property("whiteList", [](C& c) { return Copy(c.whiteList); })
      .Property("hotfixUrl", [](C& c) { return c.hotfixUrl; })
      .Property("gameServerUrl", [](C& c) { return c.gameServerUrl; });
}

}  // namespace kestrin::runtime
