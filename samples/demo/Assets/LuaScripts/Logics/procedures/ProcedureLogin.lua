-- The login procedure: it sets the language up, shows a default text of it and moves on
-- to the playing procedure after a short while.
local Class = require "class"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root

local ProcedureLogin = Class.Define("ProcedureLogin")

-- Seconds of game time the demo stays here.
local loginSeconds = 0.5

function ProcedureLogin:OnEnter(machine)
  -- This boot enters at the login procedure: the language is set up here.
  local localization = Root.Localization
  localization:Init()
  Log.Info("demo: language {0} (device {1}): {2}", localization.LanguageName, localization.SysLanguageName,
    localization:GetDefaultData("Demo_Login"))
end

function ProcedureLogin:OnUpdate(machine)
  if not self.leaving and machine.CurrentStateTime >= loginSeconds then
    self.leaving = true
    self.cs:PrepareToNextProcedure("ProcedurePlaying")
  end
end

function ProcedureLogin:OnLeave(machine)
  Log.Info("demo: signed in after {0} s", machine.CurrentStateTime)
end

return ProcedureLogin
