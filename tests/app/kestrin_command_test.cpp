// The `kestrin` command as a user runs it: the program itself, on a copy of the minimal
// game (samples/minimal, the game of docs/writing-a-game.md).

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "engine/io/files.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"

namespace kestrin::app {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::Not;

// Each line is searched for on its own, so other output may stand between them. "launch number 1"
// holds for a data folder that no earlier run has stored a setting in.
constexpr const char* kMinimalLines[] = {"minimal: Minimal", "minimal: launch number 1",
                                         "minimal: Hello says Hello, world", "minimal: half a second later",
                                         "minimal: quitting"};

// Every test gets its own copy of the game and its own data folder, so a test may rewrite or
// delete game files without affecting the others. The program runs as a child process; what can be
// checked is its exit status, its output and the files it leaves.
class KestrinCommandTest : public ::testing::Test {
 protected:
  // game_ already has its value here, because default member initializers run before the
  // constructor's body.
  KestrinCommandTest() { fs::copy(KESTRIN_MINIMAL_FOLDER, game_, fs::copy_options::recursive); }

  // Adds no arguments of its own, which leaves the usage and bad-option tests in control of the
  // whole command line.
  testing::ProcessResult Kestrin(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
    return testing::RunProcess(KESTRIN_COMMAND, std::move(args), env);
  }
  // `kestrin run` of the game, fast, with its data in data_.
  testing::ProcessResult Run(std::vector<std::string> extra) {
    // The extra arguments go after the shared ones: Run({"--frames", "60"}) becomes `run <game>
    // --fast --data <data> --frames 60`.
    std::vector<std::string> args{"run", game_.string(), "--fast", "--data", data_.path().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return Kestrin(args);
  }

  // root_ must stay declared above game_: members are initialized in declaration order, and game_
  // is built from root_.path().
  testing::TempFolder root_, data_;
  fs::path game_ = root_.path() / "minimal";
};

// Both runs share game_ and data_. The first leaves packed output and a stored counter behind; the
// second must find both, so it counts 2 and packs nothing.
TEST_F(KestrinCommandTest, TheMinimalGameRunsFromItsSourcesAndStoresItsSettingInTheDataFolder) {
  testing::ProcessResult first = Run({"--frames", "60"});
  ASSERT_EQ(first.status, 0) << first.output;
  for (const char* line : kMinimalLines) EXPECT_THAT(first.output, HasSubstr(line));
  // Without an output folder on the command line, the run packs into `build` inside the game
  // folder.
  EXPECT_THAT(first.output, HasSubstr("kestrin: packed " + game_.string() + " into " + (game_ / "build").string()));
  // The framework writes nothing of its own to the error channel on this road.
  EXPECT_THAT(first.output, Not(HasSubstr("无效")));
  EXPECT_TRUE(fs::exists(data_.path() / "preferences.json"));

  testing::ProcessResult second = Run({"--frames", "60"});
  EXPECT_THAT(second.output, HasSubstr("minimal: launch number 2"));
  EXPECT_THAT(second.output, Not(HasSubstr("kestrin: packed")));  // the packed output is fresh
}

TEST_F(KestrinCommandTest, PackedBundlesGoWhereTheyAreAskedAndTheGameRunsAfter) {
  testing::TempFolder out;
  testing::ProcessResult pack = Kestrin({"pack", game_.string(), out.path().string()});
  ASSERT_EQ(pack.status, 0) << pack.output;
  EXPECT_TRUE(fs::exists(out.path() / "AssetBundles/Android/version.txt"));
  // This has to be checked before the run below, since `run` packs into that same `build` folder
  // itself.
  EXPECT_FALSE(fs::exists(game_ / "build"));
  EXPECT_EQ(Run({"--frames", "60"}).status, 0);
}

TEST_F(KestrinCommandTest, WithoutDataOptionSettingsGoBelowTheUsersDataHome) {
  testing::TempFolder home;
  // Calls Kestrin directly because Run always passes --data, and this test is about the folder
  // chosen without that option.
  testing::ProcessResult run =
      Kestrin({"run", game_.string(), "--fast", "--frames", "30"}, {{"XDG_DATA_HOME", home.path().string()}});
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(home.path() / "kestrin/minimal/preferences.json"));
}

TEST_F(KestrinCommandTest, EventsReachTheGameAtTheirFrameAndQuitEndsTheRun) {
  // The entry script binds the pause callback in the first frames.
  testing::ProcessResult run =
      Run({"--frames", "100", "--event", "10:pause", "--event", "11:resume", "--event", "50:quit"});
  ASSERT_EQ(run.status, 0) << run.output;
  size_t paused = run.output.find("minimal: paused"), resumed = run.output.find("minimal: resumed");
  // npos is the largest size_t, so a missing "resumed" would pass the order check below. Both
  // positions are therefore ruled valid first.
  ASSERT_NE(paused, std::string::npos) << run.output;
  ASSERT_NE(resumed, std::string::npos) << run.output;
  EXPECT_LT(paused, resumed);
  EXPECT_THAT(run.output, HasSubstr("minimal: quitting"));
  // The quit arrives at frame 50 and that frame is not counted, which leaves 49. The limit of 100
  // is never reached.
  EXPECT_THAT(run.output, HasSubstr("kestrin: stopped after 49 frames"));
}

TEST_F(KestrinCommandTest, AStopSignalEndsTheRunThroughTheQuitNotificationAndTheNormalShutDown) {
  // The statuses follow the shell convention of 128 plus the signal number: 128 + 2 for SIGINT and
  // 128 + 15 for SIGTERM.
  for (auto [signal, status] : {std::pair{SIGINT, 130}, std::pair{SIGTERM, 143}}) {
    testing::TempFolder data;
    // No --frames is passed, so no frame limit can end the run ahead of the signal.
    testing::ChildProcess child(KESTRIN_COMMAND, {"run", game_.string(), "--data", data.path().string()});
    // The signal waits for this line, which shows that the game is past its start-up. Sent sooner,
    // it could arrive before the program is ready to handle it.
    ASSERT_TRUE(child.WaitForOutput("minimal: half a second later")) << child.Output();
    child.Signal(signal);
    // Waiting comes before the output checks because the lines they look for are written while the
    // program shuts down.
    EXPECT_EQ(child.Wait(), status) << child.Output();
    EXPECT_THAT(child.Output(), HasSubstr("minimal: quitting"));
    EXPECT_THAT(child.Output(), HasSubstr("kestrin: stopped after"));
    EXPECT_TRUE(fs::exists(data.path() / "preferences.json"));
  }
}

TEST_F(KestrinCommandTest, ABootSceneWithoutTheStartUpsComponentsIsRefusedNamingThem) {
  // Keeps two components and leaves out the five that the message must list. The list is matched
  // as one string, so the order and the separators count too.
  testing::WriteFile(game_ / "boot.json", R"({"objects": [{"name": "K", "components": [
      {"type": "Kestrin.Runtime.Root"},
      {"type": "Kestrin.Runtime.LuaComponent", "fields": {"m_EntryLuaScriptName": "main"}}]}]})");
  testing::ProcessResult run = Run({"--frames", "30"});
  EXPECT_EQ(run.status, 1);
  EXPECT_THAT(run.output, HasSubstr("the start-up needs the component(s) Kestrin.Runtime.LauncherComponent, "
                                    "Kestrin.Runtime.HotfixComponent, Kestrin.Runtime.AssetComponent, "
                                    "Kestrin.Runtime.ConfigComponent, Kestrin.Runtime.ProcedureComponent"));
  EXPECT_THAT(run.output, Not(HasSubstr("kestrin: booted")));
}

