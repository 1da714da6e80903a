#pragma once
// The HTTP front of the framework (Root.Network): makes requests over the client library
// or the platform's own stack as `plugin` says, with default time-outs, and sends the
// scripts' bodies through the body codec. At network start-up it connects the
// DNS-over-HTTPS resolver to analytics and resolves the configured hosts ahead of time.
// Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "runtime/core/components/kestrin_component.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_plugin.h"

namespace kestrin::runtime {

class NetworkComponent : public KestrinComponent {
  KESTRIN_OBJECT(NetworkComponent, KestrinComponent)

 public:
  // Installs the resolver's analytics hook (its events reach the analytics bridge on the
  // main thread) and hands the hosts of the configuration's "AndroidHosts" (split at
  // every "|", empty pieces kept) to the resolver; an empty or missing value resolves
  // nothing. Certificates are always verified and the client library keeps no response
  // cache, so there is nothing else to set.
  void Init();
  // Whether the device reports any network reachability.
  bool CheckNetworkActive() const;
  // Both defaults, in seconds, stored as given.
  void SetCommonTimeout(float connectTimeout, float requestTimeout);
  float ConnectTimeout() const { return m_ConnectTimeout; }
  float RequestTimeout() const { return m_RequestTimeout; }

  // A request for `url`. A time-out below 0 takes the default; plugin None takes
  // `plugin`. SystemHttp gets the request time-out rounded up to whole seconds and
  // no connect time-out; anything else is a ClientHttpRequest.
  std::shared_ptr<IHttpRequest> Create(const std::string& url, const std::string& method, float timeout = -1,
                                       float connectTimeout = -1, NetworkPlugin plugin = NetworkPlugin::None);
  // Create, the body through the codec (IsCompress, IsEncrypt), then Send. Without a
  // callback the answer is discarded.
  void Request(const std::string& url, const std::string& bytes, HttpCallback callback = {},
               const std::string& method = "POST", float timeout = -1, float connectTimeout = -1);
  // A POST of `rawData` as it is: no codec, no codec headers.
  void RequestOnPost(const std::string& url, const std::string& rawData, HttpCallback callback, float timeout = -1,
                     float connectTimeout = -1);

  static void BindLua(engine::lua::State& lua);

  // Serialised settings; the boot scene may override them.
  float m_ConnectTimeout = 20;
  float m_RequestTimeout = 60;
  bool IsCompress = true;
  bool IsEncrypt = true;
  NetworkPlugin plugin = NetworkPlugin::ClientHttp;
};

}  // namespace kestrin::runtime
