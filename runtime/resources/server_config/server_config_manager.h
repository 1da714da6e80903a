#pragma once
// The global server configuration (Root.Config.ServerConfigManager): at every start the
// client asks one server, with an enciphered query, whether the application must or may
// be updated, whether newer resources exist, which HTTP implementation to use, the base
// addresses of downloads and of the game server, a few product switches and the tester
// white list. The manager performs the request, decodes the enciphered reply and reduces
// it to the read-only results below. Main thread only.
//
// The request settings are a JSON object in the packaged configuration (key by store:
// "AmazonGlobalConfigUrl", "SamsungGlobalConfigUrl", "AptoideGlobalConfigUrl", else
// "AndroidGlobalConfigUrl") with the text members url, app_id, key, app_ver, aesKey, iv
// and timeout. aesKey, iv and key are secrets: nothing here writes them, the query that
// carries them, or the settings text to the log.
//
// The reply's body is bounded by MaxReplySize (1 MiB unless set; the document is a few
// kilobytes): a longer one fails the request as a transport failure would. Server text
// reaches the log at most a kilobyte of it at a time.
//
// The switches are cached in the preference keys "ads_game_enable",
// "ads_game_default_id_enable" and "reviewing_enable" (1 or 0), written only once a
// reply of this run has computed them, and read back when no configuration arrives.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.h"
#include "engine/core/task.h"
#include "engine/lua/fwd.h"
#include "runtime/core/time/tester_whitelist.h"
#include "runtime/resources/server_config/server_config.h"
#include "runtime/resources/server_config/tester_tools.h"

namespace kestrin::runtime {

class ConfigComponent;
class HttpData;

enum class AppUpdateResult : int32_t { NoUpdate = 0, UnforcedUpdate = 1, ForcedUpdate = 2 };

class ServerConfigManager final : public TesterWhitelist, public std::enable_shared_from_this<ServerConfigManager> {
 public:
  using ConfigCallback = std::function<void(std::shared_ptr<const ServerConfig>)>;

  // Reads its settings from `settings`, which owns it.
  explicit ServerConfigManager(ConfigComponent& settings);

  // Starts RequestConfig and completes, on the main thread, once its callback ran: true
  // when a configuration is available (from this request or an earlier one of the run).
  // Before completing it synchronises the cached switches.
  engine::Task<bool> RequestConfigAsync();
  // Sends the request. `callback` receives Config once the reply was handled (null when
  // no configuration was ever decoded), or null when the request could not be built (on
  // the next main-thread pump, with the error logged). Never inside this call.
  void RequestConfig(ConfigCallback callback);
  // Whether the analytics device id is listed in the current Config's white list; false
  // without a Config, list or id.
  bool IsInWhiteList() const;

  // The configuration text last decoded successfully and its record; null before.
  const std::optional<std::string>& Json() const { return json_; }
  const std::shared_ptr<const ServerConfig>& Config() const { return config_; }
  AppUpdateResult GetAppUpdateResult() const { return appUpdateResult_; }
  bool HasResUpdate() const { return hasResUpdate_; }
  int RemoteResVersion() const { return remoteResVersion_; }
  bool AdsGameEnable() const { return adsGameEnable_; }
  bool AdsGameDefaultIdEnable() const { return adsGameDefaultIdEnable_; }
  bool Reviewing() const { return reviewing_; }
  // Server base addresses; null until a reply gives an acceptable one.
  const std::optional<std::string>& HotfixUrl() const { return hotfixUrl_; }
  const std::optional<std::string>& GameServerUrl() const { return gameServerUrl_; }
  bool IsWhitelistDevice() const override { return isWhitelistDevice_; }

  // The local bundle configuration's versions every comparison uses; Root's unless set.
  void SetLocalVersions(std::function<std::string()> appVersion, std::function<int()> resVersion);
  // The longest reply body a request accepts, for requests sent later.
  static constexpr size_t kDefaultMaxReplySize = size_t{1} << 20;
  size_t MaxReplySize() const { return maxReplySize_; }
  void SetMaxReplySize(size_t bytes) { maxReplySize_ = bytes; }
  // The tools a white-listed device gets; DefaultTesterTools unless set.
  void SetTesterTools(std::shared_ptr<TesterTools> tools);
  // What new managers take as their tools; a layer above installs the developer tools
  // here (null: DefaultTesterTools).
  static void SetTesterToolsFactory(std::function<std::shared_ptr<TesterTools>()> factory);

  // The server's texts for the two named HTTP implementations.
  static constexpr const char* kSystemHttpPluginText = "SystemHttp";
  static constexpr const char* kEngineWebRequestPluginText = "EngineWebRequest";

  static void BindLua(engine::lua::State& lua);

 private:
  struct Secrets;

  void OnConfigResponse(const std::shared_ptr<HttpData>& data, const Secrets& secrets, const ConfigCallback& callback);
  void ParseConfigResponse(const std::string& text, const Secrets& secrets);
  void ApplyConfig();
  bool IsValidUrl(const std::optional<std::string>& text) const;
  void ApplyNetworkPlugin();
  void ApplyVersionConfig();
  void ApplyVersionData(const ServerVersionData& entry);
  void ApplyWhiteList();
  void SyncCachedFlags(bool ok);

  engine::Ref<ConfigComponent> settings_;
  std::function<std::string()> appVersion_;
  std::function<int()> resVersion_;
  std::shared_ptr<TesterTools> testerTools_;
  size_t maxReplySize_ = kDefaultMaxReplySize;
  bool testerToolsOn_ = false;
  // Whether a reply of this run computed the switches; only then are they cached.
  bool switchesComputed_ = false;

  std::optional<std::string> json_;
  std::shared_ptr<const ServerConfig> config_;
  AppUpdateResult appUpdateResult_ = AppUpdateResult::NoUpdate;
  bool hasResUpdate_ = false;
  int remoteResVersion_ = 0;
  bool adsGameEnable_ = false;
  bool adsGameDefaultIdEnable_ = false;
  bool reviewing_ = false;
  std::optional<std::string> hotfixUrl_;
  std::optional<std::string> gameServerUrl_;
  bool isWhitelistDevice_ = false;
};

}  // namespace kestrin::runtime
