/*
 * Describes the hub's settings and bridge references to the type system, starts the bridges and
 * opens the hub to Lua. The start methods written here share one path: fetch the helper through
 * its getter, log and return when it is null, hand over any hub setting, then call the helper's
 * own Init. Two of them also clear a flag that scripts can read to learn whether that start was
 * reached. No start method here calls another, so the order between bridges is up to the caller.
 */
#include "runtime/sdk/hub/sdk_component.h"

#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"

namespace kestrin::runtime {

// The function-local static is built on the first call and returned by reference afterwards, so
// every caller gets the same descriptor.
const engine::TypeInfo& SDKComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<SDKComponent>("Kestrin.Runtime.SDKComponent", [](engine::TypeBuilder<SDKComponent>& t) {
        // The fields are registered under string names that the compiler does not tie to the
        // members, so a renamed member needs its string considered separately. The three module
        // flags are not listed and start from their in-class value, true.
        t.Field("m_TGADisable", &SDKComponent::m_TGADisable)
            .Field("m_TestFirebaseCrashlytics", &SDKComponent::m_TestFirebaseCrashlytics)
            .Field("m_IsOpenGDPR", &SDKComponent::m_IsOpenGDPR)
            .Field("m_ATTHelper", &SDKComponent::m_ATTHelper)
            .Field("m_AFHelper", &SDKComponent::m_AFHelper)
            .Field("m_TGAHelper", &SDKComponent::m_TGAHelper)
            .Field("m_FirebaseHelper", &SDKComponent::m_FirebaseHelper)
            .Field("m_FBHelper", &SDKComponent::m_FBHelper)
            .Field("m_MAXHelper", &SDKComponent::m_MAXHelper)
            .Field("m_TopOnHelper", &SDKComponent::m_TopOnHelper)
            .Field("m_AppleHelper", &SDKComponent::m_AppleHelper)
            .Field("m_TapJoyHelper", &SDKComponent::m_TapJoyHelper)
            .Field("m_AppReviewHelper", &SDKComponent::m_AppReviewHelper)
            .Field("m_CMPHelper", &SDKComponent::m_CMPHelper)
            .Field("m_TAPHelper", &SDKComponent::m_TAPHelper);
      });
  return type;
}

void SDKComponent::InitTGA() {
  TGAHelper* tga = GetTGAHelper();
  if (!tga) {
    Log::Error("TGA Helper 无效。");
    return;
  }
  // Set ahead of Init so the setting is in place before the bridge starts.
  tga->SetDisable(m_TGADisable);
  tga->Init();
}

void SDKComponent::InitAF() {
  AFHelper* af = GetAFHelper();
  if (!af) {
    Log::Error("AF Helper 无效。");
    return;
  }
  af->Init();
}

void SDKComponent::InitFirebase() {
  FirebaseHelper* firebase = GetFirebaseHelper();
  if (!firebase) {
    Log::Error("Firebase Helper 无效。");
    return;
  }
  firebase->SetTestFirebaseCrashlytics(m_TestFirebaseCrashlytics);
  firebase->Init();
}

void SDKComponent::InitFB() {
  FBHelper* fb = GetFBHelper();
  if (!fb) {
    Log::Error("FB Helper 无效。");
    return;
  }
  fb->Init(nullptr);
}

void SDKComponent::InitMAX() {
  MAXHelper* max = GetMAXHelper();
  if (!max) {
    Log::Error("MAX Helper 无效。");
    return;
  }
  // Placed after the null check, so a missing bridge leaves the flag true. It goes false before
  // Init runs and is not put back if Init raises: false means the start was reached, not that it
  // succeeded.
  MaxSdk_Module_is_null = false;
  max->Init();
}

void SDKComponent::InitApple() {
  AppleHelper* apple = GetAppleHelper();
  if (!apple) {
    Log::Error("Apple Helper 无效。");
    return;
  }
  apple->Init();
}

void SDKComponent::InitTapJoy() {
  TapJoyHelper* tapJoy = GetTapJoyHelper();
  if (!tapJoy) {
    Log::Error("TapJoy Helper 无效。");
    return;
  }
  tapJoy->Init();
}

void SDKComponent::InitCMP() {
  CMPHelper* cmp = GetCMPHelper();
  if (!cmp) {
    Log::Error("CMP Helper 无效。");
    return;
  }
  KestrinCmp_Module_is_null = false;
  cmp->Init();
}

// The helpers and IsOpenGDPR are bound through getters, while the three flags are bound as the
// members themselves. InitATT, InitTopOn and InitTapTap can be called from scripts too, but their
// bodies are empty.
void SDKComponent::BindLua(engine::lua::State& lua) {
  engine::lua::Class<SDKComponent>(lua, "Kestrin.Runtime.SDKComponent")
      .Base<KestrinComponent>()
      .Property("IsOpenGDPR", &SDKComponent::IsOpenGDPR)
      .Property("ATTHelper", &SDKComponent::GetATTHelper)
      .Property("AFHelper", &SDKComponent::GetAFHelper)
      .Property("TGAHelper", &SDKComponent::GetTGAHelper)
      .Property("FirebaseHelper", &SDKComponent::GetFirebaseHelper)
      .Property("FBHelper", &SDKComponent::GetFBHelper)
      .Property("MAXHelper", &SDKComponent::GetMAXHelper)
      .Property("TopOnHelper", &SDKComponent::GetTopOnHelper)
      .Property("AppleHelper", &SDKComponent::GetAppleHelper)
      .Property("TapJoyHelper", &SDKComponent::GetTapJoyHelper)
      .Property("AppReviewHelper", &SDKComponent::GetAppReviewHelper)
      .Property("CMPHelper", &SDKComponent::GetCMPHelper)
      .Property("TAPHelper", &SDKComponent::GetTAPHelper)
      .Method("InitTGA", &SDKComponent::InitTGA)
      .Method("InitATT", &SDKComponent::InitATT)
      .Method("InitAF", &SDKComponent::InitAF)
      .Method("InitFirebase", &SDKComponent::InitFirebase)
      .Method("InitFB", &SDKComponent::InitFB)
      .Method("InitMAX", &SDKComponent::InitMAX)
      .Method("InitTopOn", &SDKComponent::InitTopOn)
      .Method("InitApple", &SDKComponent::InitApple)
      .Method("InitTapJoy", &SDKComponent::InitTapJoy)
      .Method("InitCMP", &SDKComponent::InitCMP)
      .Method("InitTapTap", &SDKComponent::InitTapTap)
      .Field("KestrinCmp_Module_is_null", &SDKComponent::KestrinCmp_Module_is_null)
      .Field("MaxSdk_Module_is_null", &SDKComponent::MaxSdk_Module_is_null)
      .Field("TopOnSdk_Module_is_null", &SDKComponent::TopOnSdk_Module_is_null);
}

}  // namespace kestrin::runtime
