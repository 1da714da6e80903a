#include "runtime/resources/network/doh/doh_settings.h"

#include "runtime/resources/config/config_component.h"

namespace kestrin::runtime {

DoHSettings DoHSettings::FromConfig(const ConfigComponent* config, std::string caBundle) {
  DoHSettings settings{{}, std::move(caBundle)};
  std::string text = config && config->HasConfig("DoHEndPoints", false) ? config->GetString("DoHEndPoints", false) : "";
  for (size_t start = 0; start <= text.size();) {
    size_t bar = std::min(text.find('|', start), text.size());
    if (bar > start) settings.endPoints.push_back(text.substr(start, bar - start));
    start = bar + 1;
  }
  if (settings.endPoints.empty())
    settings.endPoints = {"https://1.1.1.1/dns-query", "https://1.0.0.1/dns-query",
                          "https://cloudflare-dns.com/dns-query"};
  return settings;
}

}  // namespace kestrin::runtime
