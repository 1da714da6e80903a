-- The login procedure: the launch has set the language up and the splash has put the
-- loading screen up; the demo signs in at once and moves on to the preload.
local Class = require "class"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root

local ProcedureLogin = Class.Define("ProcedureLogin")

function ProcedureLogin:OnEnter(machine)
  local localization = Root.Localization
  Log.Info("demo: language {0} (device {1}): {2}", localization.LanguageName, localization.SysLanguageName,
    localization:GetDefaultData("Demo_Login"))
  Log.Info("demo: resources {0}, title \"{1}\"", Root.Version, Root.Config:GetString("DemoTitle", false))
  Root.Procedure:UpdateUILoadingProgress(0.5, localization:GetDefaultData("Demo_Login"), true)
  self.cs:PrepareToNextProcedure("ProcedurePreload")
end

function ProcedureLogin:OnLeave(machine)
  Log.Info("demo: signed in after {0:N2} s", machine.CurrentStateTime)
end

return ProcedureLogin
