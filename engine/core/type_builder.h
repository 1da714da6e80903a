#pragma once
// How serialised fields are declared, read from JSON data and copied by Instantiate.
//
//   const TypeInfo& LauncherComponent::StaticType() {
//     static const TypeInfo type = TypeInfo::Make<LauncherComponent>(
//         "Kestrin.Runtime.LauncherComponent",
//         [](TypeBuilder<LauncherComponent>& t) { t.Field("m_FrameRate", &LauncherComponent::m_FrameRate); });
//     return type;
//   }
//
// A field's JSON form: bool, number, string; enums as integers; vectors as arrays of
// numbers; lists as arrays; records (structs with DescribeRecord) as objects; object
// references as null, {"ref": "id"} (an id declared in the same file) or
// {"resource": "Path/Name"} (a built-in resource).

#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/type_info.h"

namespace kestrin::engine {

// A data file that cannot be used; the message names the file, the place and the reason.
class DataError : public std::runtime_error {
 public:
  explicit DataError(const std::string& what) : std::runtime_error(what) {}
};

class ReadContext {
 public:
  explicit ReadContext(std::string source) : source_(std::move(source)) {}

  // The place of the value being read, as "objects[2].components[0].m_FrameRate".
  class Scope {
   public:
    Scope(ReadContext& context, std::string segment) : context_(context) {
      context_.places_.push_back(std::move(segment));
    }
    ~Scope() { context_.places_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& context_;
  };

  std::string Place() const;
  // The place with only its first `first` and last `last` segments ("objects", "[2]" and
  // "components" are three), the ones between shown as " ... ", when it has more.
  std::string AbridgedPlace(size_t first, size_t last) const;
  const std::string& Source() const { return source_; }
  // Throws DataError "source: place: reason".
  [[noreturn]] void Fail(std::string_view reason) const;
  [[noreturn]] static void FailAt(const std::string& source, const std::string& place,
                                  std::string_view reason);

  // Object references are resolved after the whole tree exists.
  void Defer(std::function<void()> fixup) { deferred_.push_back(std::move(fixup)); }
  void RunDeferred();
  void Declare(const std::string& id, Object* object);
  // Null for an undeclared id, or one whose object is gone.
  Object* Find(std::string_view id) const;

  // Loads a built-in resource of the given type; null when it does not exist.
  std::function<Object*(std::string_view path, const TypeInfo& type)> resources;

 private:
  std::string source_;
  std::vector<std::string> places_;
  std::vector<std::function<void()>> deferred_;
  // Weak: an object's transform can be replaced (by a RectTransform) after its id was
  // declared, and a fixup must then find nothing rather than freed memory.
  std::unordered_map<std::string, Ref<Object>> ids_;
};

class CloneContext {
 public:
  void Add(const Object* source, Object* copy) { map_[source] = copy; }
  // The copy of an object inside the cloned tree; any other object maps to itself.
  Object* Map(const Object* source) const {
    auto it = map_.find(source);
    return it == map_.end() ? const_cast<Object*>(source) : it->second;
  }

 private:
  std::unordered_map<const Object*, Object*> map_;
};

template <class V>
struct FieldCodec;

// Resolves a reference that names a scene object where a component of `type` is
// wanted: the object's first component of that type. Defined with GameObject.
Object* ResolveReference(Object* target, const TypeInfo& type);

// The list of serialised members of an owner type (a component class or a record).
template <class Owner>
class MemberList {
 public:
  struct Member {
    std::string name;
    std::string (*typeName)();
    std::function<void(Owner&, const nlohmann::json&, ReadContext&)> read;
    std::function<void(const Owner&, Owner&, CloneContext&)> copy;
  };

  template <class V>
  MemberList& Field(std::string name, V Owner::*member) {
    members_.push_back(Member{
        std::move(name), &FieldCodec<V>::Name,
        [member](Owner& owner, const nlohmann::json& json, ReadContext& context) {
          FieldCodec<V>::Read(owner.*member, json, context);
        },
        [member](const Owner& source, Owner& copy, CloneContext& context) {
          FieldCodec<V>::Copy(source.*member, copy.*member, context);
        }});
    return *this;
  }
  const std::vector<Member>& Members() const { return members_; }

