// The Lua surface of the HTTP layer and the server configuration, used as scripts use it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/lua/lua.h"
#include "runtime/resources/server_config/server_config_manager.h"
#include "tests/runtime/resources/network/network_fixture.h"
#include "tests/support/image_encode.h"

namespace kestrin::runtime {
namespace {

class NetworkLuaTest : public testing::NetworkTest {
 protected:
  NetworkLuaTest() {
    BindRuntime(lua);
    engine::lua::Stack<NetworkComponent*>::Push(lua.L(), network_);
    lua_setglobal(lua.L(), "network");
    engine::lua::Stack<ConfigComponent*>::Push(lua.L(), config_);
    lua_setglobal(lua.L(), "config");
  }
  engine::lua::Value Global(const char* name) { return lua.DoString(std::string("return ") + name)[0]; }

  engine::lua::State lua;
};

TEST_F(NetworkLuaTest, ScriptsRequestAndReadTheAnswer) {
  testing::HttpPeer peer;
  peer.Serve("/lua", {.body = "from peer", .headers = {{"Date", "Tue, 15 Nov 1994 08:12:31 GMT"}}});
  peer.Serve("/image", {.body = testing::EncodePng(6, 2, 4, std::vector<uint8_t>(48, 3))});
  peer.Start();
  lua.DoString("URL = '" + peer.Url("/lua") + "'");
  lua.DoString("IMAGE = '" + peer.Url("/image") + "'");
  lua.DoString(R"(
    local R = Kestrin.Runtime
    network:Request(URL, "payload", function(d) text, time, ok = d.DataAsText, d.ServerTime, d.IsSuccess end)
    local request = network:Create(URL, "GET", 5, nil, R.NetworkPlugin.SystemHttp)
    request:AddRequestHeader("X-Lua", "1")
    request:Send(function(d) systemText = d.DataAsText end)
    network:RequestOnPost(URL, "raw", function(d) raw = d.IsError == false end)
    network:Request(IMAGE, "", function(d)
      local t = d.DataAsTexture2D
      image = t.width .. "x" .. t.height .. (t.isReadable and " readable" or "")
    end)
    assert(R.NetworkHelper.GetHostName("https://a.example.com/x") == "a.example.com")
    assert(R.NetworkHelper.Decompress(R.NetworkHelper.Compress("abc")) == "abc")
    assert(R.NetworkHelper.HEADER_ENCODING_AES == "Encoding-Aes")
    assert(network.RequestTimeout == 60 and network.ConnectTimeout == 20)
  )");
  ASSERT_TRUE(FramesUntil([&] {
    return !Global("text").IsNil() && !Global("systemText").IsNil() && !Global("raw").IsNil() &&
           !Global("image").IsNil();
  }));
  EXPECT_EQ(Global("text").AsString(), "from peer");
  EXPECT_EQ(Global("time").AsInteger(), 784887151000);
  EXPECT_EQ(Global("ok").AsBool(), true);
  EXPECT_EQ(Global("systemText").AsString(), "from peer");
  EXPECT_EQ(Global("raw").AsBool(), true);
  EXPECT_EQ(Global("image").AsString(), "6x2");
}

TEST_F(NetworkLuaTest, ScriptsReadTheServerConfigurationResults) {
  lua.DoString(R"(
    local R = Kestrin.Runtime
    local manager = config.ServerConfigManager
    assert(manager.AppUpdateResult == R.AppUpdateResult.NoUpdate)
    assert(manager.HotfixUrl == nil and manager.Config == nil and not manager.HasResUpdate)
    manager:RequestConfigAsync(function(ok) asyncResult = ok end)
    manager:RequestConfig(function(c) callbackRan = true; received = c end)
  )");
  ASSERT_TRUE(FramesUntil([&] { return !Global("asyncResult").IsNil() && !Global("callbackRan").IsNil(); }));
  EXPECT_EQ(Global("asyncResult").AsBool(), false);
  EXPECT_TRUE(Global("received").IsNil());
}

}  // namespace
}  // namespace kestrin::runtime
