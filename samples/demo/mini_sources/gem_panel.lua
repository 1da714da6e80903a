-- The Lua class of the mini game's panel: it reports its wake-up and the collisions of
-- its object.
local MiniLog = Kestrin.MiniRuntime.MiniLog

return function(instance)
  function instance.Awake()
    MiniLog.Info("gem: panel {0} awake", instance.title)
  end
  function instance.OnCollisionEnter2D(collision)
    MiniLog.Info("gem: panel hit by {0}", collision.gameObject and collision.gameObject.name or "?")
  end
  return instance
end
