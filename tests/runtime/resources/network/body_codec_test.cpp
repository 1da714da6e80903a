#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/assets/bundle_assets.h"
#include "engine/core/log.h"
#include "runtime/core/crypto/base64.h"
#include "runtime/resources/network/http_data.h"
#include "runtime/resources/network/http_request.h"
#include "runtime/resources/network/network_helper.h"
#include "runtime/resources/network/system_http_request.h"
#include "runtime/resources/network/url_text.h"
#include "tests/runtime/resources/network/network_fixture.h"
#include "tests/support/direct_codec.h"
#include "tests/support/image_encode.h"

namespace kestrin::runtime {
namespace {

using testing::AesDecryptDirect;
using testing::AesEncryptDirect;
using testing::Base64DecodeDirect;
using testing::Base64EncodeDirect;
using testing::GunzipDirect;
using testing::GzipDirect;
using ::testing::HasSubstr;
using testing::kTestHttpKey;

// A request that keeps what the codec hands it and answers with set headers and body.
class RecordingRequest : public IHttpRequest {
 public:
  void AddRequestHeader(const std::string& key, const std::string& value) override { sent.emplace_back(key, value); }
  std::optional<std::string> GetResponseHeader(const std::string& key) override {
    for (const auto& [name, value] : answer)
      if (engine::net::EqualsIgnoreCase(name, key)) return value;
    return std::string();
  }
  void SetRequestRawData(std::string bytes) override { body = std::move(bytes); }
  std::optional<std::string> GetResponseData() override { return answerBody; }
  void Send(HttpCallback) override {}
  void Send(HttpCallback, bool) override {}
  void SetMaxResponseSize(size_t) override {}
  void Dispose() override {}

  std::vector<std::pair<std::string, std::string>> sent;
  std::string body;
  std::vector<std::pair<std::string, std::string>> answer;
  std::optional<std::string> answerBody;

