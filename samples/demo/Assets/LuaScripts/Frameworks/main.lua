-- The demo's entry script. It defines every global the framework calls back into and the
-- sound helper and counts the launches in the preference store. The procedures' own
-- scripts (ProcedureLogin, ProcedurePreload, ProcedureBundleDownload, ProcedurePlaying)
-- take the game on from there.
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root
local Timer = Kestrin.Runtime.Timer
local Class = require "class"
local Texts = require "texts_en"
local Settings = require "demo_settings"

-- The framework starts at level Error; the demo shows its own lines.
Log.SetLogLevel(Log.LogLevel.Info)

-- ---- the framework's callbacks ----

__CREATE_LUA_CLASS_FROM_CS = Class.CreateFromCS

function __RELATE_LOCALIZATION_TABLE_DATA()
  return Texts
end

__CREATE_PROCEDURE_LUA_CLASS_FROM_CS = Class.CreateProcedureFromCS

function __ON_APPLICATION_PAUSE(paused)
  Log.Info("demo: {0}", paused and "paused" or "resumed")
end

function __ON_APPLICATION_QUIT()
  Log.Info("demo: quitting")
end

function __ON_SDK_TGA_INIT()
  Log.Info("demo: analytics ready")
end

function __ON_SDK_AF_CONVERSION_DATAS(datas)
  Log.Info("demo: conversion data, status {0}", datas.af_status)
end

function __ON_SDK_AF_DEEPLINK_DATAS(datas)
  Log.Info("demo: deep link, campaign {0}", datas.campaign)
end

function __ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT(token)
  Log.Info("demo: message token {0}", token)
end

function __ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT(message)
  Log.Info("demo: message opened")
end

function __ON_GETLOCALIZATION_RESULT(key)
  return Texts[key] or key
end

SoundHelper = {
  PlaySoundByKey = function(key)
    local id = Kestrin.Runtime.Root.Sound:PlaySound({ Name = key, ABPath = "Assets/Game/Sounds", AssetName = key,
                                                     GroupName = "Fx", Priority = 1, Volume = 1 }, false)
    Log.Info("demo: sound {0} ({1})", key, id > 0 and "playing" or "refused")
  end,
}

-- ---- the demo ----

Log.Info("demo: entry script running")

local PlayerPrefs = Kestrin.Runtime.PersistWayType.PlayerPrefs
local launches = Root.Persist:GetInt(PlayerPrefs, "CommonInfos", Settings.launchCountKey, 0) + 1
Root.Persist:SetInt(PlayerPrefs, "CommonInfos", Settings.launchCountKey, launches)
Root.Persist:Save(PlayerPrefs)
Log.Info("demo: launch number {0}", launches)

-- The event bus hands queued events over at the next frame step.
Root.Event:Subscribe(Settings.panelStartedEvent, nil, function(sender, userData, e)
  Log.Info("demo: event from {0}: {1}", sender.gameObject.name, e.Objects.greeting)
end)

-- The mini game "Gem" runs in this environment (its scripts come from its own bundles)
-- for a second, then the demo leaves it again.
local MiniRoot = Kestrin.MiniRuntime.MiniRoot
Timer.StartTimerFrame(2, 1, nil, function()
  if MiniRoot.Asset.EditorResourceMode then
    Log.Info("demo: the mini game needs its bundles; not entered in the editor resource mode")
    return
  end
  MiniRoot.Lua:LockMiniGame("Gem", "English", _G)
  Log.Info("demo: entered the mini game")
  Timer.StartTimerFrame(1000, 1000, nil, function()
    MiniRoot.Lua:UnlockMiniGame()
    Log.Info("demo: left the mini game")
  end)
end)
