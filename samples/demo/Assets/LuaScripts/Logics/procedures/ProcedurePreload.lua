-- The preload procedure: the demo queues one step, run once the loading screen is up;
-- the framework's own last step moves on to the bundle download.
local Class = require "class"
local Log = Kestrin.Runtime.Log
local Root = Kestrin.Runtime.Root

local ProcedurePreload = Class.Define("ProcedurePreload")

function ProcedurePreload:OnEnter(machine)
  self.cs:AddStep(function()
    Root.Procedure:UpdateUILoadingProgress(1, "", true)
    Log.Info("demo: preloaded, step {0} of {1}", self.cs.CurStepIndex, self.cs.StepCount)
  end)
end

return ProcedurePreload