TEST_F(KestrinCommandTest, AnEntryScriptThatCannotRunEndsTheRunWithItsError) {
  struct Case {
    const char* name;
    // Gets the root of a fresh game copy and damages it before the program starts.
    std::function<void(const fs::path&)> spoil;
    const char* error;
  };
  const Case cases[] = {
      {"syntax error",
       [](const fs::path& game) {
         // Appends the bad line to the working script. Lua compiles a whole chunk before running
         // it, so an error at the very end still stops the script from starting.
         fs::path main = game / "Assets/LuaScripts/Frameworks/main.lua";
         testing::WriteFile(main, *engine::files::ReadFile(main) + "\nlocal x = = 1\n");
       },
       "unexpected symbol near '='"},
      {"raises",
       [](const fs::path& game) {
         // This script compiles and fails while running, the other way an entry script can go
         // wrong.
         testing::WriteFile(game / "Assets/LuaScripts/Frameworks/main.lua", "error('no luck')");
       },
       "no luck"},
      {"wrong entry name",
       [](const fs::path& game) {
         fs::path boot = game / "boot.json";
         std::string text = *engine::files::ReadFile(boot);
         // Searching with the quotes avoids a hit inside a longer name; 6 is the length of "main"
         // including them. If the text were absent, replace would throw on npos.
         text.replace(text.find("\"main\""), 6, "\"mainx\"");
         testing::WriteFile(boot, text);
       },
       "no module 'mainx' in the script bundles"},
  };
  for (const Case& c : cases) {
    // A new copy per case keeps one case's damage out of the next.
    testing::TempFolder root;
    fs::path game = root.path() / "minimal";
    fs::copy(KESTRIN_MINIMAL_FOLDER, game, fs::copy_options::recursive);
    c.spoil(game);
    testing::ProcessResult run =
        Kestrin({"run", game.string(), "--fast", "--frames", "60", "--data", data_.path().string()});
    EXPECT_EQ(run.status, 1) << c.name << "\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.error)) << c.name;
    // A second search starts one character after the first hit and must find nothing. If the error
    // is missing altogether, first is npos and first + 1 wraps to 0, so the search covers the
    // whole output and again finds nothing.
    size_t first = run.output.find(c.error);
    EXPECT_EQ(run.output.find(c.error, first + 1), std::string::npos) << c.name << ": named twice\n" << run.output;
    EXPECT_THAT(run.output, HasSubstr("kestrin: the entry script failed")) << c.name;
  }
}

