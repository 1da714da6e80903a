#include "runtime/resources/network/network_helper.h"

#include <re2/re2.h>
#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <stdexcept>
#include <vector>

#include "engine/lua/lua.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/core/crypto/byte_view.h"
#include "runtime/core/crypto/cipher_helper.h"
#include "runtime/core/crypto/converter.h"
#include "runtime/core/log/log.h"
#include "runtime/core/time/time_helper.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/http_request.h"

namespace kestrin::runtime {
namespace {

std::atomic<size_t> g_maxInflatedSize{NetworkHelper::kDefaultMaxInflatedSize};
std::atomic<size_t> g_maxBodySize{engine::net::HttpRequest().maxBodyBytes};

engine::net::BodyBudget& Budget() {
  static const std::shared_ptr<engine::net::BodyBudget> budget =
      std::make_shared<engine::net::BodyBudget>(NetworkHelper::kDefaultMaxHeldBodySize);
  return *budget;
}

// zlib counts in 32-bit units; larger inputs are fed in slices.
constexpr size_t kZlibSlice = size_t{1} << 30;

// One deflate and one inflate stream per thread, reset before each use: zlib's state is
// some 270 KB, and making and freeing it per call (the heap handing the pages back to the
// system in between) cost small bodies several times their coding.
class GzipStreams {
 public:
  GzipStreams() = default;
  GzipStreams(const GzipStreams&) = delete;
  GzipStreams& operator=(const GzipStreams&) = delete;
  ~GzipStreams() {
    if (deflating_) deflateEnd(&deflater_);
    if (inflating_) inflateEnd(&inflater_);
  }