 private:
  std::vector<Member> members_;
};

template <class T>
using TypeBuilder = MemberList<T>;

// ---- codecs -----------------------------------------------------------------------

template <>
struct FieldCodec<bool> {
  static std::string Name() { return "bool"; }
  static void Read(bool& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_boolean()) context.Fail("expected a boolean");
    value = json.get<bool>();
  }
  static void Copy(const bool& source, bool& copy, CloneContext&) { copy = source; }
};

template <class V>
  requires(std::integral<V> && !std::same_as<V, bool>)
struct FieldCodec<V> {
  static std::string Name() { return "integer"; }
  static void Read(V& value, const nlohmann::json& json, ReadContext& context) {
    if (json.is_number_unsigned()) {
      auto raw = json.get<uint64_t>();
      if (raw > static_cast<uint64_t>(std::numeric_limits<V>::max())) context.Fail("integer out of range");
      value = static_cast<V>(raw);
    } else if (json.is_number_integer()) {
      auto raw = json.get<int64_t>();
      if (raw < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
          (raw > 0 && static_cast<uint64_t>(raw) > static_cast<uint64_t>(std::numeric_limits<V>::max())))
        context.Fail("integer out of range");
      value = static_cast<V>(raw);
    } else {
      context.Fail("expected an integer");
    }
  }
  static void Copy(const V& source, V& copy, CloneContext&) { copy = source; }
};

template <class V>
  requires std::is_enum_v<V>
struct FieldCodec<V> {
  using Underlying = std::underlying_type_t<V>;
  static std::string Name() { return "enum"; }
  static void Read(V& value, const nlohmann::json& json, ReadContext& context) {
    Underlying raw{};
    FieldCodec<Underlying>::Read(raw, json, context);
    value = static_cast<V>(raw);
  }
  static void Copy(const V& source, V& copy, CloneContext&) { copy = source; }
};

// A JSON number as V. A finite number beyond V's range is refused: converting it would
// be undefined.
template <class V>
  requires std::floating_point<V>
V NumberAs(const nlohmann::json& json, const ReadContext& context) {
  if (!json.is_number()) context.Fail("expected a number");
  double number = json.get<double>();
  if constexpr (sizeof(V) < sizeof(double)) {
    if (std::isfinite(number) && std::fabs(number) > static_cast<double>(std::numeric_limits<V>::max()))
      context.Fail("number out of range");
  }
  return static_cast<V>(number);
}

template <class V>
  requires std::floating_point<V>
struct FieldCodec<V> {
  static std::string Name() { return "number"; }
  static void Read(V& value, const nlohmann::json& json, ReadContext& context) { value = NumberAs<V>(json, context); }
  static void Copy(const V& source, V& copy, CloneContext&) { copy = source; }
};

template <>
struct FieldCodec<std::string> {
  static std::string Name() { return "string"; }
  static void Read(std::string& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_string()) context.Fail("expected a string");
    value = json.get<std::string>();
  }
  static void Copy(const std::string& source, std::string& copy, CloneContext&) { copy = source; }
};

// Fixed-size float tuples: Vec2, Vec3, Vec4, Quat, Color, Rect as arrays of numbers.
template <class V, size_t N>
struct FloatTupleCodec {
  static void Read(V& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_array() || json.size() != N)
      context.Fail("expected an array of " + std::to_string(N) + " numbers");
    float* parts = reinterpret_cast<float*>(&value);
    for (size_t i = 0; i < N; ++i) {
      if (!json[i].is_number()) context.Fail("expected an array of numbers");
      parts[i] = NumberAs<float>(json[i], context);
    }
  }
  static void Copy(const V& source, V& copy, CloneContext&) { copy = source; }
};
template <> struct FieldCodec<Vec2> : FloatTupleCodec<Vec2, 2> { static std::string Name() { return "Vec2"; } };
template <> struct FieldCodec<Vec3> : FloatTupleCodec<Vec3, 3> { static std::string Name() { return "Vec3"; } };
template <> struct FieldCodec<Vec4> : FloatTupleCodec<Vec4, 4> { static std::string Name() { return "Vec4"; } };
template <> struct FieldCodec<Quat> : FloatTupleCodec<Quat, 4> { static std::string Name() { return "Quat"; } };
template <> struct FieldCodec<Color> : FloatTupleCodec<Color, 4> { static std::string Name() { return "Color"; } };
template <> struct FieldCodec<Rect> : FloatTupleCodec<Rect, 4> { static std::string Name() { return "Rect"; } };

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string Name() { return "list of " + FieldCodec<V>::Name(); }
  static void Read(std::vector<V>& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_array()) context.Fail("expected an array");
    value.clear();
    value.resize(json.size());  // sized once: deferred reference fixups keep their addresses
    for (size_t i = 0; i < json.size(); ++i) {
      ReadContext::Scope scope(context, "[" + std::to_string(i) + "]");
      FieldCodec<V>::Read(value[i], json[i], context);
    }
  }
  static void Copy(const std::vector<V>& source, std::vector<V>& copy, CloneContext& context) {
    copy.clear();
    copy.resize(source.size());
    for (size_t i = 0; i < source.size(); ++i) FieldCodec<V>::Copy(source[i], copy[i], context);
  }
};

