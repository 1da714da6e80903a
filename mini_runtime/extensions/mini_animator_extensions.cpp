// The animator-parameter helpers of MiniKestrinEngineExtensions.
#include <stdexcept>
#include <string>

#include "engine/anim/animator.h"
#include "engine/lua/lua.h"
#include "mini_runtime/extensions/mini_kestrin_engine_extensions.h"

namespace kestrin::mini {
namespace {

using engine::Animator;
using Type = engine::AnimatorControllerParameterType;

// The value updates below end in these three setters, whichever way they checked the parameter.
// Triggers carry no value and call SetTrigger directly.
void SetBool(Animator& a, int id, bool value) { a.SetBool(id, value); }
void SetFloat(Animator& a, int id, float value) { a.SetFloat(id, value); }
void SetInteger(Animator& a, int id, int value) { a.SetInteger(id, value); }

// Scripts must pass a live animator: a missing one is a clear error, not a crash.
Animator& Live(Animator* animator) {
  // Thrown before the reference is formed, so the helpers behind it can take Animator& and need no
  // null check of their own.
  if (!animator) throw std::invalid_argument("an animator is needed");
  return *animator;
}

}  // namespace

// The lookup goes by hash, and two names can share one, so the name found is compared as well. The
// type must match too: asking for a Bool "Speed" when the animator holds a Float "Speed" gives
// false.
bool MiniKestrinEngineExtensions::_HasParameterOfType(const Animator& animator, const std::string& name, Type type) {
  if (name.empty()) return false;
  const engine::AnimatorControllerParameter* parameter = animator.FindParameter(Animator::StringToHash(name));
  return parameter && parameter->name == name && parameter->type == type;
}

// The hash is returned even when the animator lacks the parameter or holds it with another type;
// only an empty name gives -1. Callers that need to know whether it exists must look in
// parameterList, not at the result.
int MiniKestrinEngineExtensions::_AddAnimatorParameterIfExists(const Animator& animator,
                                                               const std::string& parameterName, Type type,
                                                               ParameterIds& parameterList) {
  if (parameterName.empty()) return -1;
  int parameter = Animator::StringToHash(parameterName);
  if (_HasParameterOfType(animator, parameterName, type)) parameterList.insert(parameter);
  return parameter;
}

// Needs no test for an empty name, since _HasParameterOfType refuses it. The list is a set, so
// adding a name twice changes nothing.
void MiniKestrinEngineExtensions::_AddAnimatorParameterIfExists(const Animator& animator,
                                                                const std::string& parameterName, Type type,
                                                                ParameterNames& parameterList) {
  if (_HasParameterOfType(animator, parameterName, type)) parameterList.insert(parameterName);
}

// The plain name forms check neither existence nor type; the hash goes straight to the animator.
// Use the IfExists forms when the parameter may be missing.
void MiniKestrinEngineExtensions::_UpdateAnimatorBool(Animator& animator, const std::string& name, bool value) {
  SetBool(animator, Animator::StringToHash(name), value);
}
void MiniKestrinEngineExtensions::_UpdateAnimatorInteger(Animator& animator, const std::string& name, int value) {
  SetInteger(animator, Animator::StringToHash(name), value);
}
// The unnamed flag has no effect: this form does no check whichever value is passed.
void MiniKestrinEngineExtensions::_UpdateAnimatorFloat(Animator& animator, const std::string& name, float value, bool) {
  SetFloat(animator, Animator::StringToHash(name), value);
}

namespace {
// The hash forms: the check refuses a parameter the caller never found.
template <class Set>
bool ById(const MiniKestrinEngineExtensions::ParameterIds& list, int parameter, bool check, Set set) {
  // With `check` false the list is not consulted at all. A true result therefore says that the
  // setter was called, not that the animator has the parameter.
  if (check && !list.contains(parameter)) return false;
  set();
  return true;
}
// The name forms with a set: only what the caller found.
template <class Set>
void ByListedName(const MiniKestrinEngineExtensions::ParameterNames& list, const std::string& name, Set set) {
  // Here the list is binding and there is no flag to skip it. A name outside it is dropped
  // silently, and the hash is computed only for a listed one.
  if (list.contains(name)) set(Animator::StringToHash(name));
}
}  // namespace

// In the hash forms the caller supplies the hash once obtained from _AddAnimatorParameterIfExists,
// so no name is hashed per update. The lambda may capture by reference because ById runs it before
// returning.
bool MiniKestrinEngineExtensions::_UpdateAnimatorBool(Animator& a, int parameter, bool value, const ParameterIds& list,
                                                      bool check) {
  return ById(list, parameter, check, [&] { SetBool(a, parameter, value); });
}
bool MiniKestrinEngineExtensions::_UpdateAnimatorFloat(Animator& a, int parameter, float value,
                                                       const ParameterIds& list, bool check) {
  return ById(list, parameter, check, [&] { SetFloat(a, parameter, value); });
}
bool MiniKestrinEngineExtensions::_UpdateAnimatorInteger(Animator& a, int parameter, int value,
                                                         const ParameterIds& list, bool check) {
  return ById(list, parameter, check, [&] { SetInteger(a, parameter, value); });
}
// Shares the list rule and the result of the value forms; only the setter differs.
bool MiniKestrinEngineExtensions::_UpdateAnimatorTrigger(Animator& a, int parameter, const ParameterIds& list,
                                                         bool check) {
  return ById(list, parameter, check, [&] { a.SetTrigger(parameter); });
}

// The trailing flag is ignored in the name forms: passing false does not get an unlisted name past
// the list, unlike in the hash forms.
void MiniKestrinEngineExtensions::_UpdateAnimatorBool(Animator& a, const std::string& name, bool value,
                                                      const ParameterNames& list, bool) {
  ByListedName(list, name, [&](int id) { SetBool(a, id, value); });
}
void MiniKestrinEngineExtensions::_UpdateAnimatorFloat(Animator& a, const std::string& name, float value,
                                                       const ParameterNames& list, bool) {
  ByListedName(list, name, [&](int id) { SetFloat(a, id, value); });
}
void MiniKestrinEngineExtensions::_UpdateAnimatorInteger(Animator& a, const std::string& name, int value,
                                                         const ParameterNames& list, bool) {
  ByListedName(list, name, [&](int id) { SetInteger(a, id, value); });
}
// There is no result, so a caller cannot tell a fired trigger from a name that was not listed.
void MiniKestrinEngineExtensions::_UpdateAnimatorTrigger(Animator& a, const std::string& name,
                                                         const ParameterNames& list, bool) {
  ByListedName(list, name, [&](int id) { a.SetTrigger(id); });
}

// The IfExists forms keep no list and ask the animator on each call, hashing the name once for the
// check and again for the setter. That suits occasional updates; for frequent ones a list filled
// beforehand spares the lookup. The flag is ignored.
void MiniKestrinEngineExtensions::_UpdateAnimatorBoolIfExists(Animator& a, const std::string& name, bool value, bool) {
  if (_HasParameterOfType(a, name, Type::Bool)) SetBool(a, Animator::StringToHash(name), value);
}
void MiniKestrinEngineExtensions::_UpdateAnimatorFloatIfExists(Animator& a, const std::string& name, float value,
                                                               bool) {
  if (_HasParameterOfType(a, name, Type::Float)) SetFloat(a, Animator::StringToHash(name), value);
}
// The type asked for must fit the setter: a Float parameter of the same name is left untouched
// here.
void MiniKestrinEngineExtensions::_UpdateAnimatorIntegerIfExists(Animator& a, const std::string& name, int value,
                                                                 bool) {
  if (_HasParameterOfType(a, name, Type::Int)) SetInteger(a, Animator::StringToHash(name), value);
}
void MiniKestrinEngineExtensions::_UpdateAnimatorTriggerIfExists(Animator& a, const std::string& name, bool) {
  if (_HasParameterOfType(a, name, Type::Trigger)) a.SetTrigger(Animator::StringToHash(name));
}

namespace {
using engine::lua::Table;
using engine::lua::Value;
using X = MiniKestrinEngineExtensions;

// Scripts keep a set as a table whose keys are its members.
X::ParameterIds IdsOf(const Table& set) {
  // Only keys count, so an entry whose value is false is still a member. A plain array does not
  // work as a set: {hash} has the key 1, and the result holds 1 instead of the hash. An invalid
  // table gives an empty set, which with the check on refuses every parameter.
  X::ParameterIds ids;
  if (set.IsValid())
    set.ForEach([&](const Value& key, const Value&) {
      // Keys that are not integers are skipped. The cast brings back the int that was widened to
      // lua_Integer when the hash was stored, sign included.
      if (auto id = key.AsInteger()) ids.insert(static_cast<int>(*id));
    });
  return ids;
}
X::ParameterNames NamesOf(const Table& set) {
  X::ParameterNames names;
  if (set.IsValid())
    set.ForEach([&](const Value& key, const Value&) {
      // Hash keys in the same table are passed over, so a table holding both kinds serves either
      // form. The string test comes first because the result of AsString is dereferenced.
      if (key.IsString()) names.insert(*key.AsString());
    });
  return names;
}

// The hash and name-set forms of one value update.
template <class V, class Update>
void BindSetForms(engine::lua::Class<X>& c, const std::string& name, Update update) {
  // Two overloads go under one name and differ in their second parameter, an integer hash or a
  // string. Only the hash form hands a result back to the script. Each call copies the script's
  // table into a C++ set first, so its cost grows with the table, even when the check is off.
  c.StaticMethod(name, [update](Animator* a, int id, V v, Table set,
                                bool check) { return update(Live(a), id, v, IdsOf(set), check); })
      .Params({"animator", "parameter", "value", "parameterList", "performSanityCheck"})
      .StaticMethod(name, [update](Animator* a, const std::string& parameterName, V v, Table set,
                                   bool check) { update(Live(a), parameterName, v, NamesOf(set), check); })
      .Params({"animator", "parameterName", "value", "parameterList", "performSanityCheck"});
}

}  // namespace

// Each binding passes its animator through Live before calling the helper, so a missing one raises
// the same error from any of them.
void MiniKestrinEngineExtensions::BindAnimatorHelpers(engine::lua::Class<MiniKestrinEngineExtensions>& c) {
  using S = const std::string&;
  c.StaticMethod("_HasParameterOfType",
                 [](Animator* a, S name, Type type) { return _HasParameterOfType(Live(a), name, type); })
      .Params({"animator", "name", "type"})
      // The hash form gives the hash back (the platform's out parameter) and adds it to the
      // set table; the name form, under its own name, adds the name.
      .StaticMethod("_AddAnimatorParameterIfExists",
                    [](Animator* a, S name, Type type, Table set) {
                      // The temporary set tells what the returned hash cannot: it is non-empty
                      // only when the parameter exists with that type. Only then is the script's
                      // table changed.
                      ParameterIds ids;
                      int parameter = _AddAnimatorParameterIfExists(Live(a), name, type, ids);
                      // Stored as a key with the value true, the shape IdsOf reads back. Without a
                      // valid table the hash is still returned.
                      if (!ids.empty() && set.IsValid()) set.RawSet(static_cast<lua_Integer>(parameter), true);
                      return parameter;
                    })
      .Params({"animator", "parameterName", "type", "parameterList"})
      .StaticMethod("_AddAnimatorParameterNameIfExists",
                    [](Animator* a, S name, Type type, Table set) {
                      // This form takes the same argument types as the hash form, so the two could
                      // not be told apart as overloads of one name.
                      ParameterNames names;
                      _AddAnimatorParameterIfExists(Live(a), name, type, names);
                      if (!names.empty() && set.IsValid()) set.RawSet(name, true);
                    })
      .Params({"animator", "parameterName", "type", "parameterList"});
  // Each update takes (name, value[, check]), (hash, value, set, check) or (name, value,
  // set, check); `update` names the overload set of one parameter type.
  c.StaticMethod("_UpdateAnimatorBool", [](Animator* a, S name, bool v) {
     _UpdateAnimatorBool(Live(a), name, v);
   }).Params({"animator", "parameterName", "value"});
  // An overloaded function cannot be passed as a template argument by name alone, so a generic
  // lambda wraps it. The type of the second argument then selects the overload: an int the hash
  // form, a string the name form, whose void result may be returned as it is.
  BindSetForms<bool>(c, "_UpdateAnimatorBool", [](auto&&... args) { return _UpdateAnimatorBool(args...); });
  c.StaticMethod("_UpdateAnimatorInteger", [](Animator* a, S name, int v) {
     _UpdateAnimatorInteger(Live(a), name, v);
   }).Params({"animator", "parameterName", "value"});
  BindSetForms<int>(c, "_UpdateAnimatorInteger", [](auto&&... args) { return _UpdateAnimatorInteger(args...); });
  c.StaticMethod("_UpdateAnimatorFloat", [](Animator* a, S name, float v, bool check) {
     // The flag is handed on to match the C++ signature, but the helper ignores it.
     _UpdateAnimatorFloat(Live(a), name, v, check);
   }).Params({"animator", "parameterName", "value", "performSanityCheck"});
  BindSetForms<float>(c, "_UpdateAnimatorFloat", [](auto&&... args) { return _UpdateAnimatorFloat(args...); });
  // Bound by hand because BindSetForms expects a value argument, which a trigger lacks. The
  // integer and string second parameters tell the two forms apart here as well.
  c.StaticMethod("_UpdateAnimatorTrigger",
                 [](Animator* a, int id, Table set, bool check) {
                   return _UpdateAnimatorTrigger(Live(a), id, IdsOf(set), check);
                 })
      .Params({"animator", "parameter", "parameterList", "performSanityCheck"})
      .StaticMethod("_UpdateAnimatorTrigger",
                    [](Animator* a, S name, Table set, bool check) {
                      _UpdateAnimatorTrigger(Live(a), name, NamesOf(set), check);
                    })
      .Params({"animator", "parameterName", "parameterList", "performSanityCheck"});
  // These take no table, since the animator itself is asked each time. The flag is part of the
  // script signature but changes nothing in the four helpers.
  c.StaticMethod("_UpdateAnimatorBoolIfExists",
                 [](Animator* a, S name, bool v, bool check) { _UpdateAnimatorBoolIfExists(Live(a), name, v, check); })
      .Params({"animator", "parameterName", "value", "performSanityCheck"})
      .StaticMethod(
          "_UpdateAnimatorFloatIfExists",
          [](Animator* a, S name, float v, bool check) { _UpdateAnimatorFloatIfExists(Live(a), name, v, check); })
      .Params({"animator", "parameterName", "value", "performSanityCheck"})
      .StaticMethod(
          "_UpdateAnimatorIntegerIfExists",
          [](Animator* a, S name, int v, bool check) { _UpdateAnimatorIntegerIfExists(Live(a), name, v, check); })
      .Params({"animator", "parameterName", "value", "performSanityCheck"})
      .StaticMethod("_UpdateAnimatorTriggerIfExists",
                    [](Animator* a, S name, bool check) { _UpdateAnimatorTriggerIfExists(Live(a), name, check); })
      .Params({"animator", "parameterName", "performSanityCheck"});
}

}  // namespace kestrin::mini
