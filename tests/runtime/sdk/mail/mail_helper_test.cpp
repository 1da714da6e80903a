/*
 * Checks that feedback and system mails reach the engine as well-formed "mailto:" addresses, and
 * that the review bridge logs and calls its SDK in the right order. The fixture swaps the
 * application's URL opener for one that records; a test sends a mail, then lets Opened() check the
 * recorded address and return its decoded parts. Opened() expects exactly one record, so a test
 * that sends again clears the list first. The store review answers in later frames, so that test
 * advances the frames itself.
 */
#include "runtime/sdk/mail/mail_helper.h"

#include "engine/core/engine.h"
#include "engine/io/preference_store.h"
#include "runtime/sdk/mail/app_review_helper.h"
#include "tests/runtime/sdk/sdk_world.h"

namespace kestrin::runtime {
namespace {

using ::testing::HasSubstr;

// The parts of an opened "mailto:" address, decoded.
struct Mail {
  std::string address, subject, body;
};

// Turns each "%XX" back into one byte, so "%0D" becomes 13, a carriage return. A "%" with fewer
// than two characters after it is copied as it stands, and so is "+", which is no space in a
// mailto address. Two characters that are not hex digits make stoi throw, which fails the test.
std::string Decode(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

class MailHelperTest : public testing::SdkWorldTest {
 protected:
  MailHelperTest() {
    engine().application().SetUrlOpener([this](const std::string& url) { opened.push_back(url); });
    engine().application().SetVersion("2.3.4");
  }

  // The only mail opened, split at its separators: a raw "?" or "&" in a part would show.
  Mail Opened() {
    EXPECT_EQ(opened.size(), 1u);
    // The size check above records a failure but goes on; at() then throws on an empty list
    // instead of reading past its end.
    const std::string& url = opened.at(0);
    EXPECT_EQ(url.rfind("mailto:", 0), 0u);
    size_t question = url.find('?');
    size_t subject = url.find("subject=", question);
    size_t amp = url.find('&', subject);
    EXPECT_EQ(url.find('?', question + 1), std::string::npos) << url;
    EXPECT_EQ(url.find('&', amp + 1), std::string::npos) << url;
    // A raw "#" would start a fragment and cut the mail short, and raw spaces or line breaks are
    // not allowed in an address.
    EXPECT_EQ(url.find_first_of("#\r\n "), std::string::npos) << url;
    return Mail{Decode(url.substr(7, question - 7)), Decode(url.substr(subject + 8, amp - subject - 8)),
                Decode(url.substr(url.find("body=", amp) + 5))};
  }

  std::vector<std::string> opened;
};

TEST_F(MailHelperTest, FeedbackMailCarriesTheDeviceDetails) {
  engine::DeviceInfo& device = engine().application().device();
  device.name = "Kim's phone";
  device.model = "Pixel 9";
  device.operatingSystem = "Android OS 15 / API-35";
  device.uniqueIdentifier = "abc-123";
  Add<PersistComponent>();
  engine().preferences().SetInt("CommonInfos_UID", 42);

  MailHelper::SendFeedBackMail("Help");
  Mail mail = Opened();
  EXPECT_EQ(mail.subject, "Help");
  // The whole text is compared, so the mixed line ends count too: four CRLF pairs leave room for
  // the player's words, and the details below end in a plain line feed.
  EXPECT_EQ(mail.body,
            "\r\n\r\n\r\n\r\n"
            "----------------------\n"
            "We only use the below info to solve your issue. Your privacy is our priority. \n"
            "Device Name: Kim's phone\n"
            "UID:42\n"
            "Device info:Pixel 9\n"
            "Device version:Android OS 15 / API-35\n"
            "App version:2.3.4\n"
            "Device ID:abc-123\n");
}

TEST_F(MailHelperTest, DeviceNameWithSeparatorsReachesTheBodyIntact) {
  engine().application().device().name = "A&B #1?subject=x\r\nCc: evil@example.com 100%";
  MailHelper::SendFeedBackMail();
  // The match runs on to "UID:" to show that the text after the name survives as well. The name's
  // own "%" has to be escaped, or decoding would take it together with the characters behind it.
  EXPECT_THAT(Opened().body, HasSubstr("Device Name: A&B #1?subject=x\r\nCc: evil@example.com 100%\nUID:"));
}

TEST_F(MailHelperTest, TitleWithHeaderFieldsStaysOneSubject) {
  engine().application().device().name = "Tom's #1 & co";
  MailHelper::SendFeedBackMail("Bug&cc=evil@example.com#x");
  Mail mail = Opened();
  // With a raw "&" the subject would end at "Bug", and Opened() would also report the second "&"
  // in front of the body.
  EXPECT_EQ(mail.subject, "Bug&cc=evil@example.com#x");
  EXPECT_THAT(mail.body, HasSubstr("Device Name: Tom's #1 & co\nUID:0\nDevice info:"));
  EXPECT_THAT(mail.body, HasSubstr("\nDevice ID:"));
}

TEST_F(MailHelperTest, ReviewPromptIsNotSupportedHere) {
  auto* review = Add<AppReviewHelper>();
  AddLua();
  SetLuaGlobal("review", review);
  RunLua("review:OpenReviews('123') review:OpenReviews(nil)");
  EXPECT_THAT(Lines(engine::LogChannel::Plain),
              ::testing::ElementsAre("此平台不支持应用内评论引导！！！", "此平台不支持应用内评论引导！！！"));
}

TEST_F(MailHelperTest, StoreReviewFlowIsRequestedThenLaunched) {
  struct Case {
    const char* requestError;
    const char* launchError;
    std::vector<std::string> lines;
    std::vector<std::string> calls;
  };
  // An empty error stands for success. A request error ends the flow before anything is launched,
  // so the second case has a single call; a launch error comes after both calls and takes the
  // place of the "end" line.
  const Case cases[] = {
      {"",
       "",
       {"OpenAndroidReview Start", "OpenAndroidReview end"},
       {"RequestReviewFlow", "LaunchReviewFlow(review-1)"}},
      {"PlayStoreNotFound",
       "",
       {"OpenAndroidReview Start", "requestFlowOperation error:PlayStoreNotFound"},
       {"RequestReviewFlow"}},
      {"",
       "InternalError",
       {"OpenAndroidReview Start", "launchFlowOperation error:InternalError"},
       {"RequestReviewFlow", "LaunchReviewFlow(review-1)"}},
  };
  auto* review = Add<AppReviewHelper>();
  AddLua();
  SetLuaGlobal("review", review);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lines.back());
    auto sdk = std::make_shared<engine::sdk::ReviewSdkStandIn>();
    sdk->SetRequestError(c.requestError);
    sdk->SetLaunchError(c.launchError);
    review->SetSdk(sdk);
    // The component is shared by the cases, so the log is emptied for each; the calls start afresh
    // with the new SDK.
    log().Clear();
    RunLua("review:OpenAndroidReview()");
    EXPECT_THAT(Lines(engine::LogChannel::Plain), ::testing::ElementsAre(c.lines.front()));  // the store answers later
    Frame(3);
    EXPECT_EQ(Lines(engine::LogChannel::Plain), c.lines);
    EXPECT_EQ(sdk->Calls(), c.calls);
  }
}

TEST_F(MailHelperTest, EmptyTitleGivesTheDefaultSubject) {
  MailHelper::SendFeedBackMail("");
  EXPECT_EQ(Opened().subject, "[appversion:Android 2.3.4]Feedback-Contact us");
}

TEST_F(MailHelperTest, AddressComesFromTheConfigurationElseTheDefaultSetting) {
  // No configuration component exists yet; the first SetConfig below adds one. The three sends
  // thus cover no component, a component without the key, and the key itself.
  MailHelper::SendFeedBackMail();
  EXPECT_EQ(Opened().address, MailHelper::kDefaultFeedBackMailAddress);

  SetConfig("SomethingElse", "x");
  opened.clear();
  MailHelper::SendFeedBackMail();
  EXPECT_EQ(Opened().address, MailHelper::kDefaultFeedBackMailAddress);

  SetConfig("FeedBackMailAddress", "help+game@studio.example");
  opened.clear();
  MailHelper::SendFeedBackMail();
  EXPECT_EQ(Opened().address, "help+game@studio.example");
}

TEST_F(MailHelperTest, WithoutPersistenceOrStoredIdTheUidIsZero) {
  MailHelper::SendFeedBackMail();
  EXPECT_THAT(Opened().body, HasSubstr("\nUID:0\n"));
  Add<PersistComponent>();
  opened.clear();
  MailHelper::SendFeedBackMail();
  EXPECT_THAT(Opened().body, HasSubstr("\nUID:0\n"));
}

TEST_F(MailHelperTest, SystemMailWithoutContentHasOnlyTheLineBreaks) {
  MailHelper::SendSystemMail("a@b.example", "t", std::nullopt);
  Mail mail = Opened();
  EXPECT_EQ(mail.address, "a@b.example");
  EXPECT_EQ(mail.body, "\r\n\r\n\r\n\r\n");
  EXPECT_EQ(opened[0], "mailto:a@b.example?subject=t&body=%0D%0A%0D%0A%0D%0A%0D%0A");
}

TEST_F(MailHelperTest, AddressCannotAddHeaderFields) {
  // Left raw, the "?" would end the address and make the rest a header field.
  MailHelper::SendSystemMail("a@b.example?cc=evil@example.com", "t", "x");
  EXPECT_EQ(Opened().address, "a@b.example?cc=evil@example.com");
}

TEST_F(MailHelperTest, NonAsciiTextIsEncodedAsUtf8) {
  // Each UTF-8 byte gets its own escape, so the two Chinese characters take six. Letters and
  // "-_.~" stay, and a space becomes "%20", not "+".
  EXPECT_EQ(MailHelper::EncodeMailtoPart("反馈 a-b_c.d~"), "%E5%8F%8D%E9%A6%88%20a-b_c.d~");
}

TEST_F(MailHelperTest, ScriptsSendWithAnOptionalTitle) {
  AddLua();
  RunLua("Kestrin.Runtime.MailHelper.SendFeedBackMail() Kestrin.Runtime.MailHelper.SendFeedBackMail('Bug')");
  // Two mails rule out Opened(), so the raw addresses are compared. The fatal check guards the
  // indexing below it.
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_THAT(opened[0], HasSubstr("subject=%5Bappversion%3AAndroid%202.3.4%5DFeedback-Contact%20us&"));
  EXPECT_THAT(opened[1], HasSubstr("subject=Bug&"));
}

TEST_F(MailHelperTest, ScriptsSendSystemMailWithTextOrNoContent) {
  AddLua();
  RunLua(R"(
    Kestrin.Runtime.MailHelper.SendSystemMail("a@b.example", "t", "hello")
    Kestrin.Runtime.MailHelper.SendSystemMail("a@b.example", "t", nil)
  )");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0], "mailto:a@b.example?subject=t&body=%0D%0A%0D%0A%0D%0A%0D%0Ahello");
  // A Lua nil counts as no content: the four line breaks remain and nothing follows them.
  EXPECT_EQ(opened[1], "mailto:a@b.example?subject=t&body=%0D%0A%0D%0A%0D%0A%0D%0A");
}

}  // namespace
}  // namespace kestrin::runtime
