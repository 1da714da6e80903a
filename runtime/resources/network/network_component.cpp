#include "runtime/resources/network/network_component.h"

#include <cmath>
#include <limits>

#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/analytics/tga_json.h"
#include "runtime/core/components/dispatcher.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/log/log.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/network/client_http_request.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/reachability.h"
#include "runtime/resources/network/system_http_request.h"

namespace kestrin::runtime {
namespace {

// The resolver raises its events on any thread; the bridge is touched on the main one.
void OnDoHLog(const std::string& name, const TgaProperties& properties) {
  Dispatcher::RunOnMainThread([name, properties] {
    TrackFrameworkEvent(name, properties);
    if (LauncherComponent::DebugMode()) Log::Warning("DoHClient.Track(" + name + ", " + ToJsonText(ToJson(properties)));
  });
}

// Rounded up to whole seconds, so that a time-out under a second stays short (0.5 s is
// 1 s) rather than becoming 0, the "none given" value. A float beyond an int has no int
// form (converting it is undefined): it saturates, and what is no number becomes 0.
int WholeSeconds(float seconds) {
  if (std::isnan(seconds)) return 0;
  if (seconds >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (seconds <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(std::ceil(seconds));
}

std::vector<std::string> SplitHosts(const std::string& text) {
  std::vector<std::string> hosts;
  size_t start = 0;
  for (;;) {
    size_t bar = text.find('|', start);
    hosts.push_back(text.substr(start, bar - start));
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
  return hosts;
}

}  // namespace

namespace {
// The serialised fields that scripts read and write under the same names. The timeouts
// are serialised as m_ConnectTimeout and m_RequestTimeout; scripts read them as
// ConnectTimeout and RequestTimeout and set them with SetCommonTimeout.
constexpr auto kScriptFields = [](auto& fields) {
  fields.Field("IsCompress", &NetworkComponent::IsCompress)
      .Field("IsEncrypt", &NetworkComponent::IsEncrypt)
      .Field("plugin", &NetworkComponent::plugin);
};
}  // namespace

const engine::TypeInfo& NetworkComponent::StaticType() {
  using N = NetworkComponent;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<N>("Kestrin.Runtime.NetworkComponent", [](engine::TypeBuilder<N>& t) {
        t.Field("m_ConnectTimeout", &N::m_ConnectTimeout).Field("m_RequestTimeout", &N::m_RequestTimeout);
        kScriptFields(t);
      });
  return type;
}

void NetworkComponent::Init() {
  std::shared_ptr<HostResolver> resolver = HostResolver::Instance();
  resolver->SetLogEvent(OnDoHLog);
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  std::string hosts =
      config && config->HasConfig("AndroidHosts", false) ? config->GetString("AndroidHosts", false) : "";
  if (!hosts.empty()) resolver->ResoluteAll(SplitHosts(hosts));
}

bool NetworkComponent::CheckNetworkActive() const { return AnyNetworkReachable(); }

void NetworkComponent::SetCommonTimeout(float connectTimeout, float requestTimeout) {
  m_ConnectTimeout = connectTimeout;
  m_RequestTimeout = requestTimeout;
}

std::shared_ptr<IHttpRequest> NetworkComponent::Create(const std::string& url, const std::string& method, float timeout,
                                                       float connectTimeout, NetworkPlugin requestPlugin) {
  if (timeout < 0) timeout = m_RequestTimeout;
  if (connectTimeout < 0) connectTimeout = m_ConnectTimeout;
  if (requestPlugin == NetworkPlugin::None) requestPlugin = plugin;
  if (requestPlugin == NetworkPlugin::SystemHttp)
    return std::make_shared<SystemHttpRequest>(url, method, WholeSeconds(timeout));
  return std::make_shared<ClientHttpRequest>(url, method, timeout, connectTimeout);
}

void NetworkComponent::Request(const std::string& url, const std::string& bytes, HttpCallback callback,
                               const std::string& method, float timeout, float connectTimeout) {
  std::shared_ptr<IHttpRequest> request = Create(url, method, timeout, connectTimeout, NetworkPlugin::None);
  NetworkHelper::SetRequestData(*request, bytes, IsCompress, IsEncrypt);
  request->Send(std::move(callback));
}

void NetworkComponent::RequestOnPost(const std::string& url, const std::string& rawData, HttpCallback callback,
                                     float timeout, float connectTimeout) {
  std::shared_ptr<IHttpRequest> request = Create(url, "POST", timeout, connectTimeout, NetworkPlugin::None);
  request->SetRequestRawData(rawData);
  request->Send(std::move(callback));
}

void NetworkComponent::BindLua(engine::lua::State& lua) {
  using N = NetworkComponent;
  using S = const std::string&;
  using Opt = std::optional<float>;
  engine::lua::BindEnum<NetworkPlugin>(lua, "Kestrin.Runtime.NetworkPlugin",
                                       {{"None", NetworkPlugin::None},
                                        {"ClientHttp", NetworkPlugin::ClientHttp},
                                        {"EngineWebRequest", NetworkPlugin::EngineWebRequest},
                                        {"SystemHttp", NetworkPlugin::SystemHttp}});
  engine::lua::Class<N>(lua, "Kestrin.Runtime.NetworkComponent")
      .Base<KestrinComponent>()
      .Method("Init", &N::Init)
      .Method("CheckNetworkActive", &N::CheckNetworkActive)
      .Method("SetCommonTimeout", &N::SetCommonTimeout)
      .Params({"connectTimeout:s", "requestTimeout:s"})
      .Property("ConnectTimeout", &N::ConnectTimeout)
      .Property("RequestTimeout", &N::RequestTimeout)
      .Fields(kScriptFields)
      .Method(
          "Create",
          [](N& self, S url, S method, Opt timeout, Opt connectTimeout, std::optional<NetworkPlugin> requestPlugin) {
            return self.Create(url, method, timeout.value_or(-1), connectTimeout.value_or(-1),
                               requestPlugin.value_or(NetworkPlugin::None));
          })
      .Params({"url", "method", "timeout:s", "connectTimeout:s", "plugin"})
      .Method("Request",
              [](N& self, S url, S bytes, HttpCallback callback, std::optional<std::string> method, Opt timeout,
                 Opt connectTimeout) {
                self.Request(url, bytes, std::move(callback), method.value_or("POST"), timeout.value_or(-1),
                             connectTimeout.value_or(-1));
              })
      .Params({"url", "bytes", "onDone", "method", "timeout:s", "connectTimeout:s"})
      .Method("RequestOnPost",
              [](N& self, S url, S rawData, HttpCallback callback, Opt timeout, Opt connectTimeout) {
                self.RequestOnPost(url, rawData, std::move(callback), timeout.value_or(-1),
                                   connectTimeout.value_or(-1));
              })
      .Params({"url", "rawData", "onDone", "timeout:s", "connectTimeout:s"});
}

}  // namespace kestrin::runtime
