#include "runtime/sdk/signin/fb_helper.h"

#include <filesystem>
#include <fstream>

#include "engine/assets/bundle_assets.h"
#include "engine/core/engine.h"
#include "engine/io/files.h"
#include "runtime/resources/paths/path.h"
#include "tests/runtime/sdk/sdk_world.h"
#include "tests/support/image_encode.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using engine::sdk::FacebookResult;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

class FBHelperTest : public testing::SdkWorldTest {
 protected:
  FBHelperTest() {
    fb->SetSdk(sdk);
    // A result lists its error, whether it was cancelled, the raw text and, for pictures, the
    // decoded image. This one is the profile that a login reads, so a plain LoggedIn() makes the
    // player "1001", "Ann".
    sdk->SetGraphResult(FBHelper::meApi, {"", false, R"({"id":"1001","name":"Ann"})"});
  }
  // Adds one entry for each answer, so a callback that ran twice or not at all shows up in the
  // list.
  std::function<void(bool)> Note() {
    return [this](bool ok) { heard.push_back(ok ? "true" : "false"); };
  }
  // Login accepts a null callback. The four frames cover its steps, which are answered one after
  // another: initialisation, login and the profile request.
  void LoggedIn() {
    fb->Login(nullptr);
    Frame(4);
  }

  std::shared_ptr<engine::sdk::FacebookSdkStandIn> sdk = std::make_shared<engine::sdk::FacebookSdkStandIn>();
  FBHelper* fb = Add<FBHelper>();
  std::vector<std::string> heard;
};

TEST_F(FBHelperTest, LoginInitialisesFirstThenReadsTheIdAndName) {
  fb->Login(Note());
  EXPECT_THAT(heard, IsEmpty());  // answers come in later frames
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("true"));
  EXPECT_EQ(fb->FBUID(), "1001");
  EXPECT_EQ(fb->FBName(), "Ann");
  EXPECT_THAT(sdk->Calls(),
              ElementsAre("Init", "LogInWithReadPermissions(gaming_profile)", "GraphGet(me?fields=id,name,picture)"));
  // This line is logged between initialisation and login, hence "loggedIn:False" although the
  // login then succeeds.
  EXPECT_THAT(Lines(LogChannel::Plain), ::testing::Contains("FB Init Result => inited:True, loggedIn:False"));
}

TEST_F(FBHelperTest, AFailedInitialisationAnswersFalseOnce) {
  sdk->SetInitSucceeds(false);
  fb->Login(Note());
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("false"));
  // No value means that no player is known. A known player without a name has an empty string
  // instead, as ProfileWithoutANameLeavesItEmpty shows.
  EXPECT_EQ(fb->FBUID(), std::nullopt);
}

TEST_F(FBHelperTest, FailedLoginLogsNoRawResult) {
  sdk->SetLoginResult({"denied", true, R"({"access_token":"EAAB-secret-token"})"});
  fb->Login(Note());
  Frame(4);
  EXPECT_THAT(heard, ElementsAre("false"));
  EXPECT_THAT(Lines(LogChannel::Error), ElementsAre("FB登录失败: error=denied, cancelled=True"));
  // The raw login result can hold an access token, so only the error and the cancelled flag may be
  // logged; every channel is searched.
  for (const auto& line : log().Lines()) EXPECT_THAT(line.text, Not(HasSubstr("EAAB-secret-token")));
}

TEST_F(FBHelperTest, ProfileWithoutANameLeavesItEmpty) {
  sdk->SetGraphResult(FBHelper::meApi, {"", false, R"({"id":"7"})"});
  LoggedIn();
  EXPECT_EQ(fb->FBUID(), "7");
  EXPECT_EQ(fb->FBName(), "");
}

