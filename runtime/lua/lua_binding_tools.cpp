/*
 * Holds two fixed lists of type names and the conversion that lets a reflection name be looked up
 * in them. IsIgnoreNotGenWarning converts its argument with GetTypeName, then searches the
 * reflection list and the suppressed list in turn. BindLua offers the reflection list and both
 * functions to scripts.
 */
#include "runtime/lua/lua_binding_tools.h"

#include <algorithm>

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const std::vector<std::string>& LuaBindingTools::LuaReflectionTypeList() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Entries are compared as exact text: a generic type needs "<", ">" and a comma without a
  // space, as GetTypeName leaves them.
  static const std::vector<std::string> types = {
      // engine
      "Engine.BoxCollider2D", "Engine.CircleCollider2D", "Engine.PolygonCollider2D", "Engine.EdgeCollider2D",
      "Engine.TrailRenderer", "Engine.SpriteMask", "Engine.Grid", "Engine.TilemapRenderer", "Engine.SpriteAtlas",
      "Engine.SpriteShapeController", "Engine.SpriteShapeRenderer", "Engine.Texture", "Engine.Texture2D",
      "Engine.RenderTexture", "Engine.VideoPlayer", "Engine.Font", "Engine.UI.CanvasScaler.ScaleMode",
      "Engine.UI.CanvasScaler.ScreenMatchMode", "Engine.PlayableDirector",
      // framework
      "Kestrin.Runtime.ProcedureHotfix", "Kestrin.Runtime.CipherHelper",
      "Kestrin.Runtime.StateMachine<Kestrin.Runtime.ProcedureComponent>", "Kestrin.Runtime.Path.DownloadTexture",
      "Kestrin.Runtime.AssetBundleNameUtil", "Kestrin.Runtime.CustomText", "Kestrin.Runtime.SystemHttpRequest",
      "Kestrin.Runtime.ClientHttpRequest", "System.Collections.Generic.List<Kestrin.Runtime.SpineShell>",
      "System.Collections.Generic.Dictionary<System.Int32,Kestrin.Runtime.SpineShell>"};
  return types;
}

const std::vector<std::string>& LuaBindingTools::IgnoreNotGenWarningTypeNames() {
  static const std::vector<std::string> names = {"System.Action",
                                                 "System.Action<System.Boolean>",
                                                 "System.Action<System.String>",
                                                 "System.Action<Kestrin.Runtime.LuaTable>",
                                                 "System.Func<Kestrin.Runtime.LuaTable>",
                                                 "System.Func<System.String,System.String>",
                                                 "Engine.TweenCallback",
                                                 "Engine.Spine.AnimationState.TrackEntryDelegate"};
  return names;
}

// Works in one pass, character by character, so nested brackets need no matching.
// "System.Func`2[System.String,System.String]" loses "`2" and becomes
// "System.Func<System.String,System.String>". A name already in display form comes back unchanged.
std::string LuaBindingTools::GetTypeName(std::string_view typeName) {
  std::string name;
  for (size_t i = 0; i < typeName.size(); ++i) {
    char c = typeName[i];
    // Skips the backtick here and its digit through the extra increment. The bounds test comes
    // before the digit is read, so a backtick at the end of the name is copied like any other
    // character, as is one followed by a digit outside 1 to 5.
    if (c == '`' && i + 1 < typeName.size() && typeName[i + 1] >= '1' && typeName[i + 1] <= '5') {
      ++i;
    } else if (c == '+') {
      name += '.';
    } else if (c == '[') {
      name += '<';
    } else if (c == ']') {
      name += '>';
    } else {
      name += c;
    }
  }
  return name;
}

bool LuaBindingTools::IsIgnoreNotGenWarning(std::string_view typeName) {
  // Both lists hold display names; a type may come by its reflection name.
  std::string name = GetTypeName(typeName);
  const auto& types = LuaReflectionTypeList();
  if (std::find(types.begin(), types.end(), name) != types.end()) return true;
  const auto& names = IgnoreNotGenWarningTypeNames();
  return std::find(names.begin(), names.end(), name) != names.end();
}

void LuaBindingTools::BindLua(engine::lua::State& lua) {
  // The property's lambda returns the list by value, so the binding is handed a copy and not the
  // static vector itself.
  engine::lua::Class<LuaBindingTools>(lua, "Kestrin.Runtime.LuaBindingTools")
      .StaticProperty("LuaReflectionTypeList", [] { return LuaReflectionTypeList(); })
      .StaticMethod("GetTypeName", [](const std::string& typeName) { return GetTypeName(typeName); })
      .Params({"typeName"})
      .StaticMethod("IsIgnoreNotGenWarning",
                    [](const std::string& typeName) { return IsIgnoreNotGenWarning(typeName); })
      .Params({"typeName"});
}

}  // namespace kestrin::runtime
