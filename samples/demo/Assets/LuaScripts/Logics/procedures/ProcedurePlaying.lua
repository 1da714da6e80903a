-- The playing procedure: the loading screen gives way to the demo panel, opened from its
-- bundle on the first screen layer.
local Class = require "class"
local Settings = require "demo_settings"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root
local UIType = Kestrin.Runtime.UIType
local UILayerType = Kestrin.Runtime.UILayerType

local ProcedurePlaying = Class.Define("ProcedurePlaying")

function ProcedurePlaying:OnEnter(machine)
  Log.Info("demo: playing, after {0}", machine.LastStateName)
  Root.Procedure:HideUILoading()
  local PlayerPrefs = Kestrin.Runtime.PersistWayType.PlayerPrefs
  local launches = Root.Persist:GetInt(PlayerPrefs, "CommonInfos", Settings.launchCountKey, 0)
  Root.UI:OpenUISync({ ABPath = "Assets/Game/Prefabs", AssetName = "DemoPanel", UIType = UIType.Screen,
                       IsModal = false, Priority = 0, UILayerType = UILayerType.Frist }, { launches = launches })
end

return ProcedurePlaying