TEST_F(FBHelperTest, HiddenGameStandsStillAndComesBackAtItsOwnSpeed) {
  fb->Init(nullptr);
  Frame();
  // With 2.0, the first cover saves 2 and stops time. If the second cover saved again it would
  // store 0, and the game would stay still on return. The 0.0 case shows that a game which was
  // already paused is not set running.
  for (double before : {1.0, 2.0, 0.0}) {
    engine().time().SetTimeScale(before);
    sdk->RaiseGameShown(false);
    Frame();
    EXPECT_EQ(engine().time().timeScale(), 0);
    sdk->RaiseGameShown(false);  // a second cover keeps the first saved speed
    sdk->RaiseGameShown(true);
    Frame();
    EXPECT_EQ(engine().time().timeScale(), before);
  }
}

TEST_F(FBHelperTest, LogoutWithAnExpiredTokenForgetsThePlayerWithoutLoggingOut) {
  LoggedIn();
  // An expiry of 0 lies in the past, so the token counts as expired while the player's id and name
  // are still stored.
  sdk->SetAccessTokenExpiry(0);
  EXPECT_TRUE(fb->IsFBTokenExpired());
  fb->Logout();
  EXPECT_EQ(fb->FBUID(), std::nullopt);
  EXPECT_EQ(fb->FBName(), std::nullopt);
  EXPECT_THAT(sdk->Calls(), Not(::testing::Contains("LogOut")));
}

TEST_F(FBHelperTest, FriendsAndSharingNeedALogin) {
  std::vector<std::string> friends;
  auto noteFriends = [&friends](bool ok, const std::string& json) {
    friends.push_back((ok ? "true " : "false ") + json);
  };
  fb->GetFriendsList(noteFriends);
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  Frame(2);
  // Logged out, the friends request answers false with an empty text, whereas sharing leaves only
  // its warning in the log.
  EXPECT_THAT(friends, ElementsAre("false "));
  EXPECT_THAT(heard, IsEmpty());  // sharing while logged out calls nothing back
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook 未登录。", "Facebook 未登录。"));

  LoggedIn();
  sdk->SetGraphResult(FBHelper::friendsApi, {"", false, R"({"data":[]})"});
  fb->GetFriendsList(noteFriends);
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  // The shares are all made before the next frame, each under a different result, so the result in
  // force at the time of the call is the one that counts. The first succeeds, the empty one calls
  // nothing back and the cancelled one gives "false".
  sdk->SetShareResult({"", false, ""});
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());  // empty answer: nothing
  sdk->SetShareResult({"", true, ""});
  fb->Share("https://a.example", "t", "d", "https://p.example", Note());
  Frame(2);
  EXPECT_THAT(friends, ElementsAre("false ", R"(true {"data":[]})"));
  EXPECT_THAT(heard, ElementsAre("true", "false"));
}

