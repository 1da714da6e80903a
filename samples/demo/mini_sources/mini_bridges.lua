-- The bridge module of the demo's mini game "Gem": the globals the mini runtime calls.
local MiniLog = Kestrin.MiniRuntime.MiniLog
local MiniRoot = Kestrin.MiniRuntime.MiniRoot

-- A script's module is a function that makes the class of an instance table.
function __MINI_CREATE_LUA_CLASS_FROM_CS(instance, scriptName)
  return require(scriptName)(instance)
end

function mini_application_pause_callback(paused)
  MiniLog.Info("gem: {0}", paused and "paused" or "resumed")
end

function mini_application_quit_callback()
  MiniLog.Info("gem: quitting")
end

function mini_keyboards_up_callback(keyCode)
end

function mini_get_res_def_info_callback(name)
  return nil
end

function mini_ui_localizing_callback(key)
  return key
end

MiniLog.Info("gem: bridges bound, language {0}", MiniRoot.Localization.LanguageName)
require "gem"
