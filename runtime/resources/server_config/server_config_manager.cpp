#include "runtime/resources/server_config/server_config_manager.h"

#include <arpa/inet.h>

#include <array>
#include <charconv>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"
#include "engine/io/preference_store.h"
#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/json/json_text.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/resources/network/server_text.h"
#include "runtime/resources/network/url_text.h"

namespace kestrin::runtime {

struct ServerConfigManager::Secrets {
  std::vector<uint8_t> key;
  std::vector<uint8_t> iv;
};

namespace {

constexpr const char* kAdsGameKey = "ads_game_enable";
constexpr const char* kAdsGameDefaultIdKey = "ads_game_default_id_enable";
constexpr const char* kReviewingKey = "reviewing_enable";

// A request-building failure whose text is safe to log: it never quotes the settings.
class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::vector<uint8_t> ToByteVector(std::string_view text) { return {text.begin(), text.end()}; }

std::string SettingsKey() {
  if (LauncherComponent::IsAmazonStore()) return "AmazonGlobalConfigUrl";
  if (LauncherComponent::IsSamsungStore()) return "SamsungGlobalConfigUrl";
  if (LauncherComponent::IsAptoideStore()) return "AptoideGlobalConfigUrl";
  return "AndroidGlobalConfigUrl";
}

struct RequestSettings {
  std::string url, appId, key, appVer, aesKey, iv;
  int timeout = 0;
};

std::string SettingsField(const nlohmann::ordered_json& settings, const char* name) {
  auto it = settings.find(name);
  if (it == settings.end() || it->is_null()) throw SettingsError(std::string("缺少字段 ") + name + "。");
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number()) return it->dump();
  throw SettingsError(std::string("字段 ") + name + " 不是文本。");
}

int ParseTimeout(std::string_view text) {
  size_t start = text.find_first_not_of(" \t");
  size_t end = text.find_last_not_of(" \t");
  if (start == std::string_view::npos) throw SettingsError("字段 timeout 不是整数。");
  text = text.substr(start, end - start + 1);
  if (text.starts_with('+')) text.remove_prefix(1);
  int value = 0;
  auto [stop, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || stop != text.data() + text.size())
    throw SettingsError("字段 timeout 不是整数。");
  return value;
}

RequestSettings ReadSettings(const std::string& text) {
  nlohmann::ordered_json settings;
  try {
    settings = ParseJsonText(text);
  } catch (const std::exception&) {
    throw SettingsError("请求参数不是有效的JSON。");
  }
  if (!settings.is_object()) throw SettingsError("请求参数不是JSON对象。");
  RequestSettings result;
  result.url = SettingsField(settings, "url");
  result.appId = SettingsField(settings, "app_id");
  result.key = SettingsField(settings, "key");
  result.appVer = SettingsField(settings, "app_ver");
  result.aesKey = SettingsField(settings, "aesKey");
  result.iv = SettingsField(settings, "iv");
  result.timeout = ParseTimeout(SettingsField(settings, "timeout"));
  return result;
}

// A dotted version: 2 to 4 non-negative decimal components, the missing ones 0.
std::array<int, 4> ParseVersion(const std::optional<std::string>& text) {
  auto bad = [&] { return std::invalid_argument("版本号无效: " + text.value_or("null")); };
  if (!text) throw bad();
  std::array<int, 4> parts{};
  size_t count = 0, start = 0;
  for (;;) {
    size_t dot = text->find('.', start);
    std::string_view part = std::string_view(*text).substr(start, dot == std::string::npos ? dot : dot - start);
    if (count == 4 || part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) throw bad();
    auto [stop, error] = std::from_chars(part.data(), part.data() + part.size(), parts[count]);
    if (error != std::errc() || stop != part.data() + part.size()) throw bad();
    ++count;
    if (dot == std::string::npos) break;
    start = dot + 1;
  }
  if (count < 2) throw bad();
  return parts;
}

bool IsLoopbackHost(const std::string& host) {
  std::string lower = host;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "localhost") return true;
  unsigned char v4[4];
  if (inet_pton(AF_INET, host.c_str(), v4) == 1) return v4[0] == 127;
  unsigned char v6[16];
  if (inet_pton(AF_INET6, host.c_str(), v6) == 1) {
    static constexpr unsigned char kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    return std::equal(v6, v6 + 16, kLoopback);
  }
  return false;
}

// Absolute https with a host, or http to a loopback host for local development.
bool IsAcceptableBaseUrl(const std::string& text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7F) return false;
  std::optional<HttpUrl> url = SplitHttpUrl(text);
  if (!url) return false;
  unsigned char v6[16];
  bool bracketed = url->host.find(':') != std::string::npos;
  if (bracketed) {
    if (inet_pton(AF_INET6, url->host.c_str(), v6) != 1) return false;
  } else {
    for (char c : url->host)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.' && c != '_' && c != '~') return false;
  }
  return url->scheme == "https" || IsLoopbackHost(url->host);
}

