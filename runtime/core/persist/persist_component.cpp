/*
 * Forwards stored-item calls to one of two stores: a method wraps its arguments in a pair of
 * lambdas, and Route runs at most one of them. OnCreate must run first, since until then both
 * store pointers are null and Route falls back to the neutral value. Nothing here catches
 * exceptions, so those thrown by a store reach the caller. BindLua repeats the public interface
 * for scripts, so a method added or changed here needs its binding changed too.
 */
#include "runtime/core/persist/persist_component.h"

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"
#include "runtime/core/persist/results_table.h"

namespace kestrin::runtime {
namespace {

using Names = std::vector<std::string>;
using OptText = std::optional<std::string>;
using Fragments = FileFragmentManager;
using Prefs = PlayerPrefsManager;

// Being [[noreturn]], it can stand as the whole body of a lambda that is declared to return a
// value.
[[noreturn]] void NotImplemented() { throw std::logic_error("not implemented"); }

}  // namespace

// The static local is built on the first call and lives until the program ends, so the returned
// reference can be kept. The name is the same string that BindLua gives the Lua class, so keep the
// two equal.
const engine::TypeInfo& PersistComponent::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<PersistComponent>("Kestrin.Runtime.PersistComponent");
  return type;
}

// Both stores exist before either is loaded, so Route can reach both as soon as loading starts. A
// failed fragment load is only logged: the component carries on with the fragments read before the
// bad file.
void PersistComponent::OnCreate() {
  fileFragmentManager_ = std::make_shared<FileFragmentManager>(isEncrypt_);
  playerPrefsManager_ = std::make_shared<PlayerPrefsManager>(isEncrypt_);
  // The framework starts at level Error: the store's own Warning with the reason is not
  // seen, so this line carries the file and the reason itself.
  if (!fileFragmentManager_->Load()) {
    // A reference into the manager, to be used before another Load changes it. The tests below put
    // empty texts in the log line if no failure was recorded, rather than reading an empty
    // optional.
    const std::optional<FileFragmentManager::LoadFailure>& failure = fileFragmentManager_->loadFailure();
    Log::Error("读取FileFragment数据失败。文件 '{0}'，异常为 '{1}'。", failure ? failure->file : std::string(),
               failure ? failure->reason : std::string());
  }
  // Runs whatever the fragment load returned, so a damaged fragment file does not keep the
  // preferences from being read.
  playerPrefsManager_->Load();
}

// The neutral 0 also covers the time before OnCreate, so the fragment way answers -1 for an
// unknown group only once its store exists.
int PersistComponent::Count(PersistWayType wayType, const std::string& classifyName) const {
  return Route(
      wayType, 0, [&](Fragments& f) { return f.Count(classifyName); }, [&](Prefs& p) { return p.Count(classifyName); });
}

// The fragment store's bool is dropped: a fragment skipped because it was not loaded goes
// unreported here. A caller that needs to know calls Save on the manager itself. A failing write
// still throws.
void PersistComponent::Save(PersistWayType wayType) {
  Route(
      wayType, [](Fragments& f) { f.Save(); }, [](Prefs& p) { p.Save(); });
}

// As above, the bool is dropped, so a fragment name that is not registered passes silently.
void PersistComponent::Save(PersistWayType wayType, const std::string& classifyName) {
  Route(
      wayType, [&](Fragments& f) { f.Save(classifyName); }, [](Prefs& p) { p.Save(); });
}

// Null is the neutral value, and it is also the fragment store's answer for an unknown group. A
// group without items is thus distinct from no group there.
std::optional<Names> PersistComponent::GetAllItemNames(PersistWayType wayType, const std::string& classifyName) const {
  return Route(
      wayType, std::optional<Names>(), [&](Fragments& f) { return f.GetAllItemNames(classifyName); },
      [&](Prefs& p) { return p.GetAllItemNames(classifyName); });
}

// An unknown way leaves `results` untouched, as does an unknown fragment, so a reused vector can
// still hold names from an earlier call. The pointer is handed on unchecked.
void PersistComponent::GetAllItemNames(PersistWayType wayType, const std::string& classifyName, Names* results) const {
  Route(
      wayType, [&](Fragments& f) { f.GetAllItemNames(classifyName, results); },
      [&](Prefs& p) { p.GetAllItemNames(classifyName, results); });
}

