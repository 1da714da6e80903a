-- The playing procedure: the loading screen gives way to the demo panel, opened from its
-- bundle on the first screen layer. The bonus round's group is not a built-in one: a
-- second into play it is fetched in the background from the resource server, and its
-- badge shown once it is here.
local Class = require "class"
local Settings = require "demo_settings"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root
local Timer = Kestrin.Runtime.Timer
local UIType = Kestrin.Runtime.UIType
local UILayerType = Kestrin.Runtime.UILayerType

local ProcedurePlaying = Class.Define("ProcedurePlaying")

local bonusGroup = Settings.bonusGroup

local function ShowBonusBadge()
  local parent = Root.Scene.SceneRootGO.transform
  Root.Asset:LoadPrefabAsync("Assets/Game2/Bonus", "BonusBadge", parent, {}, function(abPath, assetName, badge)
    local label = badge.transform:Find("Label").gameObject:GetComponent("Engine.UI.Text")
    Log.Info("demo: bonus badge shows \"{0}\"", label.text)
  end)
end

-- Once present, the group stays in the data folder: a later run calls back at once.
local function FetchBonusGroup()
  local groups = Root.Hotfix.GroupManager
  local retry = Kestrin.Runtime.DownloadFailRetryType.Auto
  if not groups:Check(bonusGroup) then Log.Info("demo: fetching the on-demand group {0}", bonusGroup) end
  groups:LoadGroup(bonusGroup, 0, true, retry, function(ok)
    if not ok then return Log.Info("demo: the on-demand group {0} did not arrive", bonusGroup) end
    Log.Info("demo: the on-demand group {0} is present", bonusGroup)
    ShowBonusBadge()
  end)
end

-- A rewarded ad, watched once: the ad bridge keeps one loaded (the ad SDK's stand-in
-- answers every load and show), the reward reaches the show's callback, and the demo
-- records it with an analytics event of its own.
local function WatchRewardedAd()
  local max = Root.SDK.MAXHelper
  local shown = false
  local function Show()
    if shown then return end
    shown = true
    max:ShowRvAd({ adSpace = Settings.rewardedAdSpace, callback = function(rewarded, adType)
      Log.Info("demo: rewarded ad closed ({0}), reward {1}", adType, rewarded and "granted" or "withheld")
      if rewarded then
        Root.SDK.TGAHelper:Track("demo_reward_granted", { ad_type = adType, coins = Settings.rewardedAdCoins }, false)
      end
    end })
  end
  -- The bridge loads the next ad after each close; only the first one is shown.
  max:SetCommonLuaCallback({
    loadSuccessCallback = function(adType)
      if adType == "REWARD" then Show() end
    end,
  })
  if max:IsRvAdReady() then Show() end
end

function ProcedurePlaying:OnEnter(machine)
  Log.Info("demo: playing, after {0}", machine.LastStateName)
  Root.Procedure:HideUILoading()
  local PlayerPrefs = Kestrin.Runtime.PersistWayType.PlayerPrefs
  local launches = Root.Persist:GetInt(PlayerPrefs, "CommonInfos", Settings.launchCountKey, 0)
  -- The scene: touches pan and pinch its camera; its hero waves once.
  local camera = Root.Scene.SceneCamera
  local gestures = Root.Touch.Gestures2D
  gestures:AddSelectedObjDragEndCustomCallback(function(gesture, point, target)
    Log.Info("demo: camera panned to x {0:N1}", camera.transform.position.x)
  end)
  gestures:AddPinchEndCustomCallback(function(gesture)
    Log.Info("demo: camera pinched to size {0:N1}", camera.orthographicSize)
  end)
  local hero = Root.Scene.SceneRootGO.transform:Find("Hero").gameObject
  hero:GetComponent("Kestrin.Runtime.SpineShell"):Play("wave", false, function()
    Log.Info("demo: the hero waved")
  end)
  Root.UI:OpenUISync({ ABPath = "Assets/Game/Prefabs", AssetName = "DemoPanel", UIType = UIType.Screen,
                       IsModal = false, Priority = 0, UILayerType = UILayerType.Frist }, { launches = launches })
  Timer.StartTimer(Settings.bonusGroupDelay, Settings.bonusGroupDelay, nil, FetchBonusGroup)
  WatchRewardedAd()
end

return ProcedurePlaying
