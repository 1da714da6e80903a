#pragma once
// Base of every engine object (scene objects, components, data assets) and the weak
// handle through which everything else refers to one. A destroyed object reads as absent
// through every handle; nothing ever dereferences it.

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/type_info.h"

namespace kestrin::engine {

class Object;
namespace detail {
template <class T>
struct HookFlags;
}

// Shared between an object and all handles to it; cleared when the object is destroyed.
struct LifeToken {
  Object* object;
};

// Thrown when code dereferences a handle whose object is gone.
class DestroyedObjectError : public std::runtime_error {
 public:
  explicit DestroyedObjectError(const std::string& what) : std::runtime_error(what) {}
};

// Declares the run-time type of an engine class. Put it first in the class body; the
// class defines StaticType() in its source file with TypeInfo::Make<Self>(...).
#define KESTRIN_OBJECT(Self, BaseClass)                   \
 public:                                                  \
  using Super = BaseClass;                                \
  template <class>                                        \
  friend struct ::kestrin::engine::detail::HookFlags;     \
  static const ::kestrin::engine::TypeInfo& StaticType(); \
  const ::kestrin::engine::TypeInfo& Type() const override { return StaticType(); }

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  static const TypeInfo& StaticType();
  virtual const TypeInfo& Type() const = 0;

  // Unique for the process, never reused.
  int GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<LifeToken>& Token() const { return token_; }
  // Makes every handle read as absent. The engine calls it just before it deletes the
  // object, so that nothing reaches a half-destroyed object through a handle.
  void MarkDestroyed() { token_->object = nullptr; }
  bool IsDestroyed() const { return token_->object == nullptr; }

 protected:
  Object();

 private:
  int instanceId_;
  std::shared_ptr<LifeToken> token_;
};

// Every live object of the type or a type derived from it that the main thread made, in
// creation order: scene objects, components (inactive ones and those of templates too)
// and assets. Main thread only.
std::vector<Object*> FindObjectsOfTypeAll(const TypeInfo& type);

// A weak handle. Copyable, comparable; Get() is null once the object is destroyed.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) token_ = static_cast<const Object*>(object)->Token();
  }
  template <class U>
  requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

  T* Get() const { return token_ && token_->object ? ptr_ : nullptr; }
  // Throws DestroyedObjectError for a null or destroyed handle.
  T* operator->() const {
    T* p = Get();
    if (!p) throw DestroyedObjectError("The object of type '" + TypeName() + "' has been destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsNull() const { return Get() == nullptr; }
  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

  // Two handles are equal when they name the same live object, or when both read as absent.
  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

 private:
  static std::string TypeName() { return T::StaticType().FullName(); }

  std::shared_ptr<LifeToken> token_;
  T* ptr_ = nullptr;
};

// Casts a handle to a derived type; null when the object is of another type.
template <class To, class From>
Ref<To> RefCast(const Ref<From>& from) {
  return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace kestrin::engine
