-- The entry script of the smallest game: one template from a bundle, one stored setting
-- and one timer.
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root
local Timer = Kestrin.Runtime.Timer
local texts = require "texts"

-- The framework starts at level Error: without this, Log.Info writes nothing.
Log.SetLogLevel(Log.LogLevel.Info)

-- The globals the framework calls once this script has run. Each must be a function.
function __CREATE_LUA_CLASS_FROM_CS(instance, scriptName) return instance end
function __RELATE_LOCALIZATION_TABLE_DATA() return texts end
function __CREATE_PROCEDURE_LUA_CLASS_FROM_CS(instance, typeName) return instance end
function __ON_APPLICATION_PAUSE(paused) Log.Info("minimal: {0}", paused and "paused" or "resumed") end
function __ON_APPLICATION_QUIT() Log.Info("minimal: quitting") end
function __ON_SDK_TGA_INIT() end
function __ON_SDK_AF_CONVERSION_DATAS(datas) end
function __ON_SDK_AF_DEEPLINK_DATAS(datas) end
function __ON_SDK_FIREBASE_MESSAGE_TOKENRECEIVED_RESULT(token) end
function __ON_SDK_FIREBASE_MESSAGE_CLICK_RESULT(message) end
function __ON_GETLOCALIZATION_RESULT(key) return texts[key] or key end
SoundHelper = { PlaySoundByKey = function(key) end }

Log.Info("minimal: {0}", Root.Config:GetString("Title", false))

-- One stored setting: the number of launches, kept in the per-user data folder.
local PlayerPrefs = Kestrin.Runtime.PersistWayType.PlayerPrefs
local launches = Root.Persist:GetInt(PlayerPrefs, "Minimal", "launches", 0) + 1
Root.Persist:SetInt(PlayerPrefs, "Minimal", "launches", launches)
Root.Persist:Save(PlayerPrefs)
Log.Info("minimal: launch number {0}", launches)

-- One template from the bundle of the folder Assets/Game/Prefabs, placed under the boot
-- scene's object "World".
local world = Engine.GameObject.Find("World")
local hello = Root.Asset:LoadPrefabSync("Assets/Game/Prefabs", "Hello", world.transform)
local greeting = hello.transform:Find("Greeting").gameObject:GetComponent("Engine.UI.Text")
Log.Info("minimal: {0} says {1}", hello.name, greeting.text)

-- One timer: once, 500 ms from now.
Timer.StartTimer(500, 1, nil, function()
  Log.Info("minimal: {0}", texts.bye)
end)
