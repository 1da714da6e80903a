#include "runtime/lua/ui_types.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

void BindUITypes(engine::lua::State& lua) {
  using P = PrefabType;
  using C = UICommonClickCloseType;
  engine::lua::BindEnum<P>(lua, "Kestrin.Runtime.PrefabType",
                           {{"SceneObject", P::SceneObject}, {"UIMain", P::UIMain}, {"UIAppend", P::UIAppend}});
  engine::lua::BindEnum<C>(lua, "Kestrin.Runtime.UICommonClickCloseType",
                           {{"None", C::None},
                            {"BlackBgBtn", C::BlackBgBtn},
                            {"AlphaBgBtn", C::AlphaBgBtn},
                            {"BlackBgAnimateBtn", C::BlackBgAnimateBtn},
                            {"BlackBgAnimate", C::BlackBgAnimate},
                            {"BlackBg", C::BlackBg}});
}

}  // namespace kestrin::runtime
