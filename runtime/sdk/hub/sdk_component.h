#pragma once
// The hub of the outside-SDK bridges. It holds one reference per bridge (all components of
// the root object, set in the boot scene), the start-up options, and one start-up entry
// point per bridge. It does no SDK work itself. Main thread only.

#include "engine/core/object.h"
#include "runtime/core/components/kestrin_component.h"
#include "runtime/sdk/ads/max_helper.h"
#include "runtime/sdk/ads/topon_helper.h"
#include "runtime/sdk/analytics/tga_helper.h"
#include "runtime/sdk/attribution/af_helper.h"
#include "runtime/sdk/consent/att_helper.h"
#include "runtime/sdk/consent/cmp_helper.h"
#include "runtime/sdk/firebase/firebase_helper.h"
#include "runtime/sdk/mail/app_review_helper.h"
#include "runtime/sdk/offerwall/tapjoy_helper.h"
#include "runtime/sdk/signin/apple_helper.h"
#include "runtime/sdk/signin/fb_helper.h"
#include "runtime/sdk/signin/tap_helper.h"

namespace kestrin::runtime {

class SDKComponent : public KestrinComponent {
  KESTRIN_OBJECT(SDKComponent, KestrinComponent)

 public:
  // ---- the bridges: each null when the boot scene left it empty or it was destroyed ----
  ATTHelper* GetATTHelper() const { return m_ATTHelper.Get(); }
  AFHelper* GetAFHelper() const { return m_AFHelper.Get(); }
  TGAHelper* GetTGAHelper() const { return m_TGAHelper.Get(); }
  FirebaseHelper* GetFirebaseHelper() const { return m_FirebaseHelper.Get(); }
  FBHelper* GetFBHelper() const { return m_FBHelper.Get(); }
  MAXHelper* GetMAXHelper() const { return m_MAXHelper.Get(); }
  TopOnHelper* GetTopOnHelper() const { return m_TopOnHelper.Get(); }
  AppleHelper* GetAppleHelper() const { return m_AppleHelper.Get(); }
  TapJoyHelper* GetTapJoyHelper() const { return m_TapJoyHelper.Get(); }
  AppReviewHelper* GetAppReviewHelper() const { return m_AppReviewHelper.Get(); }
  CMPHelper* GetCMPHelper() const { return m_CMPHelper.Get(); }
  TapHelper* GetTAPHelper() const { return m_TAPHelper.Get(); }

  // Master switch of consent handling.
  bool IsOpenGDPR() const { return m_IsOpenGDPR; }

  // ---- start-up entry points ----
  // The launch procedure calls them once, in this order: InitTGA, InitAF, InitFirebase,
  // InitFB, InitMAX, InitTopOn, InitApple, InitTapJoy, InitCMP (see sdk_start.h). Each
  // starts its bridge; a missing bridge writes an Error line naming it ("TGA Helper 无效。"
  // ...) and changes nothing else. A second call starts the bridge again.

  // Sets the analytics bridge's Disable to m_TGADisable, then starts it.
  void InitTGA();
  // Nothing on this platform (the attribution bridge asks for it).
  void InitATT() {}
  void InitAF();
  // Copies m_TestFirebaseCrashlytics into the bridge, then starts it.
  void InitFirebase();
  // Starts the social bridge without a completion callback.
  void InitFB();
  // Clears MaxSdk_Module_is_null, then starts the ad bridge.
  void InitMAX();
  // Nothing: the second ad network is never started.
  void InitTopOn() {}
  void InitApple();
  void InitTapJoy();
  // Clears KestrinCmp_Module_is_null, then starts the consent bridge.
  void InitCMP();
  // Nothing: the store bridge is not started.
  void InitTapTap() {}

  // Which modules were started, for the scripts; true until the entry point clears them.
  bool KestrinCmp_Module_is_null = true;
  bool MaxSdk_Module_is_null = true;
  bool TopOnSdk_Module_is_null = true;  // never cleared

  // ---- editor settings ----
  bool m_TGADisable = false;
  bool m_TestFirebaseCrashlytics = false;
  bool m_IsOpenGDPR = true;
  engine::Ref<ATTHelper> m_ATTHelper;
  engine::Ref<AFHelper> m_AFHelper;
  engine::Ref<TGAHelper> m_TGAHelper;
  engine::Ref<FirebaseHelper> m_FirebaseHelper;
  engine::Ref<FBHelper> m_FBHelper;
  engine::Ref<MAXHelper> m_MAXHelper;
  engine::Ref<TopOnHelper> m_TopOnHelper;
  engine::Ref<AppleHelper> m_AppleHelper;
  engine::Ref<TapJoyHelper> m_TapJoyHelper;
  engine::Ref<AppReviewHelper> m_AppReviewHelper;
  engine::Ref<CMPHelper> m_CMPHelper;
  engine::Ref<TapHelper> m_TAPHelper;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
