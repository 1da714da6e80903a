#include "runtime/sdk/firebase/firebase_helper.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& FirebaseHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FirebaseHelper>("Kestrin.Runtime.FirebaseHelper");
  return type;
}

void FirebaseHelper::Init() {}

void FirebaseHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<FirebaseHelper>(lua, "Kestrin.Runtime.FirebaseHelper")
      .Base<KestrinComponent>()
      .Method("Init", &FirebaseHelper::Init)
      .Property("TestFirebaseCrashlytics", &FirebaseHelper::TestFirebaseCrashlytics,
                &FirebaseHelper::SetTestFirebaseCrashlytics);
}

}  // namespace kestrin::runtime
