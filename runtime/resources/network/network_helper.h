#pragma once
// The body codec of the HTTP layer and its helpers. A request body is gzipped, then
// enciphered under the HTTP key with a fresh IV, each step announced in a header; a
// response is decoded the other way by its headers. All static; the codec and gzip are
// safe on any thread, the keyed ciphers once CipherHelper::Init has run.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/lua/fwd.h"
#include "engine/net/http_types.h"

namespace kestrin::runtime {

class HttpData;
class IHttpRequest;

class NetworkHelper {
 public:
  static constexpr const char* HEADER_ENCODING_AES = "Encoding-Aes";
  static constexpr const char* HEADER_ENCODING_GZIP = "Encoding-Gzip";
  static constexpr size_t kDefaultMaxInflatedSize = size_t{64} << 20;

  // With `isCompress`: header "Encoding-Gzip: true" and the body gzipped. Then with
  // `isEncrypt`: a fresh random IV, header "Encoding-Aes: <Base64 of the IV>" and the body
  // enciphered under the HTTP key. The result becomes the request body.
  static void SetRequestData(IHttpRequest& request, std::string_view bytes, bool isCompress, bool isEncrypt);
  // Fills `httpData` from the response: ServerTime from "Date"; the body deciphered when
  // "Encoding-Aes" holds an IV (any value but empty and "true"), then inflated when
  // "Encoding-Gzip" is exactly "true". A body that cannot be decoded (bad IV, ciphertext or
  // gzip, or more than MaxInflatedSize once inflated) is logged as an error and leaves
  // IsSuccess false, IsError true and no data.
  static void GetResponseData(IHttpRequest& request, HttpData& httpData);
  // The same codec over an answer's headers and raw body, for the request kinds, which
  // decode off the main thread. The body is copied at most once (when no step applies).
  static void DecodeResponse(const engine::net::HttpHeaders& headers, std::optional<std::string_view> body,
                             HttpData& httpData);

  // gzip (RFC 1952) of `data`.
  static std::string Compress(std::string_view data);
  // The inflated content of one or more gzip members. Damaged input, and output beyond
  // MaxInflatedSize, throw std::runtime_error.
  static std::string Decompress(std::string_view bytes);
  // The bound of Decompress; 64 MiB unless set.
  static size_t MaxInflatedSize();
  static void SetMaxInflatedSize(size_t bytes);
  // The longest response body either request kind keeps in memory; a longer one fails
  // the request. The engine client's bound (256 MiB) unless set.
  static size_t MaxBodySize();
  static void SetMaxBodySize(size_t bytes);
  // The bound on the bytes of all response bodies held in memory at once while they are
  // received and decoded, by both request kinds together; a request whose body would
  // pass it fails. kDefaultMaxHeldBodySize (512 MiB, two bodies at the default
  // MaxBodySize) unless set.
  static constexpr size_t kDefaultMaxHeldBodySize = size_t{512} << 20;
  static size_t MaxHeldBodySize();
  static void SetMaxHeldBodySize(size_t bytes);
  // The budget both request kinds count their bodies against.
  static std::shared_ptr<engine::net::BodyBudget> HeldBodyBudget();

  // CipherHelper's HTTP ciphers (the IV is not part of the data).
  static std::string Encrypt(std::string_view bytes, std::string_view iv);
  static std::string Decrypt(std::string_view bytes, std::string_view iv);
  // Base64 of CipherHelper::EncriptExt of the UTF-8 text.
  static std::string EncodeAesJson(std::string_view json, std::string_view key, std::string_view iv, bool withKey,
                                   bool withIv);
  // The text of CipherHelper::DecriptExt of the Base64-decoded `rawData`; any failure is
  // logged as an error and gives empty text.
  static std::string DecodeAesJson(std::string_view rawData, std::string_view key, std::string_view iv, bool withKey,
                                   bool withIv);

  // The host of an "http://" or "https://" URL whose host is dot-separated labels of
  // letters, digits, "-", "_" and "~" (so at least one dot); empty text otherwise.
  static std::string GetHostName(std::string_view url);

  // A certificate check in the platform's form: accepts only what the standard
  // validation accepted. Both request kinds verify the chain and the host name and refuse
  // on any error, which is this answer.
  static bool MyRemoteCertificateValidationCallback(const void* sender, const engine::net::X509Certificate* certificate,
                                                    const engine::net::X509Chain* chain,
                                                    engine::net::SslPolicyErrors sslPolicyErrors);

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
