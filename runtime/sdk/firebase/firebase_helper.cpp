/*
 * Connects Firebase to the framework and to Lua. Init starts a dependency check; its answer
 * creates the default app, registers the Listener, raises initSuccess_ and asks for the token.
 * Tokens come from the Listener and from GetTokenAsync, and both ways meet in DeliverTokenToLua,
 * which calls the script once. Messages go from the Listener to the script's click callback as a
 * Lua table. Messaging, topics and analytics do nothing until initSuccess_ is up, while Google
 * sign-in does not depend on it.
 */
#include "runtime/sdk/firebase/firebase_helper.h"

#include "engine/core/log.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/sdk/analytics/tga_lua.h"
#include "runtime/sdk/analytics/tga_value_text.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {
namespace {

using engine::sdk::FirebaseMessage;

}  // namespace

// Hands the messaging events to the main thread.
class FirebaseHelper::Listener : public engine::sdk::FirebaseMessagingListener {
 public:
  explicit Listener(FirebaseHelper& owner) : owner_(owner) {}
  void OnTokenReceived(const std::string& token) override {
    // The token is captured by value, since the step may run after the SDK's reference has ended.
    owner_.OnMainThread([token](FirebaseHelper& self) { self.OnTokenReceived(token); });
  }
  void OnMessageReceived(const FirebaseMessage& message) override {
    owner_.OnMainThread([message](FirebaseHelper& self) { self.OnMessageReceived(message); });
  }

 private:
  // A plain reference is enough: the helper owns this listener, and its destructor unregisters it
  // before the members go.
  FirebaseHelper& owner_;
};

const engine::TypeInfo& FirebaseHelper::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FirebaseHelper>("Kestrin.Runtime.FirebaseHelper");
  return type;
}

FirebaseHelper::FirebaseHelper()
    : sdk_(std::make_shared<engine::sdk::FirebaseSdkStandIn>()), listener_(std::make_unique<Listener>(*this)) {}

// The SDK object is shared and can outlive the bridge. The body runs before listener_ is
// destroyed, so the SDK is not left with a pointer to a dead listener.
FirebaseHelper::~FirebaseHelper() { sdk_->SetMessagingListener(nullptr); }

void FirebaseHelper::OnMainThread(std::function<void(FirebaseHelper&)> step) {
  // The queue holds a Ref, tested when the step runs. Steps get the bridge as their argument and
  // need no `this` of their own.
  engine::Ref<FirebaseHelper> self(this);
  Dispatcher::RunOnMainThread([self, step = std::move(step)] {
    if (self) step(*self);
  });
}

void FirebaseHelper::Init() {
  Log::Info("检查设备系统服务是否满足 Firebase SDK 的要求。");
  sdk_->SetLogLevelError();
  sdk_->CheckAndFixDependenciesAsync([this](engine::sdk::DependencyStatus status) {
    OnMainThread([status](FirebaseHelper& self) { self.OnDependenciesChecked(status); });
  });
}

void FirebaseHelper::OnDependenciesChecked(engine::sdk::DependencyStatus status) {
  if (status != engine::sdk::DependencyStatus::Available) {
    Log::Error(Txt::FormatWith("Could not resolve all Firebase dependencies: {0}", DependencyStatusName(status)));
    Log::Error("初始化 Firebase 失败。");
    return;
  }
  sdk_->CreateDefaultApp();
  sdk_->SetMessagingListener(listener_.get());
  // Must be up before UpdateTokenAsync, which otherwise returns without asking.
  initSuccess_ = true;
  UpdateTokenAsync();
  Log::Info("初始化 Firebase 成功。");
}

void FirebaseHelper::OnTokenReceived(const std::string& token) {
  if (!initSuccess_) return;
  Log::Debug("Firebase 收到新的推送令牌。");
  auto* hub = KestrinComponentsGroup::Find<SDKComponent>();
  if (auto* af = hub ? hub->GetAFHelper() : nullptr) af->RegisterAndroidUninstall(token);
  // Stored before the delivery, because DeliverTokenToLua sends the member and not an argument.
  tokenReceived_ = token;
  DeliverTokenToLua();
}

void FirebaseHelper::DeliverTokenToLua() {
  // Later tokens change only TokenReceived: after "a" and then "b" the script has heard "a", while
  // the property answers "b". A missing Lua component leaves the flag down, so the next token
  // tries again.
  if (tokenDelivered_) return;
  auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
  if (!lua) {
    Log::Fatal("[OnTokenReceived()] Lua Component 无效。");
    return;
  }
  // Set first: a callback that raises still counts as the one delivery.
  tokenDelivered_ = true;
  engine::lua::Function callback = lua->LuaFirebaseMessageTokenReceivedCSEventDelegate;
  if (callback.IsValid()) callback.Call(tokenReceived_);
}

