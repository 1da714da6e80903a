// What the Lua reference (docs/lua-api.md) is written from: the classes that the host and
// the mini runtime bind into one state.
#include "mini_runtime/mini_registry.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <regex>

#include "engine/lua/lua.h"
#include "runtime/root/runtime_registry.h"
#include "tests/support/mini_fixture.h"

namespace kestrin::mini {
namespace {

class MiniRegistryTest : public testing::MiniTest {};

// A parameter is named as "name: type" (Class::Params) or, in a hand-written signature,
// as "type name".
bool Named(const std::string& parameter) {
  static const std::regex handWritten(R"(^\w+ [a-z]\w*)");
  return parameter == "self" || parameter == "..." || parameter.find(": ") != std::string::npos ||
         (std::regex_search(parameter, handWritten) && parameter.find(" of ") == std::string::npos &&
          parameter.find(" or ") == std::string::npos);
}

TEST_F(MiniRegistryTest, EveryBoundFunctionNamesItsParameters) {
  engine::lua::State lua;
  runtime::BindRuntime(lua);
  BindMiniRuntime(lua);
  std::vector<std::string> unnamed;
  for (const auto& doc : lua.Docs())
    for (const auto& member : doc.members) {
      if (member.signature.empty() || member.signature.front() != '(') continue;
      std::string inside = member.signature.substr(1, member.signature.find(')') - 1);
      for (size_t start = 0; !inside.empty() && start <= inside.size();) {
        size_t comma = inside.find(", ", start);
        std::string parameter = inside.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        if (!Named(parameter)) {
          unnamed.push_back(doc.luaName + "." + member.name + " " + member.signature);
          break;
        }
        if (comma == std::string::npos) break;
        start = comma + 2;
      }
    }
  EXPECT_THAT(unnamed, ::testing::IsEmpty());
}

}  // namespace
}  // namespace kestrin::mini
