-- The playing procedure: the splash gives way to the demo panel, opened from its bundle
-- as a screen of the first layer.
local Class = require "class"
local Settings = require "demo_settings"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root

local ProcedurePlaying = Class.Define("ProcedurePlaying")

function ProcedurePlaying:OnEnter(machine)
  Log.Info("demo: playing, after {0}", machine.LastStateName)
  Root.DestroySplashPanel()
  local PlayerPrefs = Kestrin.Runtime.PersistWayType.PlayerPrefs
  local launches = Root.Persist:GetInt(PlayerPrefs, "CommonInfos", Settings.launchCountKey, 0)
  Root.UI:OpenUISync({ ABPath = "Assets/Game/Prefabs", AssetName = "DemoPanel",
                       UIType = Kestrin.Runtime.UIType.Screen, IsModal = false, Priority = 0,
                       UILayerType = Kestrin.Runtime.UILayerType.Frist }, { launches = launches })
end

return ProcedurePlaying