void FirebaseHelper::UpdateTokenAsync() {
  if (!initSuccess_) {
    Log::Info("Firebase 没有初始化成功");
    return;
  }
  sdk_->GetTokenAsync([this](const std::optional<std::string>& token) {
    // A failed request keeps the former token and delivers nothing.
    if (!token) return;
    // This answer is stored and offered to the script but, unlike a token event, not passed to the
    // attribution bridge.
    OnMainThread([token = *token](FirebaseHelper& self) {
      self.tokenReceived_ = token;
      Log::Info("Firebase 获取推送令牌成功。");
      self.DeliverTokenToLua();
    });
  });
}

void FirebaseHelper::OnMessageReceived(const FirebaseMessage& message) {
  if (!initSuccess_) return;
  Log::Debug("Firebase 收到新的消息，来源是：" + message.from.value_or(""));
  auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
  if (!lua) {
    Log::Fatal("[DoOnMessageClickedDatas()] Lua Component 无效。");
    return;
  }
  engine::lua::Function callback = lua->LuaFirebaseMessageClickCSEventDelegate;
  // Without a bound callback the message is dropped, not kept for a later binding.
  if (!callback.IsValid() || !lua->Env()) return;
  engine::lua::Table table = lua->Env()->NewTable();
  // An absent optional leaves its key out of the table. NotificationOpened and Data are set for
  // every message, and Data may be an empty table, so a script can index it without a test.
  if (message.messageId) table.RawSet(std::string("MessageId"), *message.messageId);
  if (message.from) table.RawSet(std::string("From"), *message.from);
  if (message.error) table.RawSet(std::string("Error"), *message.error);
  table.RawSet(std::string("NotificationOpened"), message.notificationOpened);
  engine::lua::Table data = lua->Env()->NewTable();
  for (const auto& [key, value] : message.data) data.RawSet(key, value);
  table.RawSet(std::string("Data"), data);
  callback.Call(table);
}

void FirebaseHelper::Track(const std::string& eventName, const TgaProperties* properties) {
  if (!initSuccess_) return;
  std::vector<engine::sdk::FirebaseParameter> parameters;
  // Null properties still send the event, with no parameters.
  if (properties)
    for (const auto& [key, value] : *properties) {
      if (key.empty() || value.IsNull()) continue;
      // Only a value held as a double stays a number; every other kind goes through TgaValueText.
      if (const auto* number = std::get_if<double>(&value.value()))
        parameters.push_back({key, *number});
      else
        parameters.push_back({key, TgaValueText(value)});
    }
  sdk_->LogEvent(eventName, parameters);
}

void FirebaseHelper::SetAccountID(const std::string& accountID) {
  // An id given too early is not remembered; the caller has to set it again once InitSuccess is
  // true.
  if (!initSuccess_) return;
  sdk_->SetAnalyticsUserId(accountID);
  if (sdk_->IsCrashlyticsCollectionEnabled()) sdk_->SetCrashlyticsUserId(accountID);
}

void FirebaseHelper::SubscribeAsync(const std::string& topic) {
  // The topic is not queued either, so an early request must be repeated.
  if (!initSuccess_) return Log::Info("Firebase 没有初始化成功");
  Log::Info("Firebase 订阅主题:" + topic);
  sdk_->SubscribeAsync(topic);
}

void FirebaseHelper::UnsubscribeAsync(const std::string& topic) {
  if (!initSuccess_) return Log::Info("Firebase 没有初始化成功");
  Log::Info("Firebase 取消订阅主题:" + topic);
  sdk_->UnsubscribeAsync(topic);
}