// Records: plain structs that list their members in a static DescribeRecord(MemberList<R>&).
template <class R>
  requires requires(MemberList<R>& list) { R::DescribeRecord(list); }
struct FieldCodec<R> {
  static const MemberList<R>& List() {
    static const MemberList<R> list = [] {
      MemberList<R> l;
      R::DescribeRecord(l);
      return l;
    }();
    return list;
  }
  static std::string Name() { return "record"; }
  static void Read(R& value, const nlohmann::json& json, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    for (auto& [key, item] : json.items()) {
      const typename MemberList<R>::Member* member = nullptr;
      for (const auto& m : List().Members())
        if (m.name == key) member = &m;
      ReadContext::Scope scope(context, "." + key);
      if (!member) context.Fail("unknown field");
      member->read(value, item, context);
    }
  }
  static void Copy(const R& source, R& copy, CloneContext& context) {
    for (const auto& member : List().Members()) member.copy(source, copy, context);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static std::string Name() { return "Ref<" + T::StaticType().FullName() + ">"; }
  static void Read(Ref<T>& value, const nlohmann::json& json, ReadContext& context) {
    value.Reset();
    if (json.is_null()) return;
    if (!json.is_object() || json.size() != 1 || !(json.contains("ref") || json.contains("resource")) ||
        !json.begin()->is_string())
      context.Fail(R"(expected null, {"ref": "id"} or {"resource": "path"})");
    std::string key = json.begin()->get<std::string>();
    if (json.contains("resource")) {
      Object* resource = context.resources ? context.resources(key, T::StaticType()) : nullptr;
      if (!resource) context.Fail("no built-in resource '" + key + "' of type " + T::StaticType().FullName());
      value = Ref<T>(static_cast<T*>(resource));
      return;
    }
    std::string source = context.Source(), place = context.Place();
    context.Defer([&value, &context, key, source, place] {
      Object* target = context.Find(key);
      if (!target) ReadContext::FailAt(source, place, "no object with id '" + key + "'");
      Object* resolved = ResolveReference(target, T::StaticType());
      if (!resolved) ReadContext::FailAt(source, place, "'" + key + "' is not a " + T::StaticType().FullName());
      value = Ref<T>(static_cast<T*>(resolved));
    });
  }
  static void Copy(const Ref<T>& source, Ref<T>& copy, CloneContext& context) {
    T* target = source.Get();
    copy = Ref<T>(target ? static_cast<T*>(context.Map(target)) : nullptr);
  }
};

// ---- TypeInfo::Make ----------------------------------------------------------------

namespace detail {
// Which per-frame hooks a type overrides; specialised for behaviours in component.h.
template <class T>
struct HookFlags {
  static constexpr bool update = false;
  static constexpr bool lateUpdate = false;
};
}  // namespace detail

template <class T, class Describe>
TypeInfo TypeInfo::Make(std::string fullName, Describe describe) {
  TypeBuilder<T> builder;
  describe(builder);
  Spec spec;
  spec.fullName = std::move(fullName);
  if constexpr (!std::is_same_v<typename T::Super, void>) spec.base = &T::Super::StaticType();
  if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
    spec.factory = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
  for (const auto& member : builder.Members()) {
    spec.fields.push_back(FieldInfo{
        member.name, member.typeName,
        [read = member.read](Object& object, const nlohmann::json& json, ReadContext& context) {
          read(static_cast<T&>(object), json, context);
        },
        [copy = member.copy](const Object& source, Object& target, CloneContext& context) {
          copy(static_cast<const T&>(source), static_cast<T&>(target), context);
        }});
  }
  spec.hasUpdate = detail::HookFlags<T>::update;
  spec.hasLateUpdate = detail::HookFlags<T>::lateUpdate;
  return TypeInfo(std::move(spec));
}

template <class T>
TypeInfo TypeInfo::Make(std::string fullName) {
  return Make<T>(std::move(fullName), [](TypeBuilder<T>&) {});
}

}  // namespace kestrin::engine