std::string StripWhitespace(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') result += c;
  return result;
}

// The textual form of "code": integers and strings as written, anything else never "0".
std::string CodeText(const nlohmann::ordered_json& reply) {
  auto it = reply.find("code");
  if (it == reply.end() || it->is_null()) return {};
  if (it->is_string()) return it->get<std::string>();
  if (it->is_number_integer() || it->is_number_unsigned()) return it->dump();
  return "not a code";
}

}  // namespace

void DefaultTesterTools::SwitchOn() { Log::SetLogLevel(Log::LogLevel::Info); }

ServerConfigManager::ServerConfigManager(ConfigComponent& settings)
    : settings_(&settings),
      appVersion_([] {
        auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
        return hotfix ? hotfix->AppVersion() : std::string();
      }),
      resVersion_([] {
        auto* hotfix = KestrinComponentsGroup::Find<HotfixComponent>();
        return hotfix ? hotfix->ResVersion() : 0;
      }),
      testerTools_(std::make_shared<DefaultTesterTools>()) {}

void ServerConfigManager::SetLocalVersions(std::function<std::string()> appVersion, std::function<int()> resVersion) {
  appVersion_ = std::move(appVersion);
  resVersion_ = std::move(resVersion);
}

void ServerConfigManager::SetTesterTools(std::shared_ptr<TesterTools> tools) {
  testerTools_ = tools ? std::move(tools) : std::make_shared<DefaultTesterTools>();
}

engine::Task<bool> ServerConfigManager::RequestConfigAsync() {
  engine::Promise<bool> promise;
  RequestConfig([weak = weak_from_this(), promise](std::shared_ptr<const ServerConfig> config) mutable {
    bool ok = config != nullptr;
    if (auto self = weak.lock()) self->SyncCachedFlags(ok);
    promise.SetResult(ok);
  });
  return promise.GetTask();
}

void ServerConfigManager::RequestConfig(ConfigCallback callback) {
  try {
    ConfigComponent* settings = settings_.Get();
    if (!settings) throw SettingsError("Config Component 无效。");
    RequestSettings request = ReadSettings(settings->GetString(SettingsKey(), false));
    auto secrets = std::make_shared<Secrets>(Secrets{ToByteVector(request.aesKey), ToByteVector(request.iv)});
    std::string payload = "app_id=" + request.appId + "&key=" + request.key + "&app_ver=" + request.appVer;
    std::string cipher;
    try {
      cipher = Base64::Encode(CipherHelper::Encrypt(AsBytes(payload), secrets->key, secrets->iv, false));
    } catch (const std::exception&) {
      throw SettingsError("无法加密请求参数（aesKey 或 iv 长度无效）。");
    }
    auto* network = KestrinComponentsGroup::Find<NetworkComponent>();
    if (!network) throw SettingsError("Network Component 无效。");
    std::shared_ptr<IHttpRequest> http = network->Create(request.url + "?en=" + EscapeQueryValue(cipher), "GET",
                                                         static_cast<float>(request.timeout), -1, NetworkPlugin::None);
    http->AddRequestHeader("app_id", request.appId);
    http->SetMaxResponseSize(maxReplySize_);
    http->Send([weak = weak_from_this(), secrets, callback](std::shared_ptr<HttpData> data) {
      if (auto self = weak.lock()) self->OnConfigResponse(data, *secrets, callback);
    });
  } catch (const std::exception& e) {
    // Only texts of our own making: a parser's message could quote the settings.
    bool safe = dynamic_cast<const SettingsError*>(&e) || dynamic_cast<const KestrinException*>(&e);
    Log::Error(std::string("请求全局配置失败：") + (safe ? e.what() : "请求参数无效。"));
    engine::PostToMainThread([callback] {
      if (callback) callback(nullptr);
    });
  }
}

void ServerConfigManager::OnConfigResponse(const std::shared_ptr<HttpData>& data, const Secrets& secrets,
                                           const ConfigCallback& callback) {
  if (data && data->IsSuccess) ParseConfigResponse(data->DataAsText(), secrets);
  if (callback) callback(config_);
}