void FirebaseHelper::SigninWithGoogle(std::function<void(std::shared_ptr<FirebaseAuthResultData>)> callback) {
  // A configuration already present is kept, so the web client id is read from the config only
  // while there is none.
  if (!sdk_->HasGoogleSignInConfiguration()) {
    auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
    sdk_->SetGoogleSignInConfiguration(true, config ? config->GetString("GoogleSigninWebClientId", false) : "");
  }
  sdk_->GoogleSignIn([this, callback = std::move(callback)](const engine::sdk::GoogleSignInResult& result) {
    // The bridge argument is unused, but going through OnMainThread still means that the callback
    // is not called once the bridge is gone.
    OnMainThread([result, callback](FirebaseHelper&) {
      // Starts as a failure: result is false and the ids are empty. The cancelled, error and
      // no-user branches only log, so the callback gets a non-null object in every case and must
      // look at `result`.
      auto data = std::make_shared<FirebaseAuthResultData>();
      if (result.cancelled) {
        engine::EngineLog::Error("signIn.ContinueWith Login cancel");
      } else if (!result.error.empty()) {
        engine::EngineLog::Error("signIn.ContinueWith Login error : " + result.error);
      } else if (!result.user) {
        engine::EngineLog::Error("Google Sign in : result is null");
      } else {
        const auto& user = *result.user;
        engine::EngineLog::Plain("Signin userId:" + user.userId + ", userName:" + user.displayName +
                                 ", givenName:" + user.givenName + ", familyName:" + user.familyName);
        data->result = true;
        data->userId = user.userId;
        data->userName = user.displayName;
      }
      if (callback) callback(data);
    });
  });
}

void FirebaseHelper::SignOut() { sdk_->GoogleSignOut(); }

void FirebaseHelper::Update() {
  // A test asked for before Firebase is ready stays pending until the first Update after
  // initSuccess_ rises.
  if (!initSuccess_ || !testFirebaseCrashlytics_) return;
  // Lowered before the throw, or the exception would come again in every frame.
  testFirebaseCrashlytics_ = false;
  // Unhandled on purpose: the crash reporter is to catch it. The frame loop logs it and
  // the bridge goes on in the next frame.
  throw KestrinException("测试 Firebase 后台的异常捕获，请忽略。");
}

void FirebaseHelper::OnDestroy() {
  // The listener is registered only on success, so there is nothing to remove otherwise. The
  // destructor clears it again in any case.
  if (!initSuccess_) return;
  Log::Info("移除 Firebase SDK 的注册。");
  sdk_->SetMessagingListener(nullptr);
}

void FirebaseAuthResultData::BindLua(engine::lua::State& lua) {
  engine::lua::Class<FirebaseAuthResultData>(lua, "Kestrin.Runtime.FirebaseAuthResultData")
      .Field("result", &FirebaseAuthResultData::result)
      .Field("userId", &FirebaseAuthResultData::userId)
      .Field("userName", &FirebaseAuthResultData::userName);
}

void FirebaseHelper::BindLua(engine::lua::State& lua) {
  using engine::lua::Function;
  // Registered along with the helper because the sign-in callback hands objects of this type to
  // Lua.
  FirebaseAuthResultData::BindLua(lua);
  engine::lua::Class<FirebaseHelper>(lua, "Kestrin.Runtime.FirebaseHelper")
      .Base<KestrinComponent>()
      .Method("Init", &FirebaseHelper::Init)
      .Method("Track",
              [](FirebaseHelper& self, std::string eventName, engine::lua::Table properties) {
                TgaProperties values;
                // Without a table `values` stays empty, and the event goes out with no parameters.
                if (properties.IsValid()) values = TgaPropertiesFromLua(properties);
                self.Track(eventName, &values);
              })
      .Params({"eventName", "properties"})
      .Method("SetAccountID", &FirebaseHelper::SetAccountID)
      .Params({"accountID"})
      .Method("SubscribeAsync", &FirebaseHelper::SubscribeAsync)
      .Params({"topic"})
      .Method("UnsubscribeAsync", &FirebaseHelper::UnsubscribeAsync)
      .Params({"topic"})
      .Method("UpdateTokenAsync", &FirebaseHelper::UpdateTokenAsync)
      .Method("SigninWithGoogle",
              [](FirebaseHelper& self, Function callback) {
                self.SigninWithGoogle([callback](std::shared_ptr<FirebaseAuthResultData> data) {
                  // The C++ wrapper is never empty, so SigninWithGoogle's own test cannot notice a
                  // missing Lua function; it has to be tested here.
                  if (callback.IsValid()) callback.Call(data);
                });
              })
      .Params({"callback"})
      .Method("SignOut", &FirebaseHelper::SignOut)
      .Property("InitSuccess", &FirebaseHelper::InitSuccess)
      .Property("TokenReceived", &FirebaseHelper::TokenReceived)
      .Property("TestFirebaseCrashlytics", &FirebaseHelper::TestFirebaseCrashlytics,
                &FirebaseHelper::SetTestFirebaseCrashlytics);
}

}  // namespace kestrin::runtime
