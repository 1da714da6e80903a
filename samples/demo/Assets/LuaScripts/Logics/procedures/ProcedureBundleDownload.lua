-- The bundle-download procedure: the demo's groups are all built in, so there is nothing
-- to fetch before playing.
local Class = require "class"
local Log = Kestrin.Runtime.Log

local ProcedureBundleDownload = Class.Define("ProcedureBundleDownload")

function ProcedureBundleDownload:OnEnter(machine)
  Log.Info("demo: no bundle group to fetch")
  self.cs:PrepareToNextProcedure("ProcedurePlaying")
end

return ProcedureBundleDownload
