-- The demo panel: a Lua class bound to the template's Lua behaviour. It logs its life,
-- announces its start on the event bus and greets once its timer has run.
local Class = require "class"
local Settings = require "demo_settings"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root
local Timer = Kestrin.Runtime.Timer

local DemoPanel = Class.Define("DemoPanel")

function DemoPanel:Awake()
  -- Injected by the behaviour: the title object, a greeting and the greeting delay.
  Log.Info("DemoPanel.Awake: {0} on {1}, launch {2}", self.greeting, self.title.name, self.cs.LuaParams.launches)
end

function DemoPanel:Start()
  Log.Info("DemoPanel.Start: greeting in {0} ms", self.greetingDelay)
  Root.Event:Fire(self.cs, Settings.panelStartedEvent, { greeting = self.greeting })
  Timer.StartTimer(self.greetingDelay, self.greetingDelay, nil, function()
    Log.Info("DemoPanel: {0}", __ON_GETLOCALIZATION_RESULT("demo_greeting"))
    SoundHelper.PlaySoundByKey("greeting")
  end)
end

function DemoPanel:OnDestroy()
  Log.Info("DemoPanel.OnDestroy")
end

return DemoPanel
