// The Lua surface of Log, Txt and Definitions, called as the scripts call it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/engine_fixture.h"

namespace kestrin::runtime {
namespace {

using engine::LogChannel;
using ::testing::HasSubstr;

// The log level is set through static functions and outlives a single test, so the fixture sets
// Info both before and after each one. Otherwise a test that raises the level would silence the
// log lines of those after it.
class LogLuaTest : public testing::EngineTest {
 protected:
  LogLuaTest() {
    Log::SetLogLevel(Log::LogLevel::Info);
    BindRuntime(lua);
    // The short names are globals of this Lua state, and the scripts below depend on them. The
    // line reads the Kestrin table and so must follow BindRuntime.
    lua.DoString("Log = Kestrin.Runtime.Log; Txt = Kestrin.Runtime.Txt; Definitions = Kestrin.Runtime.Definitions");
  }
  ~LogLuaTest() override { Log::SetLogLevel(Log::LogLevel::Info); }

  std::vector<engine::lua::Value> Run(const std::string& code) { return lua.DoString(code); }
  std::string Text(const std::string& expression) {
    // Only a real string result is passed on. Anything else becomes the marker, so a number
    // returned where text is expected fails the comparison.
    return Run("return " + expression)[0].AsString().value_or("<not a string>");
  }
  std::string Error(const std::string& code) {
    try {
      lua.DoString(code);
    } catch (const engine::lua::LuaError& e) {
      return e.what();
    }
    return "no error";
  }

