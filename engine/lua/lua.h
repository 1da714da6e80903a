#pragma once
// The Lua binding: state, handles, conversions and class binding.

#include "engine/lua/binding.h"
#include "engine/lua/core.h"
#include "engine/lua/stack.h"
#include "engine/lua/state.h"
#include "engine/lua/value.h"