TEST_F(KestrinCommandTest, AMissingScriptFolderEndsTheRunNamingTheFolder) {
  fs::remove_all(game_ / "Assets/LuaScripts/Tables");
  testing::ProcessResult run = Run({"--frames", "60"});
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_THAT(run.output, HasSubstr("kestrin: missing script folder(s) Assets/LuaScripts/Tables: each of the four needs"));
  // The bundle name comes from the folder path in lower case, with @ for each slash and
  // `luacscripts` in place of `luascripts`.
  EXPECT_THAT(run.output, HasSubstr("Assets/LuaScripts/Tables (bundle assets@luacscripts@tables.bundle)"));
  EXPECT_THAT(run.output, Not(HasSubstr("no such file")));
  EXPECT_THAT(run.output, Not(HasSubstr("Bundle不存在")));
}

TEST_F(KestrinCommandTest, UsageIsPrintedOnRequestWithStatusZero) {
  // The first list is empty: calling the program without arguments counts as asking for help, not
  // as an error.
  for (std::vector<std::string> args : {std::vector<std::string>{}, {"--help"}, {"run", "--help"}, {"pack", "-h"}}) {
    testing::ProcessResult help = Kestrin(args);
    EXPECT_EQ(help.status, 0) << ::testing::PrintToString(args);
    EXPECT_THAT(help.output, HasSubstr("usage:\n"));
  }
  // Help for one subcommand must not list the other one's usage.
  EXPECT_THAT(Kestrin({"pack", "--help"}).output, Not(HasSubstr("kestrin run")));
}

// "G" and "O" are never created here, so the option errors must be found before the folders are
// looked at. Status 2 sets a bad command line apart from a run that failed with 1.
TEST_F(KestrinCommandTest, BadOptionsEndWithStatusTwoNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* error;
  };
  // The numbers probe the edges of parsing. Twenty nines overflow 64 bits, 2147483648 is one above
  // the largest 32-bit int, and " 3" and "+3" are forms that strtol would accept.
  const Case cases[] = {
      {{"run", "G", "--frames", "99999999999999999999"}, "--frames takes a whole number"},
      {{"run", "G", "--frames", " 3"}, "--frames takes a whole number"},
      {{"run", "G", "--frames", "+3"}, "--frames takes a whole number"},
      {{"run", "G", "--frames", "-1"}, "--frames takes a whole number"},
      {{"run", "G", "--frames", "3", "--event", "5:quit"}, "--event 5:quit comes after the last frame"},
      {{"run", "G", "--event", "0:quit"}, "--event's FRAME takes a whole number"},
      {{"run", "G", "--event", "2:jump"}, "--event takes FRAME:pause|resume|quit|lowmemory|back"},
      {{"run", "G", "--frames"}, "--frames needs a value"},
      {{"run", "G", "--touch-script", "/no/such/script"}, "--touch-script /no/such/script: cannot be read"},
      {{"run", "G", "--speed", "2"}, "unknown option --speed"},
      {{"pack", "G", "O", "--res-version", "1e3"}, "--res-version takes a whole number"},
      {{"pack", "G", "O", "--res-version", "2147483648"}, "--res-version takes a whole number"},
      {{"pack", "G", "O", "--fast"}, "unknown option --fast"},
  };
  for (const Case& c : cases) {
    testing::ProcessResult run = Kestrin(c.args);
    EXPECT_EQ(run.status, 2) << ::testing::PrintToString(c.args) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.error)) << ::testing::PrintToString(c.args);
  }
}

TEST_F(KestrinCommandTest, TouchScriptFollowsTheFrameRulesOfEvents) {
  testing::TempFolder scripts;
  struct Case {
    const char* text;
    std::vector<std::string> extra;
    const char* error;
  };
  // Frames count from 1, so 0 is refused by the line check. Frame 5 is valid by itself and fails
  // against the limit of 3.
  const Case cases[] = {
      {"0 press 0 10 10\n", {}, "line 1: FRAME must be a whole number from 1"},
      {"5 release 0\n", {"--frames", "3"}, "frame 5 comes after the last frame (--frames 3)"},
  };
  for (const Case& c : cases) {
    // Both cases reuse one path; each write must replace the previous text.
    std::filesystem::path file = scripts.path() / "touches.txt";
    testing::WriteFile(file, c.text);
    std::vector<std::string> args{"run", "G", "--touch-script", file.string()};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    testing::ProcessResult run = Kestrin(args);
    EXPECT_EQ(run.status, 2) << run.output;
    EXPECT_THAT(run.output, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace kestrin::app