bool PersistComponent::HasItem(PersistWayType wayType, const std::string& classifyName,
                               const std::string& itemName) const {
  return Route(
      wayType, false, [&](Fragments& f) { return f.HasItem(classifyName, itemName); },
      [&](Prefs& p) { return p.HasItem(classifyName, itemName); });
}

// Whether the item was there is not reported. When the last item of a fragment goes, its file
// stays on disk until the next save.
void PersistComponent::RemoveItem(PersistWayType wayType, const std::string& classifyName,
                                  const std::string& itemName) {
  Route(
      wayType, [&](Fragments& f) { f.RemoveItem(classifyName, itemName); },
      [&](Prefs& p) { p.RemoveItem(classifyName, itemName); });
}

// Take care with an empty group name: on the fragment way it deletes the whole root folder at
// once, without waiting for Save. A named fragment is only emptied in memory, and its file goes at
// the next save.
void PersistComponent::RemoveAllItems(PersistWayType wayType, const std::string& classifyName) {
  Route(
      wayType, [&](Fragments& f) { f.RemoveAllItems(classifyName); },
      [&](Prefs& p) { p.RemoveAllItems(classifyName); });
}

bool PersistComponent::GetBool(PersistWayType wayType, const std::string& classifyName,
                               const std::string& itemName) const {
  return Route(
      wayType, false, [&](Fragments& f) { return f.GetBool(classifyName, itemName); },
      [&](Prefs& p) { return p.GetBool(classifyName, itemName); });
}

// A stored 0 and a missing fragment both answer 0. Use HasItem, or the form with a default, where
// the difference matters.
int PersistComponent::GetInt(PersistWayType wayType, const std::string& classifyName,
                             const std::string& itemName) const {
  return Route(
      wayType, 0, [&](Fragments& f) { return f.GetInt(classifyName, itemName); },
      [&](Prefs& p) { return p.GetInt(classifyName, itemName); });
}

float PersistComponent::GetFloat(PersistWayType wayType, const std::string& classifyName,
                                 const std::string& itemName) const {
  // Route takes its return type from the neutral value alone, so this must be 0.0f: a plain 0
  // would make it int and cut 0.75 down to 0.
  return Route(
      wayType, 0.0f, [&](Fragments& f) { return f.GetFloat(classifyName, itemName); },
      [&](Prefs& p) { return p.GetFloat(classifyName, itemName); });
}

OptText PersistComponent::GetString(PersistWayType wayType, const std::string& classifyName,
                                    const std::string& itemName) const {
  // OptText() sets Route's return type to the optional, which lets an unknown way answer null
  // rather than an empty text.
  return Route(
      wayType, OptText(), [&](Fragments& f) { return f.GetString(classifyName, itemName); },
      [&](Prefs& p) { return OptText(p.GetString(classifyName, itemName)); });
}

bool PersistComponent::GetBool(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                               bool defaultValue) const {
  return Route(
      wayType, defaultValue, [&](Fragments& f) { return f.GetBool(classifyName, itemName, defaultValue); },
      [&](Prefs& p) { return p.GetBool(classifyName, itemName, defaultValue); });
}

// The default doubles as the neutral value. With a default of 80, an unknown way, a store not yet
// created and a missing fragment all give 80.
int PersistComponent::GetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                             int defaultValue) const {
  return Route(
      wayType, defaultValue, [&](Fragments& f) { return f.GetInt(classifyName, itemName, defaultValue); },
      [&](Prefs& p) { return p.GetInt(classifyName, itemName, defaultValue); });
}

float PersistComponent::GetFloat(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                                 float defaultValue) const {
  return Route(
      wayType, defaultValue, [&](Fragments& f) { return f.GetFloat(classifyName, itemName, defaultValue); },
      [&](Prefs& p) { return p.GetFloat(classifyName, itemName, defaultValue); });
}

