#pragma once
// The feedback mail: a "mailto:" address with a subject naming the platform and the app
// version and a body of device details, handed to the system's address opener.

#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class MailHelper {
 public:
  // The default setting of the feedback address, used when the configuration has no
  // "FeedBackMailAddress".
  static constexpr std::string_view kDefaultFeedBackMailAddress = "feedback@kestrin.example";

  // Opens a feedback mail to the configured address. An empty title becomes
  // "[appversion:<platform> <app version>]Feedback-Contact us". The body lists the device
  // name, the stored "UID" of "CommonInfos" (0 when absent), the device model, the
  // operating system, the app version and the device id. Nothing is reported back.
  static void SendFeedBackMail(const std::string& customTitle = "");
  // Opens "mailto:<address>?subject=<title>&body=<body>" where the body is four CR LF
  // pairs followed by `content` (only the line breaks without content). Address, subject
  // and body are each percent-encoded (RFC 6068), so no text can cut the body short or
  // add header fields.
  static void SendSystemMail(const std::string& mailAddress, const std::string& title,
                             const std::optional<std::string>& content);

  // Percent-encodes UTF-8 text for one part of a "mailto:" address; bytes outside the
  // unreserved set (letters, digits, "-", ".", "_", "~") and `keep` become "%XX".
  static std::string EncodeMailtoPart(std::string_view text, std::string_view keep = "");

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
