-- A small class system: named classes with single inheritance, and the framework's
-- class-creation callback, which makes the instance table of a Lua behaviour an object of
-- the class its script name names.
local Class = {}

-- A new class `name`, deriving from `super` when given. Methods take the instance first.
function Class.Define(name, super)
  local class = { __name = name, super = super }
  if super then setmetatable(class, { __index = super }) end
  return class
end

-- Makes `instance` an object of the class module `name`: lookups on the instance go to its
-- class, then to the globals. The framework calls the functions named in `hooks` on the
-- instance itself, so each one the class has becomes a closure over the instance.
local function Adopt(instance, name, hooks)
  local class = require(name)
  setmetatable(instance, {
    __index = function(_, key)
      local value = class[key]
      if value ~= nil then return value end
      return _G[key]
    end,
  })
  for _, hook in ipairs(hooks) do
    local method = class[hook]
    if type(method) == "function" then
      instance[hook] = function(...) return method(instance, ...) end
    end
  end
  return class
end

-- "__CREATE_LUA_CLASS_FROM_CS": `instance` is the table the framework built for a Lua
-- behaviour (its fields injected, "cs" its behaviour); the life-cycle functions take no
-- arguments.
function Class.CreateFromCS(instance, name)
  return Adopt(instance, name, { "Awake", "Start", "Proc", "OnDestroy" })
end

-- "__CREATE_PROCEDURE_LUA_CLASS_FROM_CS": `instance` is a procedure's table ("cs" its
-- procedure); its functions receive the procedure machine.
function Class.CreateProcedureFromCS(instance, name)
  return Adopt(instance, name, { "OnEnter", "OnUpdate", "OnLeave" })
end

return Class