OptText PersistComponent::GetString(PersistWayType wayType, const std::string& classifyName,
                                    const std::string& itemName, const OptText& defaultValue) const {
  // The default is itself optional, so a caller may pass null and still tell a missing fragment
  // from a stored text.
  return Route(
      wayType, defaultValue, [&](Fragments& f) { return f.GetString(classifyName, itemName, defaultValue); },
      [&](Prefs& p) { return p.GetString(classifyName, itemName, defaultValue); });
}

// On the fragment way this and the other setters change memory only; the value reaches disk at a
// Save. They also create the fragment when needed, and a name unfit as a file name throws
// KestrinException through Route.
void PersistComponent::SetBool(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                               bool value) {
  Route(
      wayType, [&](Fragments& f) { f.SetBool(classifyName, itemName, value); },
      [&](Prefs& p) { p.SetBool(classifyName, itemName, value); });
}

void PersistComponent::SetInt(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                              int value) {
  Route(
      wayType, [&](Fragments& f) { f.SetInt(classifyName, itemName, value); },
      [&](Prefs& p) { p.SetInt(classifyName, itemName, value); });
}

void PersistComponent::SetFloat(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                                float value) {
  Route(
      wayType, [&](Fragments& f) { f.SetFloat(classifyName, itemName, value); },
      [&](Prefs& p) { p.SetFloat(classifyName, itemName, value); });
}

void PersistComponent::SetString(PersistWayType wayType, const std::string& classifyName, const std::string& itemName,
                                 const std::string& value) {
  Route(
      wayType, [&](Fragments& f) { f.SetString(classifyName, itemName, value); },
      [&](Prefs& p) { p.SetString(classifyName, itemName, value); });
}

// The fragment lambda throws only if Route gets to run it: before OnCreate, or with an unknown
// way, the call does nothing.
void PersistComponent::Backup(PersistWayType wayType, const std::string& classifyName) {
  Route(
      wayType, [](Fragments&) { NotImplemented(); }, [&](Prefs& p) { p.Backup(classifyName); });
}

std::string PersistComponent::GetBackupContent(PersistWayType wayType, const std::string& classifyName) const {
  // The explicit return type is needed: deduced from the body it would be void, which Route cannot
  // return as a std::string.
  return Route(
      wayType, std::string(), [](Fragments&) -> std::string { NotImplemented(); },
      [&](Prefs& p) { return p.GetBackupContent(classifyName); });
}

bool PersistComponent::TryRestoreFromBackup(PersistWayType wayType, const std::string& classifyName) {
  // False covers an unknown way or a store not yet created as well as the preference store's own
  // refusal.
  return Route(
      wayType, false, [](Fragments&) -> bool { NotImplemented(); },
      [&](Prefs& p) { return p.TryRestoreFromBackup(classifyName); });
}

void PersistComponent::ClearBackup(PersistWayType wayType, const std::string& classifyName) {
  Route(
      wayType, [](Fragments&) { NotImplemented(); }, [&](Prefs& p) { p.ClearBackup(classifyName); });
}

