/*
 * Builds mailto addresses and hands them to the application's OpenURL. SendFeedBackMail gathers
 * the recipient, subject and device details, then goes through SendSystemMail, which puts line
 * breaks before the body, encodes each part and joins them. Encoding happens only in that last
 * step, so callers pass plain text; text encoded beforehand would have its percent signs encoded
 * again.
 */
#include "runtime/sdk/mail/mail_helper.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/components/constants.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/resources/config/config_component.h"

namespace kestrin::runtime {
namespace {

std::string FeedBackMailAddress() {
  // The configuration is optional here: a build without it still sends to the default.
  auto* config = KestrinComponentsGroup::Find<ConfigComponent>();
  if (config && config->HasConfig("FeedBackMailAddress", false)) return config->GetString("FeedBackMailAddress", false);
  return std::string(MailHelper::kDefaultFeedBackMailAddress);
}

// 0 stands both for a missing persist component and for a UID that was never stored, so the mail
// cannot tell the two apart.
int StoredUid() {
  auto* persist = KestrinComponentsGroup::Find<PersistComponent>();
  return persist ? persist->GetInt(PersistWayType::PlayerPrefs, Constants::Persist::Common::ClassifyName,
                                   Constants::Persist::Common::UID, 0)
                 : 0;
}

}  // namespace

std::string MailHelper::EncodeMailtoPart(std::string_view text, std::string_view keep) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (char c : text) {
    // A plain char may be signed; as an unsigned byte, values from 0x80 up stay positive for the
    // comparisons and for the table index below.
    auto byte = static_cast<unsigned char>(c);
    bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') ||
                      byte == '-' || byte == '.' || byte == '_' || byte == '~';
    // keep works for ASCII only, so a multi-byte UTF-8 character is escaped whole.
    if (unreserved || (byte < 0x80 && keep.find(c) != std::string_view::npos)) {
      encoded += c;
    } else {
      encoded += '%';
      // High four bits first, then the low four: a line feed, 0x0A, becomes "%0A", and "é", bytes
      // C3 A9, becomes "%C3%A9".
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return encoded;
}

void MailHelper::SendFeedBackMail(const std::string& customTitle) {
  engine::Application& application = engine::Engine::Current().application();
  const engine::DeviceInfo& device = application.device();
  std::string title = customTitle.empty() ? Txt::FormatWith("[appversion:{0} {1}]Feedback-Contact us",
                                                            application.platformName(), application.version())
                                          : customTitle;
  std::string content;
  content += "----------------------\n";
  content += "We only use the below info to solve your issue. Your privacy is our priority. \n";
  content += "Device Name: " + device.name + "\n";
  content += "UID:" + std::to_string(StoredUid()) + "\n";
  content += "Device info:" + device.model + "\n";
  content += "Device version:" + device.operatingSystem + "\n";
  content += "App version:" + application.version() + "\n";
  content += "Device ID:" + device.uniqueIdentifier + "\n";
  SendSystemMail(FeedBackMailAddress(), title, content);
}

void MailHelper::SendSystemMail(const std::string& mailAddress, const std::string& title,
                                const std::optional<std::string>& content) {
  std::string body = "\r\n\r\n\r\n\r\n" + content.value_or("");
  // "@" is kept in the address alone. A title "A&B" is sent as "A%26B", so the bare "?", "&" and
  // "=" in the result are just the separators written here.
  std::string url = "mailto:" + EncodeMailtoPart(mailAddress, "@") + "?subject=" + EncodeMailtoPart(title) +
                    "&body=" + EncodeMailtoPart(body);
  engine::Engine::Current().application().OpenURL(url);
}

void MailHelper::BindLua(engine::lua::State& lua) {
  engine::lua::Class<MailHelper>(lua, "Kestrin.Runtime.MailHelper")
      .StaticMethod("SendFeedBackMail",
                    [](std::optional<std::string> customTitle) { SendFeedBackMail(customTitle.value_or("")); })
      .Params({"customTitle"})
      .StaticMethod("SendSystemMail", &MailHelper::SendSystemMail)
      .Params({"mailAddress", "title", "content"});
}

}  // namespace kestrin::runtime
