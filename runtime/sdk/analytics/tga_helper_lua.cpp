// The analytics bridge's Lua surface.

#include <stdexcept>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/analytics/tga_lua.h"

namespace kestrin::runtime {
namespace {

using engine::lua::Function;
using engine::lua::Table;
using engine::lua::Value;
using Name = std::optional<std::string>;

// A script's properties table; nil is none. A key that is not a string raises a Lua
// error naming the argument.
std::optional<TgaProperties> PropertiesArg(const Table& table, const char* method, int argument) {
  // Nil and an empty table stay distinct: nil ends up as a null pointer through OrNull, while {}
  // becomes a dictionary with no entries.
  if (!table.IsValid()) return std::nullopt;
  try {
    // Only the top-level keys can raise here. A nested table with unsuitable keys does not throw;
    // it arrives as an entry holding TgaValue::Other.
    return TgaPropertiesFromLua(table);
  } catch (const std::invalid_argument& e) {
    // The converter knows neither the method nor the position, so both are added here and its own
    // message goes in the parentheses. A bad key in the properties of Track reads "bad argument #2
    // to 'Kestrin.Runtime.TGAHelper:Track' (...)".
    throw std::invalid_argument("bad argument #" + std::to_string(argument) +
                                " to 'Kestrin.Runtime.TGAHelper:" + method + "' (" + e.what() + ")");
  }
}

// The pointer looks into the caller's optional, which must therefore stay alive until the bridge
// method returns. Methods that edit the dictionary in place edit this converted copy, so the
// script's own table keeps its entries.
TgaProperties* OrNull(std::optional<TgaProperties>& properties) { return properties ? &*properties : nullptr; }

// A script's list of texts; nil is none. Anything but a sequence of strings raises.
std::optional<std::vector<std::string>> NamesArg(const Table& table, const char* method) {
  // Nil gives nullopt, which the binding passes on as null and the bridge logs as an invalid list.
  // An empty table gives an empty list, which is valid and uninstalls nothing.
  if (!table.IsValid()) return std::nullopt;
  std::vector<std::string> names;
  // Lua sequences start at 1, so the bound is inclusive: for {"a", "b"} the loop reads slots 1 and
  // 2.
  for (size_t i = 1; i <= table.Length(); ++i) {
    std::optional<std::string> name = table.RawGet(static_cast<lua_Integer>(i)).AsString();
    // The whole list is converted before the bridge sees it, so one bad element raises with no
    // property uninstalled, not even those named before it.
    if (!name)
      throw std::invalid_argument(std::string("bad argument #1 to 'Kestrin.Runtime.TGAHelper:") + method +
                                  "' (a list of strings expected)");
    names.push_back(std::move(*name));
  }
  return names;
}

// Nil from the script becomes an empty std::function, which is how a registered callback is unset.
std::function<void()> Callback(const Function& callBack) {
  if (!callBack.IsValid()) return {};
  // The handle is captured by value because the bridge stores the result and calls it at later
  // events, long after this argument has gone.
  return [callBack] { callBack.Call(); };
}

// Binds a (name, value) operation on one of the stores.
template <class Member>
auto NameValue(Member member) {
  // The member pointer is captured by value, as the lambda outlives this call. A nil name becomes
  // the empty text, so the bridge method logs its own invalid-name message instead of the binding
  // raising an error. A nil value becomes a null TgaValue and is left to the bridge method to
  // judge.
  return [member](TGAHelper& self, Name propertyName, Value propertyValue) {
    (self.*member)(propertyName.value_or(""), TgaValueFromLua(propertyValue));
  };
}

// Like NameValue for the operations that take a name alone; nil again reaches the method as the
// empty name.
template <class Member>
auto NameOnly(Member member) {
  return [member](TGAHelper& self, Name propertyName) { (self.*member)(propertyName.value_or("")); };
}

// Binds one of the special events, which take a name, properties and an id.
template <class Member>
auto SpecialEvent(Member member, const char* method) {
  // The lambda keeps the bare `method` pointer for as long as the binding exists, so it must point
  // to text of static lifetime, such as the literals passed in BindLua.
  return [member, method](TGAHelper& self, Name eventName, Table properties, Name id) {
    // The position counts the script's arguments without self: the name is 1 and the properties
    // are 2. The copy is a named local because the bridge receives a pointer into it.
    std::optional<TgaProperties> converted = PropertiesArg(properties, method, 2);
    (self.*member)(eventName.value_or(""), OrNull(converted), id.value_or(""));
  };
}

// Both attribution methods share this signature, so one plain member pointer type is enough.
// Conversion errors pass through without the method name and position that PropertiesArg would
// add.
auto ConversionDatas(void (TGAHelper::*member)(const TgaProperties*)) {
  return [member](TGAHelper& self, Table conversionData) {
    // Nil has to be caught before the conversion, since TgaPropertiesFromLua turns an invalid
    // table into an empty dictionary. The bridge logs a null dictionary as invalid but takes an
    // empty one as data without the wanted keys.
    std::optional<TgaProperties> datas =
        conversionData.IsValid() ? std::optional(TgaPropertiesFromLua(conversionData)) : std::nullopt;
    (self.*member)(OrNull(datas));
  };
}

}  // namespace

// Init, MakeCommonParam and SetSdk are not bound here: native code starts the bridge, and
// InitFromLua then tells the script that it is ready. Each entry adapts Lua arguments to the C++
// signature and leaves the checks of names and state to the bridge method.
void TGAHelper::BindLua(engine::lua::State& lua) {
  // The stores are bound with a getter alone and go out as JSON built anew at each read. A script
  // that edits the table it got changes nothing in the bridge; it has to call the add, modify or
  // remove methods.
  engine::lua::Class<TGAHelper>(lua, "Kestrin.Runtime.TGAHelper")
      .Base<KestrinComponent>()
      // ---- start-up and switches ----
      .Method("InitFromLua", &TGAHelper::InitFromLua)
      .Method("GetDeviceID", &TGAHelper::GetDeviceID)
      .Property("Disable", &TGAHelper::Disable, [](TGAHelper& self, bool disable) { self.SetDisable(disable); })
      .Method("EnableTracking", &TGAHelper::EnableTracking)
      .Params({"enabled"})
      .Method("SwitchTracking", &TGAHelper::SwitchTracking)
      .Params({"open"})
      .Method("Flush", &TGAHelper::Flush)
      // ---- events ----
      .Method("Track",
              [](TGAHelper& self, Name eventName, Table properties, bool bConvertStringToObject) {
                // This local receives the in-place edits of Track, such as JSON texts turned into
                // structured values and null entries removed, so a script can reuse one table for
                // several events.
                std::optional<TgaProperties> converted = PropertiesArg(properties, "Track", 2);
                // Nil properties arrive as null, which sends the event without properties of its
                // own.
                self.Track(eventName.value_or(""), OrNull(converted), bConvertStringToObject);
              })
      .Params({"eventName", "properties", "convertStringToObject"})
      .Method("FirstTrack", SpecialEvent(&TGAHelper::FirstTrack, "FirstTrack"))
      .Params({"eventName", "properties", "firstCheckID"})
      .Method("UpdatableTrack", SpecialEvent(&TGAHelper::UpdatableTrack, "UpdatableTrack"))
      .Params({"eventName", "properties", "eventID"})
      .Method("OverWritableTrack", SpecialEvent(&TGAHelper::OverWritableTrack, "OverWritableTrack"))
      .Params({"eventName", "properties", "eventID"})
      .Method("SetTimePot", [](TGAHelper& self, Name eventName) { self.SetTimePot(eventName.value_or("")); })
      .Params({"eventName"})
      // ---- identity, account and time ----
      .Property("DistinctID", &TGAHelper::DistinctID,
                [](TGAHelper& self, const std::string& distinctID) { self.SetDistinctID(distinctID); })
      .Property("AccountID", &TGAHelper::AccountID,
                [](TGAHelper& self, Name accountID) { self.SetAccountID(std::move(accountID)); })
      .Property(
          "AccountFirstLaunch", [](TGAHelper& self) { return self.AccountFirstLaunch; },
          [](TGAHelper& self, bool value) { self.AccountFirstLaunch = value; })
      .Method("Login", [](TGAHelper& self, Name accountID) { self.Login(accountID.value_or("")); })
      .Params({"accountID"})
      .Method("Logout", &TGAHelper::Logout)
      .Method("CalibrateTime", &TGAHelper::CalibrateTime)
      .Params({"timestamp:ms"})
      .Method("CalibrateTimeWithNtp", &TGAHelper::CalibrateTimeWithNtp)
      .Params({"ntpServer"})
      // ---- static common properties ----
      .Property("StaticCommonEventProperties",
                [](TGAHelper& self) { return LuaJson{ToJson(self.StaticCommonEventProperties())}; })
      .Method("AddStaticCommonEventProperty", NameValue(&TGAHelper::AddStaticCommonEventProperty))
      .Params({"propertyName", "propertyValue"})
      .Method("ModifyStaticCommonEventProperty", NameValue(&TGAHelper::ModifyStaticCommonEventProperty))
      .Params({"propertyName", "propertyValue"})
      .Method("RemoveStaticCommonEventProperty", NameOnly(&TGAHelper::RemoveStaticCommonEventProperty))
      .Params({"propertyName"})
      .Method("RemoveAllStaticCommonEventProperties", &TGAHelper::RemoveAllStaticCommonEventProperties)
      .Method("SetConversionDatasAsStaticCommonEventProperty",
              ConversionDatas(&TGAHelper::SetConversionDatasAsStaticCommonEventProperty))
      .Params({"conversionData"})
      // ---- dynamic common properties ----
      .Property("DynamicCommonEventProperties",
                [](TGAHelper& self) { return LuaJson{ToJson(self.DynamicCommonEventProperties())}; })
      .Method("GetDynamicSuperProperties",
              [](TGAHelper& self) { return LuaJson{ToJson(self.GetDynamicSuperProperties())}; })
      .Method("AddDynamicCommonEventProperty", NameValue(&TGAHelper::AddDynamicCommonEventProperty))
      .Params({"propertyName", "propertyValue"})
      .Method("RemoveDynamicCommonEventProperty", NameOnly(&TGAHelper::RemoveDynamicCommonEventProperty))
      .Params({"propertyName"})
      .Method("RemoveAllDynamicCommonEventProperties", &TGAHelper::RemoveAllDynamicCommonEventProperties)
      .Method("ModifyDynamicCommonEventProperty", NameValue(&TGAHelper::ModifyDynamicCommonEventProperty))
      .Params({"propertyName", "propertyValue"})
      .Method("AddOrModifyDynamicCommonEventProperty", NameValue(&TGAHelper::AddOrModifyDynamicCommonEventProperty))
      .Params({"propertyName", "propertyValue"})
      .Method("RegisterBuiltInDynamicProperty",
              [](TGAHelper& self, Function callBack) { self.RegisterBuiltInDynamicProperty(Callback(callBack)); })
      .Params({"callBack"})
      .Method("RegisterDynamicProperty",
              [](TGAHelper& self, Function callBack) { self.RegisterDynamicProperty(Callback(callBack)); })
      .Params({"callBack"})
      .Method("EnableUpdateDynamicProperty", &TGAHelper::EnableUpdateDynamicProperty)
      .Params({"enable"})
      // ---- user properties ----
      .Property("UserPropertiesSet", [](TGAHelper& self) { return LuaJson{ToJson(self.UserPropertiesSet())}; })
      .Method("InstallUserPropertySet", NameValue(&TGAHelper::InstallUserPropertySet))
      .Params({"propertyName", "propertyValue"})
      .Method("ModifyUserPropertySet", NameValue(&TGAHelper::ModifyUserPropertySet))
      .Params({"propertyName", "propertyValue"})
      .Method("AddOrModifyUserPropertySet", NameValue(&TGAHelper::AddOrModifyUserPropertySet))
      .Params({"propertyName", "propertyValue"})
      .Method("UninstallUserPropertySet", NameOnly(&TGAHelper::UninstallUserPropertySet))
      .Params({"propertyName"})
      .Method("UninstallUserPropertiesSet",
              [](TGAHelper& self, Table propertyNameList) {
                // The list must be a local here, because the next call gets a pointer into it.
                auto names = NamesArg(propertyNameList, "UninstallUserPropertiesSet");
                self.UninstallUserPropertiesSet(names ? &*names : nullptr);
              })
      .Params({"propertyNameList"})
      .Method("UninstallAllUserPropertiesSet", &TGAHelper::UninstallAllUserPropertiesSet)
      .Method("GenerateAllUserPropertiesSet", &TGAHelper::GenerateAllUserPropertiesSet)
      .Property("UserPropertiesAdd", [](TGAHelper& self) { return LuaJson{ToJson(self.UserPropertiesAdd())}; })
      .Method("UserPropertyAdd", NameValue(&TGAHelper::UserPropertyAdd))
      .Params({"propertyName", "propertyValue"})
      .Method("UserPropertyAppend",
              [](TGAHelper& self, Name propertyName, Table propertyValue) {
                // The general converter decides what counts as a list. {"a", "b"} and the empty
                // table are lists; {x = 1} becomes a dictionary, and a list with an element that
                // cannot be converted becomes TgaValue::Other as a whole.
                TgaValue list = TgaValueFromLua(propertyValue);
                // The list sits behind a shared_ptr inside the variant, and `elements` points into
                // `list`, so `list` must not be changed or destroyed before the call below.
                const auto* elements = std::get_if<std::shared_ptr<TgaValue::List>>(&list.value());
                // Nil, dictionaries and failed conversions all end here, before the stored list is
                // touched or anything is sent.
                if (!elements)
                  throw std::invalid_argument(
                      "bad argument #2 to 'Kestrin.Runtime.TGAHelper:UserPropertyAppend' (a list expected)");
                // The first star follows the get_if pointer and the second the shared_ptr. The
                // parameter is taken by value, so the bridge gets its own list.
                self.UserPropertyAppend(propertyName.value_or(""), **elements);
              })
      .Params({"propertyName", "propertyValue"})
      .Method("DeleteUser", &TGAHelper::DeleteUser)
      .Method("ClearAllProperties", &TGAHelper::ClearAllProperties)
      .Property("UserPropertiesSetOnce", [](TGAHelper& self) { return LuaJson{ToJson(self.UserPropertiesSetOnce())}; })
      .Method("InstallUserPropertySetOnce", NameValue(&TGAHelper::InstallUserPropertySetOnce))
      .Params({"propertyName", "propertyValue"})
      .Method("GenerateAllUserPropertiesSetOnce", &TGAHelper::GenerateAllUserPropertiesSetOnce)
      .Method("SetConversionDatasAsUserPropertiesSetOnce",
              ConversionDatas(&TGAHelper::SetConversionDatasAsUserPropertiesSetOnce))
      .Params({"conversionData"})
      // ---- helpers and the debug dump ----
      .StaticMethod("IsList", [](Value obj) { return TGAHelper::IsList(TgaValueFromLua(obj)); })
      .Params({"obj"})
      .Method("PrintEventParam",
              [](TGAHelper& self, Table dataDic) {
                // The record is the only argument, hence position 1.
                std::optional<TgaProperties> record = PropertiesArg(dataDic, "PrintEventParam", 1);
                // PrintEventParam takes a reference and cannot be given null, so nil is printed as
                // an empty record. The temporary lives until the call returns.
                self.PrintEventParam(record ? *record : TgaProperties());
              })
      .Params({"dataDic"});
}

}  // namespace kestrin::runtime