void PersistComponent::BindLua(engine::lua::State& lua) {
  using C = PersistComponent;
  using W = PersistWayType;
  using S = const std::string&;
  // A new way needs an entry here, a branch in both Route forms, and a place in the way test of
  // the GetAllItemNames lambda below.
  engine::lua::BindEnum<PersistWayType>(
      lua, "Kestrin.Runtime.PersistWayType",
      {{"FileFragment", PersistWayType::FileFragment}, {"PlayerPrefs", PersistWayType::PlayerPrefs}});
  // Overloaded methods are registered once per signature under the same Lua name, and the
  // static_cast picks which overload the pointer means. Each Params call names the arguments of
  // the Method just before it, so keep the pairs together and in order. The two manager properties
  // return the shared_ptr by value, not a reference into the component.
  engine::lua::Class<C>(lua, "Kestrin.Runtime.PersistComponent")
      .Base<KestrinComponent>()
      .Constant("KEY_ARCHIVE_ENCRYPTED", std::string(KEY_ARCHIVE_ENCRYPTED))
      .Property("IsEncrypt", &C::IsEncrypt)
      .Property("FileFragmentManager", [](C& c) { return c.fileFragmentManager(); })
      .Property("PlayerPrefsManager", [](C& c) { return c.playerPrefsManager(); })
      .Method("Count", &C::Count)
      .Params({"wayType", "classifyName"})
      .Method("Save", static_cast<void (C::*)(W)>(&C::Save))
      .Params({"wayType"})
      .Method("Save", static_cast<void (C::*)(W, S)>(&C::Save))
      .Params({"wayType", "classifyName"})
      .Method("GetAllItemNames", static_cast<std::optional<Names> (C::*)(W, S) const>(&C::GetAllItemNames))
      .Params({"wayType", "classifyName"})
      .Method("GetAllItemNames",
              [](C& c, W wayType, S classifyName, engine::lua::Table results) {
                // nil results are refused by the store itself, as in C++
                if (!results.IsValid()) return c.GetAllItemNames(wayType, classifyName, nullptr);
                // For an unknown way the C++ call would leave `names` empty, and the script's
                // table would then be filled from that empty list. Returning here leaves the table
                // alone, as the C++ form leaves its vector.
                if (wayType != W::FileFragment && wayType != W::PlayerPrefs) return;
                // Count is -1 only for a fragment that does not exist; one with 0 items goes on
                // and fills the table from an empty list. The preference store answers 0 for an
                // unknown group, so the test is limited to fragments.
                if (wayType == W::FileFragment && c.Count(wayType, classifyName) < 0) return;  // left as it is
                Names names;
                // The store can fill only a C++ vector, so the names are gathered there and then
                // moved into the script's own table.
                c.GetAllItemNames(wayType, classifyName, &names);
                FillResultsTable(results, names);
              })
      .Params({"wayType", "classifyName", "results"})
      .Method("HasItem", &C::HasItem)
      .Params({"wayType", "classifyName", "itemName"})
      .Method("RemoveItem", &C::RemoveItem)
      .Params({"wayType", "classifyName", "itemName"})
      .Method("RemoveAllItems", &C::RemoveAllItems)
      .Params({"wayType", "classifyName"})
      .Method("GetBool", static_cast<bool (C::*)(W, S, S) const>(&C::GetBool))
      .Params({"wayType", "classifyName", "itemName"})
      .Method("GetBool", static_cast<bool (C::*)(W, S, S, bool) const>(&C::GetBool))
      .Params({"wayType", "classifyName", "itemName", "defaultValue"})
      .Method("GetInt", static_cast<int (C::*)(W, S, S) const>(&C::GetInt))
      .Params({"wayType", "classifyName", "itemName"})
      .Method("GetInt", static_cast<int (C::*)(W, S, S, int) const>(&C::GetInt))
      .Params({"wayType", "classifyName", "itemName", "defaultValue"})
      .Method("GetFloat", static_cast<float (C::*)(W, S, S) const>(&C::GetFloat))
      .Params({"wayType", "classifyName", "itemName"})
      .Method("GetFloat", static_cast<float (C::*)(W, S, S, float) const>(&C::GetFloat))
      .Params({"wayType", "classifyName", "itemName", "defaultValue"})
      .Method("GetString", static_cast<OptText (C::*)(W, S, S) const>(&C::GetString))
      .Params({"wayType", "classifyName", "itemName"})
      .Method("GetString", static_cast<OptText (C::*)(W, S, S, const OptText&) const>(&C::GetString))
      .Params({"wayType", "classifyName", "itemName", "defaultValue"})
      .Method("SetBool", &C::SetBool)
      .Params({"wayType", "classifyName", "itemName", "value"})
      .Method("SetInt", &C::SetInt)
      .Params({"wayType", "classifyName", "itemName", "value"})
      .Method("SetFloat", &C::SetFloat)
      .Params({"wayType", "classifyName", "itemName", "value"})
      .Method("SetString", &C::SetString)
      .Params({"wayType", "classifyName", "itemName", "value"})
      .Method("Backup", &C::Backup)
      .Params({"wayType", "classifyName"})
      .Method("GetBackupContent", &C::GetBackupContent)
      .Params({"wayType", "classifyName"})
      .Method("TryRestoreFromBackup", &C::TryRestoreFromBackup)
      .Params({"wayType", "classifyName"})
      .Method("ClearBackup", &C::ClearBackup)
      .Params({"wayType", "classifyName"});
}

}  // namespace kestrin::runtime