void ServerConfigManager::ParseConfigResponse(const std::string& text, const Secrets& secrets) {
  try {
    std::vector<uint8_t> cipher = Base64::Decode(StripWhitespace(text));
    std::string plain = Converter::GetString(CipherHelper::Decrypt(cipher, secrets.key, secrets.iv, false));
    if (LauncherComponent::DebugMode()) engine::EngineLog::Warning("global config : " + ServerTextForLog(plain));
    nlohmann::ordered_json reply = ParseJsonText(plain);
    // Text that is JSON but no envelope is as undecodable as text that is no JSON.
    if (!reply.is_object()) throw std::runtime_error("全局配置不是JSON对象。");
    if (CodeText(reply) != "0") {
      engine::EngineLog::Warning("获取应用全局配置失败:" + ServerTextForLog(plain));
      return;
    }
    const nlohmann::ordered_json& value = reply.at("data").at("value");
    if (!value.is_string()) throw std::runtime_error("全局配置的 value 不是字符串。");
    std::string document = value.get<std::string>();
    auto parsed = std::make_shared<const ServerConfig>(ServerConfig::Parse(document));
    json_ = std::move(document);
    config_ = std::move(parsed);
    ApplyConfig();
  } catch (const std::exception& e) {
    // A parser's message may quote the document.
    engine::EngineLog::Error("解析全局配置失败: " + ServerTextForLog(e.what()));
  }
}

void ServerConfigManager::ApplyConfig() {
  if (IsValidUrl(config_->hotfixUrl)) hotfixUrl_ = config_->hotfixUrl;
  if (IsValidUrl(config_->gameServerUrl)) gameServerUrl_ = config_->gameServerUrl;
  ApplyNetworkPlugin();
  ApplyVersionConfig();
  ApplyWhiteList();
}

bool ServerConfigManager::IsValidUrl(const std::optional<std::string>& text) const {
  if (!text || text->empty()) return false;
  if (IsAcceptableBaseUrl(*text)) return true;
  engine::EngineLog::Error("配置的URL格式错误!! " + ServerTextForLog(*text));
  return false;
}

void ServerConfigManager::ApplyNetworkPlugin() {
  try {
    if (!config_->networkPlugin || config_->networkPlugin->empty()) return;
    const std::string& text = *config_->networkPlugin;
    NetworkPlugin chosen = text == kSystemHttpPluginText         ? NetworkPlugin::SystemHttp
                           : text == kEngineWebRequestPluginText ? NetworkPlugin::EngineWebRequest
                                                                 : NetworkPlugin::ClientHttp;
    auto* network = KestrinComponentsGroup::Find<NetworkComponent>();
    if (!network) throw std::runtime_error("Network Component 无效。");
    if (chosen == network->plugin) return;
    network->plugin = chosen;
    TrackFrameworkEvent("NetPlugin", {{"plugin", text}});
  } catch (const std::exception& e) {
    engine::EngineLog::Error(ServerTextForLog(e.what()));
  }
}

void ServerConfigManager::ApplyVersionConfig() {
  if (!config_->versionConfig) throw std::runtime_error("全局配置缺少 versionConfig。");
  const ServerVersionConfig& versionConfig = *config_->versionConfig;
  std::string local = appVersion_();
  if (ParseVersion(local) < ParseVersion(versionConfig.lowestVersion)) {
    appUpdateResult_ = AppUpdateResult::ForcedUpdate;
    return;
  }
  if (!versionConfig.versions) {
    Log::Error("远端版本列表不存在!!!");
    return;
  }
  bool entryAdsGame = adsGameEnable_, entryDefaultId = adsGameDefaultIdEnable_, entryReviewing = reviewing_;
  for (const ServerVersionData& entry : *versionConfig.versions) {
    if (entry.appVersion != local) continue;
    ApplyVersionData(entry);
    entryAdsGame = entry.adsGame == 1;
    entryDefaultId = entry.useAdsGameDefaultId == 1;
    entryReviewing = entry.reviewing == 1;
    break;
  }
  adsGameEnable_ = config_->adsGame == 1 && entryAdsGame;
  adsGameDefaultIdEnable_ = config_->useAdsGameDefaultId == 1 && entryDefaultId;
  reviewing_ = entryReviewing;
  switchesComputed_ = true;
}

void ServerConfigManager::ApplyVersionData(const ServerVersionData& entry) {
  int localRes = resVersion_();
  switch (entry.appUpdate) {
    case 2:
      appUpdateResult_ = AppUpdateResult::ForcedUpdate;
      remoteResVersion_ = entry.resVersion;
      hasResUpdate_ = false;
      break;
    case 1:
      appUpdateResult_ = AppUpdateResult::UnforcedUpdate;
      remoteResVersion_ = entry.resVersion;
      hasResUpdate_ = localRes < entry.resVersion;
      break;
    case 0:
      appUpdateResult_ = AppUpdateResult::NoUpdate;
      remoteResVersion_ = entry.resVersion;
      hasResUpdate_ = localRes < entry.resVersion ||
                      entry.appVersion.value_or("") + "." + std::to_string(entry.resVersion) == "0.0.0.0";
      break;
    default:
      Log::Error("远端版本列表配置错误! " + ServerTextForLog(entry.ToJson()));
      break;
  }
}

