#pragma once
// The registry of framework components: at most one component per exact type, in order
// of registration. Destroyed components read as absent and are dropped.

#include <string>

#include "engine/core/object.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/core/containers/kestrin_linked_list.h"

namespace kestrin::runtime {

class KestrinComponentsGroup {
 public:
  // Null: Error "Kestrin组件无效。". A second component of the same exact type: Error
  // "Kestrin组件类型'<full name>'已经存在，不可重复注册。"; the first stays.
  static void RegisterComponent(KestrinComponent* component);
  // The first component whose type is exactly `type`. A miss writes Fatal
  // "<short name> 无效。" and answers null.
  static KestrinComponent* GetComponent(const engine::TypeInfo& type);
  // By full or short type name (ordinal). A miss writes Fatal "<typeName> 无效。".
  static KestrinComponent* GetComponent(const std::string& typeName);
  template <class T>
  static T* GetComponent() {
    return static_cast<T*>(GetComponent(T::StaticType()));
  }
  // Like GetComponent, without the Fatal line: for code that may run without the component.
  static KestrinComponent* Find(const engine::TypeInfo& type);
  template <class T>
  static T* Find() {
    return static_cast<T*>(Find(T::StaticType()));
  }
  // By full or short type name, without the Fatal line: for a layer that must not name
  // the component's class.
  static KestrinComponent* Find(const std::string& typeName);
  static void Clear();
  static size_t Count();

  static void BindLua(engine::lua::State& lua);

 private:
  static KestrinLinkedList<engine::Ref<KestrinComponent>>& Components();
};

}  // namespace kestrin::runtime
