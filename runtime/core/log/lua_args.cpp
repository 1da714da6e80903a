/*
 * Prepares Lua stack values for formatting in two stages. The textify functions run first, on the
 * bare stack, and swap tables, userdata and the like for their tostring text; ToFormatArg and
 * FormatText then only read the slots. Slots are rewritten in place, so argument numbers stay the
 * same in both stages and in the messages of BadArgument.
 */
#include "runtime/core/log/lua_args.h"

#include <limits>
#include <string>

#include "engine/lua/core.h"

namespace kestrin::runtime::lua_args {
namespace {

bool IsPlain(int type) {
  return type == LUA_TNONE || type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING;
}

}  // namespace

void TextifyArguments(lua_State* L, int first) {
  int top = lua_gettop(L);
  for (int i = first; i <= top; ++i) {
    if (IsPlain(lua_type(L, i))) continue;
    // luaL_tolstring pushes the text and lua_replace pops it into slot i, so the stack height
    // still equals top on the next round.
    luaL_tolstring(L, i, nullptr);
    lua_replace(L, i);
  }
}

void TextifySequence(lua_State* L, int index) {
  if (!lua_istable(L, index)) return;
  // A relative index would shift with the pushes below, so it is made absolute first.
  index = lua_absindex(L, index);
  lua_Unsigned length = lua_rawlen(L, index);
  int sizeHint = length > static_cast<lua_Unsigned>(std::numeric_limits<int>::max()) ? 0 : static_cast<int>(length);
  lua_createtable(L, sizeHint, 0);
  for (lua_Unsigned i = 1; i <= length; ++i) {
    lua_rawgeti(L, index, static_cast<lua_Integer>(i));
    if (!IsPlain(lua_type(L, -1))) {
      luaL_tolstring(L, -1, nullptr);
      lua_replace(L, -2);
    }
    lua_rawseti(L, -2, static_cast<lua_Integer>(i));
  }
  lua_replace(L, index);
}

void NumberToText(lua_State* L, int index) {
  if (lua_type(L, index) == LUA_TNUMBER) lua_tolstring(L, index, nullptr);
}

FormatArg ToFormatArg(lua_State* L, int index) {
  switch (lua_type(L, index)) {
    case LUA_TBOOLEAN:
      return FormatArg(lua_toboolean(L, index) != 0);
    case LUA_TNUMBER:
      // Lua gives 1 and 1.0 the same type; only this test keeps the first an integer, which D and
      // X need.
      if (lua_isinteger(L, index)) return FormatArg(static_cast<int64_t>(lua_tointeger(L, index)));
      return FormatArg(static_cast<double>(lua_tonumber(L, index)));
    case LUA_TSTRING: {
      size_t length = 0;
      const char* text = lua_tolstring(L, index, &length);
      return FormatArg(std::string_view(text, length));
    }
    case LUA_TNONE:
    case LUA_TNIL:
      return FormatArg();
    default:  // not textified: at least say what it was
      return FormatArg(luaL_typename(L, index));
  }
}

void BadArgument(int index, std::string_view function, std::string_view reason) {
  throw engine::lua::LuaError("bad argument #" + std::to_string(index) + " to '" + std::string(function) + "' (" +
                              std::string(reason) + ")");
}

// The pointer is into Lua's own string, so it holds only while that value stays on the stack.
const char* FormatText(lua_State* L, int index, std::string_view function) {
  int type = lua_type(L, index);
  if (type == LUA_TNONE || type == LUA_TNIL) return nullptr;
  if (type == LUA_TSTRING) return lua_tostring(L, index);
  BadArgument(index, function, std::string("string expected, got ") + luaL_typename(L, index));
}

}  // namespace kestrin::runtime::lua_args
