-- The login procedure: it sets the language up, shows the loading screen over the splash
-- and fills its bar, and moves on to the playing procedure once the screen's opening
-- animation has finished.
local Class = require "class"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root

local ProcedureLogin = Class.Define("ProcedureLogin")

function ProcedureLogin:OnEnter(machine)
  -- This boot enters at the login procedure: the language is set up here.
  local localization = Root.Localization
  localization:Init()
  Log.Info("demo: language {0} (device {1}): {2}", localization.LanguageName, localization.SysLanguageName,
    localization:GetDefaultData("Demo_Login"))
  self.loaded = false
  Root.Procedure:ShowUILoading(true, function() self.loaded = true end)
  Root.DestroySplashPanel()
end

function ProcedureLogin:OnUpdate(machine)
  if self.leaving then return end
  local text = Root.Localization:GetDefaultData("Demo_Login")
  Root.Procedure:UpdateUILoadingProgress(self.loaded and 1 or 0.5, text, true)
  if self.loaded then
    self.leaving = true
    self.cs:PrepareToNextProcedure("ProcedurePlaying")
  end
end

function ProcedureLogin:OnLeave(machine)
  Log.Info("demo: signed in after {0:N2} s", machine.CurrentStateTime)
end

return ProcedureLogin
