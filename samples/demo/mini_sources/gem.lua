-- The mini game "Gem": it reads a text from its own bundle and gives it back.
local MiniLog = Kestrin.MiniRuntime.MiniLog
local MiniRoot = Kestrin.MiniRuntime.MiniRoot

local text = MiniRoot.Asset:LoadAssetSync("TextAsset", "Assets/GameGroups/Gem/Texts", "welcome")
MiniLog.Info("gem: {0}", text and text.text or "no welcome text")
MiniRoot.Asset:UnloadAsset(text, nil, true)
