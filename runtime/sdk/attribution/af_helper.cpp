#include "runtime/sdk/attribution/af_helper.h"

#include <algorithm>
#include <array>
#include <limits>
#include <stdexcept>
#include <string_view>

#include "engine/lua/lua.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/lua/lua_component.h"

namespace kestrin::runtime {
namespace {

// The deep-link entries besides the "custom_" ones that the script receives.
constexpr std::array<std::string_view, 5> kDeepLinkKeys = {"campaign", "shortlink", "media_source", "af_status",
                                                           "is_first_launch"};
constexpr int kMaxTableDepth = 64;

// The standard text of a value: strings as they are, "True" or "False", numbers in the
// invariant form, nested values as JSON text.
std::string AFValueText(const nlohmann::ordered_json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_number_unsigned()) return std::to_string(value.get<uint64_t>());
  if (value.is_number_integer()) return std::to_string(value.get<int64_t>());
  if (value.is_number_float()) return Txt::ToText(value.get<double>());
  if (value.is_null()) return "";
  return value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

// The stored data as a script reads them: a fresh table, or nil.
struct DatasForLua {
  const std::optional<AFDatas>* datas;
};

void PushJson(lua_State* L, const nlohmann::ordered_json& value, int depth) {
  // Three slots per level: the table, a key and a value.
  if (depth > kMaxTableDepth || !lua_checkstack(L, 3)) {
    lua_pushnil(L);
    return;
  }
  if (value.is_object()) {
    lua_createtable(L, 0, static_cast<int>(value.size()));
    for (const auto& [key, member] : value.items()) {
      if (member.is_null()) continue;
      lua_pushlstring(L, key.data(), key.size());
      PushJson(L, member, depth + 1);
      lua_rawset(L, -3);
    }
  } else if (value.is_array()) {
    lua_createtable(L, static_cast<int>(value.size()), 0);
    lua_Integer index = 1;
    for (const auto& element : value) {
      PushJson(L, element, depth + 1);
      lua_rawseti(L, -2, index++);
    }
  } else if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    lua_pushlstring(L, text.data(), text.size());
  } else if (value.is_boolean()) {
    lua_pushboolean(L, value.get<bool>());
  } else if (value.is_number_unsigned()) {
    auto raw = value.get<uint64_t>();
    if (raw <= static_cast<uint64_t>(std::numeric_limits<lua_Integer>::max()))
      lua_pushinteger(L, static_cast<lua_Integer>(raw));
    else
      lua_pushnumber(L, static_cast<lua_Number>(raw));
  } else if (value.is_number_integer()) {
    lua_pushinteger(L, value.get<int64_t>());
  } else if (value.is_number_float()) {
    lua_pushnumber(L, value.get<double>());
  } else {
    lua_pushnil(L);
  }
}

}  // namespace
}  // namespace kestrin::runtime

namespace kestrin::engine::lua {
template <>
struct Stack<runtime::DatasForLua> {
  static void Push(lua_State* L, const runtime::DatasForLua& value) {
    if (*value.datas)
      runtime::PushJson(L, **value.datas, 0);
    else
      lua_pushnil(L);
  }
  static std::string Name() { return "table?"; }
};
}  // namespace kestrin::engine::lua

namespace kestrin::runtime {

const engine::TypeInfo& AFHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<AFHelper>("Kestrin.Runtime.AFHelper");
  return type;
}

void AFHelper::Init() {}

void AFHelper::SetConversionDatas(std::optional<AFDatas> datas) {
  if (datas && !datas->is_object()) throw std::invalid_argument("AFHelper: conversion data must be a JSON object");
  if (datas && !IsWithinJsonDepth(*datas)) throw std::invalid_argument("AFHelper: conversion data nested too deep");
  m_ConversionDatas = std::move(datas);
}

void AFHelper::SetDeepLinkDatas(std::optional<AFDatas> datas) {
  if (datas && !datas->is_object()) throw std::invalid_argument("AFHelper: deep-link data must be a JSON object");
  if (datas && !IsWithinJsonDepth(*datas)) throw std::invalid_argument("AFHelper: deep-link data nested too deep");
  m_DeepLinkDatas = std::move(datas);
}

void AFHelper::DoOnGetConversionDatas() {
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  if (!m_ConversionDatas) return;
  engine::lua::Function callback = lua->LuaAFConversionDatasFromCSEventDelegate;
  if (!callback.IsValid() || !lua->Env()) {
    IsConversionDatasNeedCallbackToLuaOnLuaBinding = true;
    return;
  }
  engine::lua::Table table = lua->Env()->NewTable();
  for (const auto& [key, value] : m_ConversionDatas->items())
    if (!key.empty() && !value.is_null()) table.RawSet(key, AFValueText(value));
  callback.Call(table);
}

void AFHelper::DoOnGetDeepLinkDatas(bool isDeferred) {
  auto* lua = KestrinComponentsGroup::GetComponent<LuaComponent>();
  if (!lua) {
    Log::Fatal("Lua Component 无效。");
    return;
  }
  engine::lua::Function callback = lua->LuaAFDeepLinkDatasFromCSEventDelegate;
  if (!callback.IsValid() || !lua->Env() || !m_DeepLinkDatas) {
    IsDeferredDeepLinkDatas = isDeferred;
    IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding = true;
    return;
  }
  const AFDatas& datas = *m_DeepLinkDatas;
  auto status = datas.find("af_status");
  std::string afStatus = status == datas.end() ? "" : AFValueText(*status);

  engine::lua::Table table = lua->Env()->NewTable();
  int customCount = 0;
  for (const auto& [key, value] : datas.items()) {
    if (key.empty() || value.is_null()) continue;
    if (key.starts_with("custom_")) {
      ++customCount;
      table.RawSet(key, AFValueText(value));
    } else if (std::find(kDeepLinkKeys.begin(), kDeepLinkKeys.end(), key) != kDeepLinkKeys.end()) {
      table.RawSet(key, AFValueText(value));
    }
  }
  table.RawSet(std::string("deferred"), std::string(isDeferred ? "1" : "0"));
  if (customCount > 0 && (!isDeferred || afStatus == "Non-organic"))
    table.RawSet(std::string("HasRewardMerge"), std::string("1"));
  callback.Call(table);
}

void AFHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<AFHelper>(lua, "Kestrin.Runtime.AFHelper")
      .Base<KestrinComponent>()
      .Method("Init", &AFHelper::Init)
      .Method("DoOnGetConversionDatas", &AFHelper::DoOnGetConversionDatas)
      .Method("DoOnGetDeepLinkDatas", &AFHelper::DoOnGetDeepLinkDatas)
      .Params({"isDeferred"})
      .Property("ConversionDatas", [](AFHelper& self) { return DatasForLua{&self.ConversionDatas()}; })
      .Property("DeepLinkDatas", [](AFHelper& self) { return DatasForLua{&self.DeepLinkDatas()}; })
      .Field("IsConversionDatasNeedCallbackToLuaOnLuaBinding",
             &AFHelper::IsConversionDatasNeedCallbackToLuaOnLuaBinding)
      .Field("IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding", &AFHelper::IsDeepLinkDatasNeedCallbackToLuaOnLuaBinding)
      .Field("IsDeferredDeepLinkDatas", &AFHelper::IsDeferredDeepLinkDatas);
}

}  // namespace kestrin::runtime
