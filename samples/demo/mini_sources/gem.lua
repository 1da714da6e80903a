-- The mini game "Gem": it reads a text from its own bundle and gives it back.
local MiniLog = Kestrin.MiniRuntime.MiniLog
local MiniRoot = Kestrin.MiniRuntime.MiniRoot

local text = MiniRoot.Asset:LoadAssetSync("TextAsset", "Assets/GameGroups/Gem/Texts", "welcome")
MiniLog.Info("gem: {0}", text and text.text or "no welcome text")
MiniRoot.Asset:UnloadAsset(text, nil, true)

-- Its sounds play through the mixer of the game's resources ("Audio/GemMixer"): the group
-- "SFX" through the mixer group of the same name.
local Sound = MiniRoot.Sound
local chime = Sound:PlaySound({ABPath = "Assets/GameGroups/Gem/Sounds", AssetName = "chime", GroupName = "SFX",
  Priority = 0, Loop = false, Volume = 1, SpatialBlend = 0, MaxDistance = 100, WorldPosition = {x = 0, y = 0, z = 0}})
MiniLog.Info("gem: chime is sound {0}, mixed through {1}", chime,
  Sound:GetSoundGroup("SFX").SoundGroupHelper.AudioMixerGroup.path)

-- The texts follow the language: a change is announced one frame later. The first
-- announcement also opens the panel: by then the bridges are bound, so its Lua class can
-- be made.
local Cmd = Kestrin.MiniRuntime.MiniEventCmd
local panel = nil
MiniRoot.Event:Subscribe(Cmd.TextLocalizingRefresh, "gem", function(sender, userData, e)
  MiniLog.Info("gem: texts refreshed in {0}", MiniRoot.Localization.LanguageName)
  if panel then return end
  panel = MiniRoot.UI:OpenUISyncByLuaTable({ABPath = "Assets/GameGroups/Gem/Prefabs", AssetName = "GemPanel", UIType = 1})
  MiniLog.Info("gem: opened {0}", panel and panel.name or "nothing")
end)
MiniRoot.Localization:SetLanguage(Kestrin.MiniRuntime.MiniDefinitions.Language.French, false)
