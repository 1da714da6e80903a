#include <gtest/gtest.h>

#include <set>
#include <string>

#include "runtime/resources/network/doh/doh_client.h"
#include "runtime/resources/network/doh/doh_reply.h"

namespace kestrin::runtime {
namespace {

// "?name=h.test&type=A&ct=application/dns-json&cd=false" after the endpoint.
constexpr size_t kParameterLength = 52;

class PaddingTest : public ::testing::TestWithParam<size_t> {};

TEST_P(PaddingTest, QueriesUpTo234CharactersArePaddedTo250AndLongOnesAreNot) {
  const size_t length = GetParam();
  const std::string prefix = "https://127.0.0.1/";
  const std::string endPoint = prefix + std::string(length - kParameterLength - prefix.size(), 'x');
  DoHClient client("h.test");
  const std::string bare = endPoint + "?name=h.test&type=A&ct=application/dns-json&cd=false";
  ASSERT_EQ(bare.size(), length);

  std::string query = client.GenerateQuery(endPoint);

  if (length >= 266) {
    EXPECT_EQ(query, bare);
    return;
  }
  ASSERT_EQ(query.substr(0, bare.size() + 16), bare + "&random_padding=");
  std::string padding = query.substr(bare.size() + 16);
  EXPECT_EQ(padding.size(), length <= 234 ? 234 - length : 0);
  EXPECT_EQ(padding.find_first_not_of(DoHClient::kPaddingAlphabet), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(UrlLengths, PaddingTest, ::testing::Values(120, 234, 235, 265, 266, 270));

TEST(DoHClientTest, PaddingDrawsEveryCharacterOfTheAlphabetAsWritten) {
  EXPECT_EQ(DoHClient::kPaddingAlphabet.size(), 65u);
  EXPECT_EQ(DoHClient::kPaddingAlphabet.find('W'), std::string::npos);
  EXPECT_EQ(DoHClient::kPaddingAlphabet.find('3'), std::string::npos);
  DoHClient client("h.test");
  EXPECT_EQ(client.GeneratePadding(0), "");
  EXPECT_EQ(client.GeneratePadding(-5), "");
  std::string drawn = client.GeneratePadding(20000);
  EXPECT_EQ(std::set<char>(drawn.begin(), drawn.end()),
            std::set<char>(DoHClient::kPaddingAlphabet.begin(), DoHClient::kPaddingAlphabet.end()));
}

struct ReplyCase {
  const char* name;
  std::string body;
  std::string error;  // empty: read
  size_t answers = 0;
};

class ReplyTest : public ::testing::TestWithParam<ReplyCase> {};

TEST_P(ReplyTest, ReadsOnlyTheDocumentedShape) {
  DohReply reply = ParseDohReply(GetParam().body);
  EXPECT_EQ(reply.error, GetParam().error);
  EXPECT_EQ(reply.answers.size(), GetParam().answers);
}

std::string WithAnswer(const std::string& answer) { return R"({"Status":0,"Answer":[)" + answer + "]}"; }

INSTANTIATE_TEST_SUITE_P(
    Replies, ReplyTest,
    ::testing::Values(
        ReplyCase{"A", WithAnswer(R"({"name":"a.","type":1,"TTL":5,"data":"1.2.3.4"})"), "", 1},
        ReplyCase{"NumbersAsText", R"({"Status":"0","Answer":[{"name":"a.","type":"28","TTL":"-1","data":"::1"}]})", "",
                  1},
        ReplyCase{"NullAnswer", R"({"Status":0,"Answer":null})", "", 0},
        ReplyCase{"OtherRecords", WithAnswer(R"({"name":"a.","type":5,"TTL":5,"data":"b."})"), "", 1},
        ReplyCase{"NotJson", "<html>", "The reply is not JSON."}, ReplyCase{"Empty", "", "The reply is not JSON."},
        ReplyCase{"NotAnObject", "[1]", "The reply is not a JSON object."},
        ReplyCase{"NoStatus", R"({"Answer":[]})", "The reply's \"Status\" is not a 32-bit integer."},
        ReplyCase{"StatusBeyond32Bits", R"({"Status":4294967296,"Answer":[]})",
                  "The reply's \"Status\" is not a 32-bit integer."},
        ReplyCase{"StatusFloat", R"({"Status":0.5,"Answer":[]})", "The reply's \"Status\" is not a 32-bit integer."},
        ReplyCase{"StatusText", R"({"Status":"0x0","Answer":[]})", "The reply's \"Status\" is not a 32-bit integer."},
        ReplyCase{"RCode", R"({"Status":2})", "DNS RCode Error code:2, comment:"},
        ReplyCase{"NoAnswer", R"({"Status":0})", "The reply has no \"Answer\"."},
        ReplyCase{"AnswerObject", R"({"Status":0,"Answer":{}})", "The reply's \"Answer\" is not an array."},
        ReplyCase{"ElementNotObject", WithAnswer("\"1.2.3.4\""), "An answer is not a JSON object."},
        ReplyCase{"NameNumber", WithAnswer(R"({"name":1,"type":1,"TTL":5,"data":"1.2.3.4"})"),
                  "An answer has no text \"name\"."},
        ReplyCase{"NoData", WithAnswer(R"({"name":"a.","type":1,"TTL":5})"), "An answer has no text \"data\"."},
        ReplyCase{"TypeBeyond16Bits", WithAnswer(R"({"name":"a.","type":65537,"TTL":5,"data":"1.2.3.4"})"),
                  "An answer's \"type\" is not a record type number."},
        ReplyCase{"TtlBool", WithAnswer(R"({"name":"a.","type":1,"TTL":true,"data":"1.2.3.4"})"),
                  "An answer's \"TTL\" is not a 32-bit integer."},
        ReplyCase{"ANotAnAddress", WithAnswer(R"({"name":"a.","type":1,"TTL":5,"data":"1.2.3.4/x"})"),
                  "An A answer's data is not an IPv4 address."},
        ReplyCase{"AWithIpv6", WithAnswer(R"({"name":"a.","type":1,"TTL":5,"data":"::1"})"),
                  "An A answer's data is not an IPv4 address."},
        ReplyCase{"AaaaWithIpv4", WithAnswer(R"({"name":"a.","type":28,"TTL":5,"data":"1.2.3.4"})"),
                  "An AAAA answer's data is not an IPv6 address."}),
    [](const ::testing::TestParamInfo<ReplyCase>& param) { return std::string(param.param.name); });

TEST(DNSAnswerTest, TextNamesTheTypeByItsMnemonicOrItsNumber) {
  EXPECT_EQ((DNSAnswer{"a.", ResourceRecordType::AAAA, 60, "::1"}.ToString()), "name:a.,type:AAAA,ttl:60,data:::1");
  EXPECT_EQ((DNSAnswer{"a.", static_cast<ResourceRecordType>(64), 1, "x"}.ToString()), "name:a.,type:64,ttl:1,data:x");
}

}  // namespace
}  // namespace kestrin::runtime