  // A deflate stream with a gzip wrapper, ready for a new body.
  z_stream& Deflater() {
    if (!deflating_) {
      deflater_ = z_stream{};
      // 15 window bits plus 16: a gzip wrapper rather than zlib's own.
      if (deflateInit2(&deflater_, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("gzip压缩初始化失败。");
      deflating_ = true;
    } else if (deflateReset(&deflater_) != Z_OK) {
      throw std::runtime_error("gzip压缩初始化失败。");
    }
    ForgetBuffers(deflater_);
    return deflater_;
  }
  // An inflate stream for gzip members, ready for a new body.
  z_stream& Inflater() {
    if (!inflating_) {
      inflater_ = z_stream{};
      if (inflateInit2(&inflater_, 15 + 16) != Z_OK) throw std::runtime_error("gzip解压初始化失败。");
      inflating_ = true;
    } else if (inflateReset(&inflater_) != Z_OK) {
      throw std::runtime_error("gzip解压初始化失败。");
    }
    ForgetBuffers(inflater_);
    return inflater_;
  }

 private:
  // A reset keeps the buffers of the last call, which may have failed half-way.
  static void ForgetBuffers(z_stream& stream) {
    stream.next_in = nullptr;
    stream.avail_in = 0;
    stream.next_out = nullptr;
    stream.avail_out = 0;
  }

  z_stream deflater_{};
  z_stream inflater_{};
  bool deflating_ = false;
  bool inflating_ = false;
};

GzipStreams& ThreadGzipStreams() {
  thread_local GzipStreams streams;
  return streams;
}

const RE2& HostPattern() {
  static const RE2 pattern(R"(^https?://((?:[a-zA-Z0-9\-_~]+\.)+[a-zA-Z0-9\-_~]+))");
  return pattern;
}

}  // namespace

void NetworkHelper::SetRequestData(IHttpRequest& request, std::string_view bytes, bool isCompress, bool isEncrypt) {
  std::string body(bytes);
  if (isCompress) {
    request.AddRequestHeader(HEADER_ENCODING_GZIP, "true");
    body = Compress(body);
  }
  if (isEncrypt) {
    CipherHelper::Iv iv = CipherHelper::GetRandomIv();
    request.AddRequestHeader(HEADER_ENCODING_AES, Base64::Encode(iv));
    body = ToByteString(CipherHelper::EncryptHttpContent(AsBytes(body), iv));
  }
  request.SetRequestRawData(std::move(body));
}

namespace {

using HeaderLookup = std::function<std::optional<std::string>(const char* name)>;

// `owned`, when given, holds the bytes `raw` views and may be taken instead of copied.
void Decode(const HeaderLookup& header, std::optional<std::string_view> raw, std::optional<std::string>* owned,
            HttpData& httpData) {
  try {
    std::optional<std::string> date = header("Date");
    int64_t serverTime = 0;
    if (date && !date->empty() && TimeHelper::GMT2UTC(*date, serverTime)) httpData.ServerTime = serverTime;
    std::optional<std::string> data;
    std::optional<std::string> aes = header(NetworkHelper::HEADER_ENCODING_AES);
    if (raw && aes && !aes->empty() && *aes != "true") {
      std::vector<uint8_t> iv = Base64::Decode(*aes);
      data = ToByteString(CipherHelper::DecryptHttpContent(AsBytes(*raw), iv));
      raw = *data;
    }
    std::optional<std::string> gzip = header(NetworkHelper::HEADER_ENCODING_GZIP);
    if (raw && gzip && *gzip == "true") {
      data = NetworkHelper::Decompress(*raw);
      raw = *data;
    }
    if (raw && !data) data = owned && *owned ? std::move(**owned) : std::string(*raw);
    httpData.SetData(std::move(data));
  } catch (const std::exception& e) {
    httpData.IsSuccess = false;
    httpData.IsError = true;
    Log::Error(e.what());
  }
}

}  // namespace

void NetworkHelper::GetResponseData(IHttpRequest& request, HttpData& httpData) {
  std::optional<std::string> body = request.GetResponseData();
  Decode([&](const char* name) { return request.GetResponseHeader(name); },
         body ? std::optional<std::string_view>(*body) : std::nullopt, &body, httpData);
}

void NetworkHelper::DecodeResponse(const engine::net::HttpHeaders& headers, std::optional<std::string_view> body,
                                   HttpData& httpData) {
  Decode(
      [&](const char* name) {
        const std::string* value = headers.Find(name);
        return value ? std::optional<std::string>(*value) : std::nullopt;
      },
      body, nullptr, httpData);
}

std::string NetworkHelper::Compress(std::string_view data) {
  z_stream& stream = ThreadGzipStreams().Deflater();
  std::string out(deflateBound(&stream, static_cast<uLong>(data.size())), '\0');
  size_t consumed = 0;
  int flush = Z_NO_FLUSH;
  while (flush != Z_FINISH) {
    size_t slice = std::min(data.size() - consumed, kZlibSlice);
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data() + consumed));
    stream.avail_in = static_cast<uInt>(slice);
    consumed += slice;
    flush = consumed == data.size() ? Z_FINISH : Z_NO_FLUSH;
    do {
      if (stream.total_out == out.size()) out.resize(out.size() * 2);
      stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
      stream.avail_out = static_cast<uInt>(std::min(out.size() - stream.total_out, kZlibSlice));
      if (deflate(&stream, flush) == Z_STREAM_ERROR) throw std::runtime_error("gzip压缩失败。");
    } while (stream.avail_out == 0);
  }
  out.resize(stream.total_out);
  return out;
}

std::string NetworkHelper::Decompress(std::string_view bytes) {
  const size_t limit = MaxInflatedSize();
  z_stream& stream = ThreadGzipStreams().Inflater();
  // A guess that fits most bodies; it grows, but never far past the limit.
  std::string out(std::min(limit + 1, std::max<size_t>(bytes.size() * 4, 16 * 1024)), '\0');
  size_t produced = 0;
  const auto* in = reinterpret_cast<const Bytef*>(bytes.data());
  size_t inLeft = bytes.size();
  for (;;) {
    if (stream.avail_in == 0) {
      size_t slice = std::min(inLeft, kZlibSlice);
      stream.next_in = const_cast<Bytef*>(in + (bytes.size() - inLeft));
      stream.avail_in = static_cast<uInt>(slice);
      inLeft -= slice;
    }
    if (produced == out.size()) {
      if (out.size() > limit) throw std::runtime_error("gzip解压后的数据超过上限 " + std::to_string(limit) + " 字节。");
      out.resize(std::min(limit + 1, out.size() * 2));
    }
    stream.next_out = reinterpret_cast<Bytef*>(out.data() + produced);
    stream.avail_out = static_cast<uInt>(std::min(out.size() - produced, kZlibSlice));
    uInt before = stream.avail_out;
    int status = inflate(&stream, Z_NO_FLUSH);
    produced += before - stream.avail_out;
    if (produced > limit) throw std::runtime_error("gzip解压后的数据超过上限 " + std::to_string(limit) + " 字节。");
    if (status == Z_STREAM_END) {
      if (stream.avail_in == 0 && inLeft == 0) break;
      // Another member follows (RFC 1952 allows several, read as one stream).
      if (inflateReset(&stream) != Z_OK) throw std::runtime_error("gzip数据无效。");
      continue;
    }
    if (status == Z_BUF_ERROR && stream.avail_in == 0 && inLeft == 0) throw std::runtime_error("gzip数据不完整。");
    if (status != Z_OK && status != Z_BUF_ERROR) throw std::runtime_error("gzip数据无效。");
  }
  out.resize(produced);
  return out;
}

size_t NetworkHelper::MaxInflatedSize() { return g_maxInflatedSize.load(std::memory_order_relaxed); }
void NetworkHelper::SetMaxInflatedSize(size_t bytes) { g_maxInflatedSize.store(bytes, std::memory_order_relaxed); }
size_t NetworkHelper::MaxBodySize() { return g_maxBodySize.load(std::memory_order_relaxed); }
void NetworkHelper::SetMaxBodySize(size_t bytes) { g_maxBodySize.store(bytes, std::memory_order_relaxed); }
size_t NetworkHelper::MaxHeldBodySize() { return Budget().limit(); }
void NetworkHelper::SetMaxHeldBodySize(size_t bytes) { Budget().SetLimit(bytes); }
std::shared_ptr<engine::net::BodyBudget> NetworkHelper::HeldBodyBudget() { return Budget().shared_from_this(); }

std::string NetworkHelper::Encrypt(std::string_view bytes, std::string_view iv) {
  return ToByteString(CipherHelper::EncryptHttpContent(AsBytes(bytes), AsBytes(iv)));
}

std::string NetworkHelper::Decrypt(std::string_view bytes, std::string_view iv) {
  return ToByteString(CipherHelper::DecryptHttpContent(AsBytes(bytes), AsBytes(iv)));
}

std::string NetworkHelper::EncodeAesJson(std::string_view json, std::string_view key, std::string_view iv, bool withKey,
                                         bool withIv) {
  return Base64::Encode(CipherHelper::EncriptExt(AsBytes(json), AsBytes(key), AsBytes(iv), withKey, withIv));
}

std::string NetworkHelper::DecodeAesJson(std::string_view rawData, std::string_view key, std::string_view iv,
                                         bool withKey, bool withIv) {
  try {
    std::vector<uint8_t> bytes = Base64::Decode(rawData);
    return Converter::GetString(CipherHelper::DecriptExt(bytes, AsBytes(key), AsBytes(iv), withKey, withIv));
  } catch (const std::exception& e) {
    Log::Error(e.what());
    return {};
  }
}

bool NetworkHelper::MyRemoteCertificateValidationCallback(const void*, const engine::net::X509Certificate*,
                                                          const engine::net::X509Chain*,
                                                          engine::net::SslPolicyErrors sslPolicyErrors) {
  return sslPolicyErrors == engine::net::SslPolicyErrors::None;
}

std::string NetworkHelper::GetHostName(std::string_view url) {
  std::string host;
  if (!RE2::PartialMatch(re2::StringPiece(url.data(), url.size()), HostPattern(), &host)) return {};
  return host;
}

void NetworkHelper::BindLua(engine::lua::State& lua) {
  using H = NetworkHelper;
  using S = const std::string&;
  engine::lua::Class<H>(lua, "Kestrin.Runtime.NetworkHelper")
      .Constant("HEADER_ENCODING_AES", std::string(HEADER_ENCODING_AES))
      .Constant("HEADER_ENCODING_GZIP", std::string(HEADER_ENCODING_GZIP))
      .StaticMethod("SetRequestData",
                    [](std::shared_ptr<IHttpRequest> request, S bytes, bool isCompress, bool isEncrypt) {
                      if (request) SetRequestData(*request, bytes, isCompress, isEncrypt);
                    })
      .Params({"request", "bytes", "isCompress", "isEncrypt"})
      .StaticMethod("GetResponseData",
                    [](std::shared_ptr<IHttpRequest> request, std::shared_ptr<HttpData> httpData) {
                      if (request && httpData) GetResponseData(*request, *httpData);
                    })
      .Params({"request", "httpData"})
      .StaticMethod("Compress", [](S data) { return Compress(data); })
      .Params({"data"})
      .StaticMethod("Decompress", [](S bytes) { return Decompress(bytes); })
      .Params({"bytes"})
      .StaticMethod("Encrypt", [](S bytes, S iv) { return Encrypt(bytes, iv); })
      .Params({"bytes", "iv"})
      .StaticMethod("Decrypt", [](S bytes, S iv) { return Decrypt(bytes, iv); })
      .Params({"bytes", "iv"})
      .StaticMethod("EncodeAesJson", [](S json, S key, S iv, bool withKey,
                                        bool withIv) { return EncodeAesJson(json, key, iv, withKey, withIv); })
      .Params({"json", "key", "iv", "withKey", "withIv"})
      .StaticMethod("DecodeAesJson", [](S rawData, S key, S iv, bool withKey,
                                        bool withIv) { return DecodeAesJson(rawData, key, iv, withKey, withIv); })
      .Params({"rawData", "key", "iv", "withKey", "withIv"})
      .StaticMethod("GetHostName", [](S url) { return GetHostName(url); })
      .Params({"url"});
}

}  // namespace kestrin::runtime
