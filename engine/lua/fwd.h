#pragma once
// Forward declarations for headers that declare a class's BindLua.

namespace kestrin::engine::lua {
class State;
class Value;
class Table;
class Function;
}  // namespace kestrin::engine::lua