TEST_F(FBHelperTest, ShareWithoutACallbackChecksTheAddressesFirst) {
  LoggedIn();
  AddLua();
  SetLuaGlobal("fb", fb);
  // These stand for no address, an empty one, one without a scheme, one whose scheme is empty and
  // one whose scheme starts with a digit. Each is tried as the link and then as the picture.
  for (const char* bad : {"nil", "''", "'not an address'", "':x'", "'1a:b'"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(RunLua(std::string("fb:Share(") + bad + ", 't', 'd', 'https://p.example')"), std::exception);
    EXPECT_THROW(RunLua(std::string("fb:Share('https://a.example', 't', 'd', ") + bad + ")"), std::exception);
  }
  RunLua("fb:Share('https://a.example', 't', 'd', 'https://p.example')");
  Frame(2);
  auto calls = sdk->Calls();
  // A count of one also shows that none of the ten refused calls reached the SDK.
  EXPECT_EQ(
      std::count_if(calls.begin(), calls.end(), [](const std::string& call) { return call.starts_with("ShareLink"); }),
      1);
}

// Profile pictures: a cached one is 3x3, a downloaded one 2x2, so the callbacks tell them
// apart.
class FBPictureTest : public FBHelperTest {
 protected:
  // Four bytes per pixel, all 200: a side of 2 gives 16 bytes. The single value keeps the later
  // comparison with the cached file simple.
  static engine::DecodedImage Picture(int side) {
    return engine::DecodedImage{side, side, std::vector<uint8_t>(static_cast<size_t>(side * side * 4), 200)};
  }
  // Takes the path from the runtime's own path function, so files planted here lie where the
  // bridge looks for them.
  static std::filesystem::path CacheFile(const std::string& fbuid) {
    return Path::SDK::FB::HeaderIcon::GetFileFullPath(fbuid);
  }
  static void Cache(const std::string& fbuid, const std::string& bytes) {
    // An output stream does not create missing directories. It is a temporary, so the file is
    // closed and complete when the statement ends, and binary mode keeps the image bytes
    // unchanged.
    std::filesystem::create_directories(CacheFile(fbuid).parent_path());
    std::ofstream(CacheFile(fbuid), std::ios::binary) << bytes;
  }
  static void CachePicture(const std::string& fbuid) {
    Cache(fbuid, testing::EncodePng(3, 3, 4, std::vector<uint8_t>(36, 90)));
  }
  // Reduces a sprite to its size, such as "3x3", which tells a cached picture from a downloaded
  // one.
  static std::string Describe(const engine::Sprite* sprite) {
    if (!sprite) return "null";
    return std::to_string(sprite->texture()->width()) + "x" + std::to_string(sprite->texture()->height());
  }
  FBHelper::SpriteCallback NoteSprite() {
    return [this](std::shared_ptr<engine::Sprite> sprite) { heard.push_back(Describe(sprite.get())); };
  }
  FBHelper::PlayerInfoCallback NoteInfo() {
    // An entry reads like "1002 Bo 2x2 for 1002". The id passed to the callback comes last because
    // it is there even when the info is null. An empty name leaves two spaces in a row.
    return [this](std::shared_ptr<FBPlayerInfo> info, const std::string& fbuid) {
      heard.push_back(info ? info->uid + " " + info->name + " " + Describe(info->sprite.get()) + " for " + fbuid
                           : "null for " + fbuid);
    };
  }
  // Includes the profile request made by a login, so tests that log in compare with a count taken
  // afterwards.
  size_t GraphCalls() {
    auto calls = sdk->Calls();
    return std::count_if(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("GraphGet"); });
  }
};

TEST_F(FBPictureTest, CachedPictureWhileLoggedOutCallsBackTheSpriteThenNull) {
  CachePicture("1002");
  std::vector<engine::Vec2> pivots;
  // With the last argument true the cached picture is delivered first and a download is tried
  // after it. That is why one call can answer twice, here with null the second time because nobody
  // is logged in.
  fb->LoadHeadIcon(
      [&](std::shared_ptr<engine::Sprite> sprite) {
        heard.push_back(Describe(sprite.get()));
        if (sprite) pivots.push_back(sprite->pivot);
      },
      "1002", true);
  EXPECT_THAT(heard, ElementsAre("3x3", "null"));
  EXPECT_THAT(pivots, ElementsAre(engine::Vec2{0, 0}));  // the lower-left corner

  fb->LoadHeadIcon(NoteSprite(), "", true);  // the player, who has no id yet
  EXPECT_THAT(heard, ElementsAre("3x3", "null", "null"));
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook GetFBHeaderIconSprite uid 无效。"));
  EXPECT_EQ(GraphCalls(), 0u);
}