  std::string Sent(const std::string& name) const {
    for (const auto& [key, value] : sent)
      if (key == name) return value;
    return "<none>";
  }
};

class BodyCodecTest : public testing::NetworkTest {};

TEST_F(BodyCodecTest, RequestWithBothStepsIsAesOfGzipWithAFreshIvEachTime) {
  std::string input = "{\"score\":1200,\"name\":\"kestrin\"}";
  RecordingRequest first, second;
  NetworkHelper::SetRequestData(first, input, true, true);
  NetworkHelper::SetRequestData(second, input, true, true);
  EXPECT_EQ(first.Sent("Encoding-Gzip"), "true");
  std::string iv = Base64DecodeDirect(first.Sent("Encoding-Aes"));
  ASSERT_EQ(iv.size(), 16u);
  EXPECT_EQ(GunzipDirect(AesDecryptDirect(first.body, kTestHttpKey, iv)), input);
  EXPECT_NE(first.Sent("Encoding-Aes"), second.Sent("Encoding-Aes"));
  EXPECT_NE(first.body, second.body);
  for (unsigned char byte : iv) EXPECT_NE(byte, 255);
}

TEST_F(BodyCodecTest, RequestWithNeitherStepIsSentUnchangedWithoutCodecHeaders) {
  RecordingRequest request;
  NetworkHelper::SetRequestData(request, "plain body", false, false);
  EXPECT_EQ(request.body, "plain body");
  EXPECT_TRUE(request.sent.empty());
}

struct ResponseCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> body;
  std::optional<std::string> data;  // none: the answer must fail
};

std::string Iv() { return "TEST-ONLY-resp-i"; }
std::string Payload() { return "answer text"; }

std::vector<ResponseCase> ResponseCases() {
  std::string ivText = Base64EncodeDirect(Iv());
  std::string sealed = AesEncryptDirect(GzipDirect(Payload()), kTestHttpKey, Iv());
  return {
      {"Plain", {}, Payload(), Payload()},
      {"GzipTrue", {{"Encoding-Gzip", "true"}}, GzipDirect(Payload()), Payload()},
      {"GzipUpperCaseIsNotInflated", {{"Encoding-Gzip", "TRUE"}}, GzipDirect(Payload()), GzipDirect(Payload())},
      {"AesTrueIsNotDeciphered", {{"Encoding-Aes", "true"}}, Payload(), Payload()},
      {"BothSteps", {{"Encoding-Aes", ivText}, {"Encoding-Gzip", "true"}}, sealed, Payload()},
      {"NamesInAnyCase", {{"encoding-aes", ivText}, {"ENCODING-GZIP", "true"}}, sealed, Payload()},
      {"IvNotBase64", {{"Encoding-Aes", "not*base64"}, {"Encoding-Gzip", "true"}}, sealed, std::nullopt},
      {"IvOfWrongLength", {{"Encoding-Aes", Base64EncodeDirect("short")}}, sealed, std::nullopt},
      {"BadCiphertext", {{"Encoding-Aes", ivText}}, std::string("0123456789abcdefXYZ"), std::nullopt},
      {"BadGzip", {{"Encoding-Gzip", "true"}}, std::string("\x1f\x8b\x08not gzip at all"), std::nullopt},
      {"TruncatedGzip", {{"Encoding-Gzip", "true"}}, GzipDirect(std::string(5000, 'a')).substr(0, 12), std::nullopt},
  };
}

class ResponseCodecTest : public BodyCodecTest, public ::testing::WithParamInterface<ResponseCase> {};

TEST_P(ResponseCodecTest, DecodesByTheResponseHeaders) {
  const ResponseCase& c = GetParam();
  RecordingRequest request;
  request.answer = c.headers;
  request.answerBody = c.body;
  HttpData data;
  data.IsSuccess = true;
  NetworkHelper::GetResponseData(request, data);
  if (c.data) {
    EXPECT_TRUE(data.IsSuccess);
    EXPECT_FALSE(data.IsError);
    EXPECT_EQ(data.Data(), c.data);
  } else {
    EXPECT_FALSE(data.IsSuccess);
    EXPECT_TRUE(data.IsError);
    EXPECT_FALSE(data.Data().has_value());
    EXPECT_FALSE(log().Texts(engine::LogChannel::Error).empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResponseCodecTest, ::testing::ValuesIn(ResponseCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(BodyCodecTest, ServerTimeComesFromAValidDateOnly) {
  struct Case {
    std::optional<std::string> date;
    int64_t serverTime;
  } cases[] = {{"Tue, 15 Nov 1994 08:12:31 GMT", 784887151000}, {std::nullopt, 0}, {"yesterday", 0}, {"", 0}};
  for (const Case& c : cases) {
    RecordingRequest request;
    if (c.date) request.answer = {{"Date", *c.date}};
    request.answerBody = "body";
    HttpData data;
    data.IsSuccess = true;
    NetworkHelper::GetResponseData(request, data);
    EXPECT_EQ(data.ServerTime, c.serverTime) << c.date.value_or("<none>");
    EXPECT_EQ(data.Data(), "body");
    EXPECT_TRUE(data.IsSuccess);
  }
}

TEST_F(BodyCodecTest, InflationStopsAtTheLimit) {
  std::string big(200'000, 'z');
  std::string packed = GzipDirect(big);
  NetworkHelper::SetMaxInflatedSize(big.size());
  EXPECT_EQ(NetworkHelper::Decompress(packed), big);
  NetworkHelper::SetMaxInflatedSize(big.size() - 1);
  EXPECT_THROW(NetworkHelper::Decompress(packed), std::runtime_error);

  RecordingRequest request;
  request.answer = {{"Encoding-Gzip", "true"}};
  request.answerBody = packed;
  HttpData data;
  data.IsSuccess = true;
  NetworkHelper::GetResponseData(request, data);
  EXPECT_TRUE(data.IsError);
  EXPECT_FALSE(data.Data().has_value());
  EXPECT_TRUE(log().Contains(engine::LogChannel::Error, "超过上限"));
}

TEST_F(BodyCodecTest, GzipRoundTripsAndReadsConcatenatedMembers) {
  for (size_t size : {size_t{0}, size_t{1}, size_t{1000}, size_t{3'000'000}}) {
    std::string data(size, '\0');
    for (size_t i = 0; i < size; ++i) data[i] = static_cast<char>((i * 7919) % 251);
    std::string packed = NetworkHelper::Compress(data);
    EXPECT_EQ(GunzipDirect(packed), data) << size;
    EXPECT_EQ(NetworkHelper::Decompress(packed), data) << size;
  }
  EXPECT_EQ(NetworkHelper::Decompress(GzipDirect("first,") + GzipDirect("second")), "first,second");
}

TEST_F(BodyCodecTest, AesJsonRoundTripsAndABadTextGivesEmptyText) {
  std::string key = "TEST-ONLY-json-key-0123456789abc";
  std::string iv = "TEST-ONLY-json-i";
  std::string encoded = NetworkHelper::EncodeAesJson("{\"a\":1}", key, iv, true, true);
  EXPECT_EQ(NetworkHelper::DecodeAesJson(encoded, key, iv, true, true), "{\"a\":1}");
  EXPECT_EQ(NetworkHelper::DecodeAesJson("%%%", key, iv, false, false), "");
  EXPECT_FALSE(log().Texts(engine::LogChannel::Error).empty());
}

TEST(NetworkHelperText, HostNames) {
  struct Case {
    const char* url;
    const char* host;
  } cases[] = {
      {"https://api.example.com:8443/path?q=1", "api.example.com"},
      {"http://a-b_c~d.example.org", "a-b_c~d.example.org"},
      {"HTTPS://api.example.com/", ""},
      {"ftp://api.example.com/", ""},
      {"https://localhost/", ""},
      {"https://127.0.0.1/", "127.0.0.1"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkHelper::GetHostName(c.url), c.host) << c.url;
}

TEST(NetworkHelperCertificates, OnlyACertificateWithoutPolicyErrorsIsAccepted) {
  using engine::net::SslPolicyErrors;
  engine::net::X509Certificate certificate{"der"};
  for (SslPolicyErrors errors :
       {SslPolicyErrors::RemoteCertificateNotAvailable, SslPolicyErrors::RemoteCertificateNameMismatch,
        SslPolicyErrors::RemoteCertificateChainErrors, static_cast<SslPolicyErrors>(6)}) {
    EXPECT_FALSE(NetworkHelper::MyRemoteCertificateValidationCallback(nullptr, &certificate, nullptr, errors));
    EXPECT_FALSE(SystemHttpRequest::MyRemoteCertificateValidationCallback(nullptr, &certificate, nullptr, errors));
  }
  EXPECT_TRUE(
      NetworkHelper::MyRemoteCertificateValidationCallback(nullptr, &certificate, nullptr, SslPolicyErrors::None));
}

TEST(NetworkHelperText, QueryEscapingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(EscapeQueryValue("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(EscapeQueryValue("a+b/c=d e"), "a%2Bb%2Fc%3Dd%20e");
  EXPECT_EQ(EscapeQueryValue("\xE4\xB8\xAD"), "%E4%B8%AD");
  EXPECT_EQ(UrlWithoutQuery("https://h.example.com/p?en=secret#x"), "https://h.example.com/p");
}

TEST(HttpDataText, SetDataDropsTheCachedText) {
  HttpData data;
  EXPECT_EQ(data.DataAsText(), "");
  data.SetData("first");
  EXPECT_EQ(data.DataAsText(), "first");
  data.SetData(
      std::string("\xFF"
                  "b"));
  EXPECT_EQ(data.DataAsText(),
            "\xEF\xBF\xBD"
            "b");
  data.SetData(std::nullopt);
  EXPECT_EQ(data.DataAsText(), "");
}

TEST(HttpDataTexture, ImageBodyBecomesOneCachedTextureUntilTheBodyChanges) {
  engine::LogCapture log;
  HttpData data;
  EXPECT_EQ(data.DataAsTexture2D(), nullptr);
  data.SetData(testing::EncodePng(5, 3, 3, std::vector<uint8_t>(45, 1)));
  std::shared_ptr<engine::Texture2D> texture = data.DataAsTexture2D();
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->width(), 5);
  EXPECT_EQ(texture->height(), 3);
  EXPECT_FALSE(texture->isReadable());
  EXPECT_EQ(data.DataAsTexture2D(), texture);

  data.SetData(testing::EncodeJpeg(2, 4, 3, 9, 9, 9));
  ASSERT_NE(data.DataAsTexture2D(), nullptr);
  EXPECT_EQ(data.DataAsTexture2D()->height(), 4);

  data.SetData("{\"not\": \"an image\"}");
  EXPECT_EQ(data.DataAsTexture2D(), nullptr);
  EXPECT_EQ(data.DataAsTexture2D(), nullptr);
  EXPECT_EQ(log.Count(engine::LogChannel::Warning, "HttpData: the body is no texture: neither a PNG nor a JPEG"), 1u);
  EXPECT_EQ(texture->width(), 5) << "a texture handed out outlives the body it came from";
}

}  // namespace
}  // namespace kestrin::runtime
