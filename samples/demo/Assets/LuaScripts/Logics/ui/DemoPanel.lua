-- The demo panel: a Lua class bound to the template's Lua behaviour. It logs its life
-- and, once started, greets with a timer.
local Class = require "class"
local Log = Kestrin.Runtime.Log
local Timer = Kestrin.Runtime.Timer

local DemoPanel = Class.Define("DemoPanel")

function DemoPanel:Awake()
  -- Injected by the behaviour: the title object, a greeting and the greeting delay.
  Log.Info("DemoPanel.Awake: {0} on {1}, launch {2}", self.greeting, self.title.name, self.cs.LuaParams.launches)
end

function DemoPanel:Start()
  Log.Info("DemoPanel.Start: greeting in {0} ms", self.greetingDelay)
  Timer.StartTimer(self.greetingDelay, self.greetingDelay, nil, function()
    Log.Info("DemoPanel: {0}", __ON_GETLOCALIZATION_RESULT("demo_greeting"))
    SoundHelper.PlaySoundByKey("greeting")
  end)
end

function DemoPanel:OnDestroy()
  Log.Info("DemoPanel.OnDestroy")
end

return DemoPanel