void ServerConfigManager::ApplyWhiteList() {
  isWhitelistDevice_ = IsInWhiteList();
  if (!isWhitelistDevice_) return;
  if (!testerToolsOn_) {
    testerToolsOn_ = true;
    testerTools_->SwitchOn();
  }
  const WhiteListConfig& whiteList = *config_->whiteList;
  adsGameEnable_ = whiteList.adsGame == 1;
  reviewing_ = whiteList.reviewing == 1;
  adsGameDefaultIdEnable_ = whiteList.useAdsGameDefaultId == 1;
  switchesComputed_ = true;
  if (IsValidUrl(whiteList.hotfixUrl)) hotfixUrl_ = whiteList.hotfixUrl;
  if (IsValidUrl(whiteList.gameServerUrl)) gameServerUrl_ = whiteList.gameServerUrl;
  if (whiteList.appVersion && *whiteList.appVersion == appVersion_()) {
    ServerVersionData entry;
    entry.appVersion = whiteList.appVersion;
    entry.resVersion = whiteList.resVersion;
    entry.appUpdate = whiteList.appUpdate;
    ApplyVersionData(entry);
  }
}

bool ServerConfigManager::IsInWhiteList() const {
  if (!config_ || !config_->whiteList || !config_->whiteList->devices) return false;
  std::string id = FrameworkAnalyticsDeviceId();
  if (id.empty()) return false;
  for (const std::string& device : *config_->whiteList->devices)
    if (device == id) return true;
  return false;
}

void ServerConfigManager::SyncCachedFlags(bool ok) {
  engine::PreferenceStore& preferences = engine::Engine::Current().preferences();
  struct Flag {
    const char* key;
    bool& value;
  };
  Flag flags[] = {
      {kAdsGameKey, adsGameEnable_}, {kAdsGameDefaultIdKey, adsGameDefaultIdEnable_}, {kReviewingKey, reviewing_}};
  for (Flag& flag : flags) {
    if (ok) {
      // Values no reply of this run computed are not worth keeping over the stored ones.
      if (switchesComputed_) preferences.SetInt(flag.key, flag.value ? 1 : 0);
    } else if (preferences.HasKey(flag.key)) {
      flag.value = preferences.GetInt(flag.key, 0) == 1;
    }
  }
}

void ServerConfigManager::BindLua(engine::lua::State& lua) {
  using M = ServerConfigManager;
  engine::lua::BindEnum<AppUpdateResult>(lua, "Kestrin.Runtime.AppUpdateResult",
                                         {{"NoUpdate", AppUpdateResult::NoUpdate},
                                          {"UnforcedUpdate", AppUpdateResult::UnforcedUpdate},
                                          {"ForcedUpdate", AppUpdateResult::ForcedUpdate}});
  engine::lua::Class<M>(lua, "Kestrin.Runtime.ServerConfigManager")
      .Property("Json", [](M& m) { return m.Json(); })
      .Property("Config", [](M& m) { return std::const_pointer_cast<ServerConfig>(m.Config()); })
      .Property("AppUpdateResult", [](M& m) { return m.GetAppUpdateResult(); })
      .Property("HasResUpdate", &M::HasResUpdate)
      .Property("RemoteResVersion", &M::RemoteResVersion)
      .Property("AdsGameEnable", &M::AdsGameEnable)
      .Property("AdsGameDefaultIdEnable", &M::AdsGameDefaultIdEnable)
      .Property("Reviewing", &M::Reviewing)
      .Property("HotfixUrl", [](M& m) { return m.HotfixUrl(); })
      .Property("GameServerUrl", [](M& m) { return m.GameServerUrl(); })
      .Property("IsWhitelistDevice", &M::IsWhitelistDevice)
      .Method("IsInWhiteList", &M::IsInWhiteList)
      // Lua receives a copy of the record; it cannot change the manager's.
      .Method("RequestConfig",
              [](M& m, std::function<void(std::shared_ptr<ServerConfig>)> callback) {
                m.RequestConfig([callback](std::shared_ptr<const ServerConfig> config) {
                  if (callback) callback(config ? std::make_shared<ServerConfig>(*config) : nullptr);
                });
              })
      .Params({"onDone"})
      // Lua cannot await: the result reaches an optional callback instead.
      .Method("RequestConfigAsync",
              [](M& m, std::function<void(bool)> callback) {
                // A coroutine, not a continuation holding its own task: a request that never
                // answers is then reclaimed with the engine's other suspended work.
                [](engine::Task<bool> task, std::function<void(bool)> then) -> engine::Task<> {
                  bool answered = co_await task;
                  if (then) then(answered);
                }(m.RequestConfigAsync(), std::move(callback))
                                                                                   .Detach();
              })
      .Params({"onDone"});
}

}  // namespace kestrin::runtime