TEST_F(FBPictureTest, DownloadedPicturesAreCachedAndCalledBack) {
  LoggedIn();
  sdk->SetGraphResult("/1002/picture", {"", false, "", Picture(2)});
  // False skips the cache, so nothing is called back until the download is answered.
  fb->LoadHeadIcon(NoteSprite(), "1002", false);
  EXPECT_THAT(heard, IsEmpty());
  Frame(2);
  EXPECT_THAT(heard, ElementsAre("2x2"));
  EXPECT_THAT(Lines(LogChannel::Plain),
              ::testing::Contains("Facebook 用户头像下载成功。文件位置：" + CacheFile("1002").string()));
  // Decoding the written file shows that it holds the same pixels as the download, not merely that
  // it exists.
  auto cached = engine::DecodeImage(*engine::files::ReadFile(CacheFile("1002")));
  ASSERT_TRUE(cached);
  EXPECT_EQ(cached->rgba, Picture(2).rgba);

  // The next call finds it cached, then downloads again. The player's own picture has a
  // path of its own; an answer without a picture calls back null.
  heard.clear();
  fb->LoadHeadIcon(NoteSprite(), "1002", true);
  fb->LoadHeadIcon(NoteSprite(), "", false);
  Frame(2);
  // The first entry is the file cached by the earlier download, the second is the new download,
  // and the null belongs to the player's own picture, for which no answer was set.
  EXPECT_THAT(heard, ElementsAre("2x2", "2x2", "null"));
  EXPECT_THAT(sdk->Calls(), ::testing::IsSupersetOf({"GraphGet(/1002/picture)", "GraphGet(/me/picture)"}));
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook 用户头像下载失败。"));
}

TEST_F(FBPictureTest, CorruptCacheFileIsDeletedAndNamed) {
  Cache("1002", "not a picture");
  fb->LoadHeadIcon(NoteSprite(), "1002", true);
  EXPECT_THAT(heard, ElementsAre("null"));  // logged out: nothing more to fetch
  // Deleting the damaged file keeps it from being read again by the next call.
  EXPECT_FALSE(std::filesystem::exists(CacheFile("1002")));
  EXPECT_THAT(Lines(LogChannel::Warning),
              ElementsAre("Facebook 指定 uid = 1002 在本地设备上的头像文件损坏已删除完毕。"));
}

TEST_F(FBPictureTest, UnusableIdsTouchNoFileAndMakeNoRequest) {
  // The id in the player's own profile is unusable too, so falling back to the player for an empty
  // id must be refused as well.
  sdk->SetGraphResult(FBHelper::meApi, {"", false, R"({"id":"../me","name":"Ann"})"});
  LoggedIn();
  const size_t callsAfterLogin = GraphCalls();
  // An id becomes part of a file path and of a request path, so parent steps, slashes and question
  // marks are refused, as is anything longer than 64 characters.
  for (const std::string& id : {std::string("../x"), std::string("1/friends"), std::string("a?b"), std::string(65, 'a'),
                                std::string("")}) {  // empty: the player, whose id is unusable too
    SCOPED_TRACE(id);
    heard.clear();
    log().Clear();
    fb->LoadHeadIcon(NoteSprite(), id, true);
    // LoadPlayerInfo calls nothing back for an empty id, so that round passes the player's stored
    // id instead.
    fb->LoadPlayerInfo(NoteInfo(), id.empty() ? "../me" : id, true);
    Frame(2);
    EXPECT_THAT(heard, ElementsAre("null", "null for " + (id.empty() ? "../me" : id)));
    EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook GetFBHeaderIconSprite uid 无效。"));
    EXPECT_THAT(Lines(LogChannel::Error), IsEmpty());
  }
  EXPECT_EQ(GraphCalls(), callsAfterLogin);
  // Even the cache directory must not have been created.
  EXPECT_FALSE(std::filesystem::exists(Path::SDK::FB::HeaderIcon::GetRootDirectoryFullPath()));

  // Marks the limit from the other side: 64 characters pass, and one request goes out.
  fb->LoadHeadIcon(NoteSprite(), std::string(64, 'a'), false);  // the longest usable id
  EXPECT_EQ(GraphCalls(), callsAfterLogin + 1);
}

