#include "runtime/lua/ui_types.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const char* UILayerTypeName(UILayerType layer) {
  switch (layer) {
    case UILayerType::Scene:
      return "Scene";
    case UILayerType::Frist:
      return "Frist";
    case UILayerType::Second:
      return "Second";
    case UILayerType::Third:
      return "Third";
    case UILayerType::AdMiniGame:
      return "AdMiniGame";
  }
  return "";
}

void BindUITypes(engine::lua::State& lua) {
  engine::lua::BindEnum<UIType>(lua, "Kestrin.Runtime.UIType",
                                {{"None", UIType::None},
                                 {"Screen", UIType::Screen},
                                 {"Scene", UIType::Scene},
                                 {"AdMiniGameScreen", UIType::AdMiniGameScreen}});
  engine::lua::BindEnum<UILayerType>(lua, "Kestrin.Runtime.UILayerType",
                                     {{"Scene", UILayerType::Scene},
                                      {"Frist", UILayerType::Frist},
                                      {"Second", UILayerType::Second},
                                      {"Third", UILayerType::Third},
                                      {"AdMiniGame", UILayerType::AdMiniGame}});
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
