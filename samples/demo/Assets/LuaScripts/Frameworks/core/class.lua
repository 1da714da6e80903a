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

-- The life-cycle functions the framework reads from an instance and calls without
-- arguments: each becomes a closure over the instance.
local hooks = { "Awake", "Start", "Proc", "OnDestroy" }

-- "__CREATE_LUA_CLASS_FROM_CS": `instance` is the table the framework built (its fields
-- injected, "cs" its behaviour); the class is the module of that name. Lookups on the
-- instance go to its class, then to the globals.
function Class.CreateFromCS(instance, name)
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
      instance[hook] = function() return method(instance) end
    end
  end
  return class
end

-- "__CREATE_PROCEDURE_LUA_CLASS_FROM_CS": `instance` is the procedure's table ("cs" its
-- procedure); the class is the module named after the procedure. The framework calls
-- "OnEnter", "OnUpdate" and "OnLeave" with the procedure machine.
function Class.CreateProcedureFromCS(instance, name)
  local class = require(name)
  setmetatable(instance, {
    __index = function(_, key)
      local value = class[key]
      if value ~= nil then return value end
      return _G[key]
    end,
  })
  for _, hook in ipairs({ "OnEnter", "OnUpdate", "OnLeave" }) do
    local method = class[hook]
    if type(method) == "function" then
      instance[hook] = function(machine) return method(instance, machine) end
    end
  end
  return class
end

return Class