TEST_F(FBPictureTest, PlayerInfoWhileLoggedOut) {
  fb->LoadPlayerInfo(NoteInfo(), "", true);      // no id: nothing at all
  fb->LoadPlayerInfo(NoteInfo(), "1002", true);  // another user: null at once
  EXPECT_THAT(heard, ElementsAre("null for 1002"));

  // The player's own info needs no request: the cached picture and the stored name.
  LoggedIn();
  // With the token expired, the info can come only from the stored name and the cached file.
  sdk->SetAccessTokenExpiry(0);
  CachePicture("1001");
  heard.clear();
  const size_t calls = GraphCalls();
  fb->LoadPlayerInfo(NoteInfo(), "1001", true);
  EXPECT_THAT(heard, ElementsAre("1001 Ann 3x3 for 1001"));
  EXPECT_EQ(GraphCalls(), calls);
}

TEST_F(FBPictureTest, PlayerInfoAsksForThePictureOnlyWhenNoneIsCached) {
  LoggedIn();
  // The two requests differ in their fields. Nothing is cached for 1002, so its picture is asked
  // for along with the name; 1003 has a cached file, so only id and name are requested. Asking
  // with the wrong fields would find no answer.
  sdk->SetGraphResult("1002?fields=id,name,picture", {"", false, R"({"id":"1002","name":"Bo"})", Picture(2)});
  sdk->SetGraphResult("1003?fields=id,name", {"", false, R"({"id":"1003"})"});
  CachePicture("1003");
  fb->LoadPlayerInfo(NoteInfo(), "1002", true);
  fb->LoadPlayerInfo(NoteInfo(), "1003", true);
  fb->LoadPlayerInfo(NoteInfo(), "1004", false);  // no answer set: an error, no call back
  Frame(2);
  EXPECT_THAT(heard, ElementsAre("1002 Bo 2x2 for 1002", "1003  3x3 for 1003"));
  // The picture that came with the player info is written to the cache as well.
  EXPECT_TRUE(std::filesystem::exists(CacheFile("1002")));
  EXPECT_THAT(Lines(LogChannel::Plain), ::testing::Contains(R"(FB LoadPlayerInfo => {"id":"1002","name":"Bo"})"));
  EXPECT_THAT(Lines(LogChannel::Warning), ElementsAre("Facebook 用户头像下载失败。", "Facebook 用户名字获取失败。"));
}

TEST_F(FBPictureTest, ScriptsLoadPicturesAndPlayerInfo) {
  LoggedIn();
  sdk->SetGraphResult("/1002/picture", {"", false, "", Picture(2)});
  // This answer fits only a request without the picture. The inner call therefore depends on the
  // outer download having been cached before its callback runs.
  sdk->SetGraphResult("1002?fields=id,name", {"", false, R"({"id":"1002","name":"Bo"})"});
  AddLua();
  SetLuaGlobal("fb", fb);
  RunLua(R"(
    heard = {}
    fb:LoadHeadIcon(function(sprite)
      fb:LoadPlayerInfo(function(info, uid)
        heard[#heard + 1] = string.format("%s %s %s %s", uid, info.uid, info.name, tostring(info.sprite ~= nil))
      end, "1002", true)
      heard[#heard + 1] = "sprite " .. tostring(sprite ~= nil)
    end, "1002", false)
  )");
  Frame(4);
  // The inner request is answered in a later frame, so the "sprite" line, noted right after that
  // request was made, comes first.
  EXPECT_THAT(TakeHeard(), ElementsAre("sprite true", "1002 1002 Bo true"));
}

TEST_F(FBHelperTest, ScriptsLogInAndReadThePlayer) {
  AddLua();
  SetLuaGlobal("fb", fb);
  RunLua("result = nil fb:Login(function(ok) result = ok end)");
  Frame(4);
  // Scripts read the id, the name and the login state as plain fields, without a call.
  auto results = RunLua("return result, fb.FBUID, fb.FBName, fb.IsLoggedIn");
  EXPECT_EQ(results[0].AsBool(), true);
  EXPECT_EQ(*results[1].AsString(), "1001");
  EXPECT_EQ(*results[2].AsString(), "Ann");
  EXPECT_EQ(results[3].AsBool(), true);
}

}  // namespace
}  // namespace kestrin::runtime