  engine::lua::State lua;
};

TEST_F(LogLuaTest, OneArgumentIsTheMessageMoreArgumentsFormat) {
  // A lone argument is never read as a format, so "{0}" is logged as it stands. Values take their
  // own spelling: 1.0 becomes "1", true becomes "True" and nil becomes empty text, also inside a
  // format ("x{0}y" gives "xy"). The line from Fatal arrives in the error channel as well.
  Run(R"(
    Log.Error("{0}")
    Log.Error("{0}_{1}", "a", 3)
    Log.Error("x{0}y", nil)
    Log.Error(1.0)
    Log.Error(3)
    Log.Error(true)
    Log.Error(nil)
    Log.Error(setmetatable({}, {__tostring = function() return "a table" end}))
    Log.Fatal("f")
  )");
  EXPECT_EQ(log().Texts(LogChannel::Error),
            (std::vector<std::string>{"{0}", "a_3", "xy", "1", "3", "True", "", "a table", "f"}));
}

TEST_F(LogLuaTest, LevelsFromLua) {
  // Warning is 2 and Info is 1, so the Debug and Info lines are dropped and only "w 2" arrives.
  auto results = Run(R"(
    Log.SetLogLevel(Log.LogLevel.Warning)
    Log.Debug("d")
    Log.Info("i {0}", 1)
    Log.Warning("w {0}", 2)
    return Log.GetLogLevel(), Log.GetIntLogLevel(), Log.LogLevel.Info, Log.LogLevel.Error
  )");
  EXPECT_THAT(log().Texts(LogChannel::Plain), ::testing::IsEmpty());
  EXPECT_EQ(log().Texts(LogChannel::Warning), std::vector<std::string>{"w 2"});
  EXPECT_EQ(results[0].AsInteger(), 2);
  EXPECT_EQ(results[1].AsInteger(), 2);
  EXPECT_EQ(results[2].AsInteger(), 1);
  EXPECT_EQ(results[3].AsInteger(), 3);
  // After this call Info is still held back and Warning still passes, the same picture as with the
  // level Warning set before.
  Run("Log.SetLogLevel(0); Log.Info('i'); Log.Warning('w0')");
  EXPECT_THAT(log().Texts(LogChannel::Plain), ::testing::IsEmpty());
  EXPECT_TRUE(log().Contains(LogChannel::Warning, "w0"));
  EXPECT_THAT(Error("Log.SetLogLevel('high')"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Log.SetLogLevel'"));
  EXPECT_EQ(Error("Log.MessageBox('m', 't', 0)"), "no error");
}

TEST_F(LogLuaTest, BadFormatsRaiseOnlyWhenTheLineGoesThrough) {
  // Lines below the level are dropped before their format is looked at, so a nil or broken format
  // goes unnoticed there. The same arguments raise as soon as they are given to Error.
  Run("Log.SetLogLevel(Log.LogLevel.Error)");
  EXPECT_EQ(Error("Log.Info(nil, 1); Log.Warning(nil, 1); Log.Debug('{', 1)"), "no error");
  EXPECT_THAT(Error("Log.Error(nil, 1)"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Log.Error' (格式无效。)"));
  EXPECT_THAT(Error("Log.Error('{', 1)"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Log.Error'"));
  EXPECT_THAT(Error("Log.Error({}, 1)"), HasSubstr("string expected, got table"));
  // Fatal takes a message only; a further argument raises instead of being ignored.
  EXPECT_THAT(Error("Log.Fatal('x {0}', 1)"), HasSubstr("'Kestrin.Runtime.Log.Fatal' (no format form"));
  EXPECT_THAT(Error("Log.Error()"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Log.Error' (message expected)"));
}

TEST_F(LogLuaTest, TxtFormatTakesOneToThreeValuesAndFormatArrayAList) {
  EXPECT_EQ(Text("Txt.Format('{0}_{1}', 'a', 3)"), "a_3");
  // 2^53 is a float in Lua. Its 16 digits are cut to 15 significant ones, which brings in the
  // exponent form, while 3.0 loses its fraction.
  EXPECT_EQ(Text("Txt.Format('{0:F2}|{1}|{2}', 2.5, 3.0, 2^53)"), "2.50|3|9.00719925474099E+15");
  // The smallest integer already has more than the three digits asked for by D3. X shows its
  // 64-bit two's complement, an 8 followed by 15 zeros.
  EXPECT_EQ(Text("Txt.Format('{0:D3}|{0:X}', math.mininteger)"), "-9223372036854775808|8000000000000000");
  EXPECT_EQ(Text("Txt.Format('{0}-{1}', nil, false)"), "-False");
  EXPECT_EQ(Text("Txt.FormatArray('{0}-{1}-{2}-{3}', {1, 'b', 3.5, true})"), "1-b-3.5-True");
  // A nil at the start of the list keeps its place: {0} becomes empty text and {1} still finds
  // 'b'.
  EXPECT_EQ(Text("Txt.FormatArray('{0}{1}', {nil, 'b'})"), "b");
  EXPECT_THAT(Error("Txt.Format('{0}')"),
              HasSubstr("bad argument #2 to 'Kestrin.Runtime.Txt.Format' (value expected)"));
  // Four values are one too many for Format, and the message names FormatArray as the call to use.
  EXPECT_THAT(Error("Txt.Format('{0}', 1, 2, 3, 4)"), HasSubstr("'Kestrin.Runtime.Txt.FormatArray'"));
  // One value fills index 0 only. The error is reported against argument 1, the format, not
  // against the missing value.
  EXPECT_THAT(Error("Txt.Format('{1}', 1)"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Txt.Format' (Index"));
  EXPECT_THAT(Error("Txt.Format('{0:Q}', 1)"), HasSubstr("Format specifier was invalid."));
}

TEST_F(LogLuaTest, NilFormatAndNilArrayRaiseTheirTexts) {
  EXPECT_THAT(Error("Txt.Format(nil, 1)"), HasSubstr("bad argument #1 to 'Kestrin.Runtime.Txt.Format' (格式无效。)"));
  EXPECT_THAT(Error("Txt.FormatArray(nil, {})"), HasSubstr("(格式无效。)"));
  // With both arguments nil the format's message wins, so the format is checked before the array.
  EXPECT_THAT(Error("Txt.FormatArray(nil, nil)"), HasSubstr("(格式无效。)"));
  EXPECT_THAT(Error("Txt.FormatArray('{0}', nil)"),
              HasSubstr("bad argument #2 to 'Kestrin.Runtime.Txt.FormatArray' (参数无效。)"));
  EXPECT_THAT(Error("Txt.FormatArray('{0}', 'x')"), HasSubstr("table expected, got string"));
}

TEST_F(LogLuaTest, ObjectsFormatAsTheirTostringTextAndMayFormatThemselves) {
  // The __tostring of `inner` calls Txt.Format while an outer Format or FormatArray is at work, so
  // the nested call must not disturb the outer one. The third result checks that FormatArray did
  // not replace the table in the caller's list by its text.
  auto results = Run(R"(
    local inner = setmetatable({}, {__tostring = function() return Txt.Format("<inner {0}>", 1) end})
    local list = {inner, 2}
    return Txt.Format("[{0}|{1}]", inner, 2), Txt.FormatArray("[{0}|{1}]", list), list[1] == inner,
           Txt.Format("{0}", Engine.GameObject.New("go")):match("^Engine.GameObject") ~= nil
  )");
  EXPECT_EQ(results[0].AsString(), "[<inner 1>|2]");
  EXPECT_EQ(results[1].AsString(), "[<inner 1>|2]");
  EXPECT_EQ(results[2].AsBool(), true);  // the caller's list is left as it was
  EXPECT_EQ(results[3].AsBool(), true);
  // An error raised inside __tostring passes through Format to the caller with its message.
  EXPECT_THAT(Error("Txt.Format('{0}', setmetatable({}, {__tostring = function() error('no text') end}))"),
              HasSubstr("no text"));
}

TEST_F(LogLuaTest, DefinitionsIndexDescriptionsByLanguageValue) {
  auto results = Run(R"(
    local L = Definitions.Language
    return Definitions.LanguageDesc[L.Unspecified], Definitions.LanguageDesc[L.English],
           Definitions.LanguageDesc[L.Vietnamese], Definitions.LanguageDesc[L.TotalNum],
           L.TotalNum, Definitions.DebugMode.None, Definitions.DebugMode.EngineFirst
  )");
  EXPECT_EQ(results[0].AsString(), "未指定");
  EXPECT_EQ(results[1].AsString(), "英语");
  EXPECT_EQ(results[2].AsString(), "越南语");
  // TotalNum, 51 here, has no description, so the lookup yields nil rather than an error.
  EXPECT_TRUE(results[3].IsNil());
  EXPECT_EQ(results[4].AsInteger(), 51);
  EXPECT_EQ(results[5].AsInteger(), 0);
  EXPECT_EQ(results[6].AsInteger(), 2);
}

}  // namespace
}  // namespace kestrin::runtime
