/*
 * Gives four empty behaviour classes their engine type descriptors and their Lua classes. Each
 * descriptor is a function-local static, built on the first StaticType call and returned by
 * reference from then on. BindMapMarkers registers the classes under the same names as the
 * descriptors carry, with engine::Behaviour as their base.
 */
#include "runtime/presentation/map/map_markers.h"

#include "engine/lua/lua.h"

namespace kestrin::runtime {

const engine::TypeInfo& UIIconImageInEditorScene::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<UIIconImageInEditorScene>("UIIconImageInEditorScene");
  return type;
}

const engine::TypeInfo& EditParticleSystem::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<EditParticleSystem>("EditParticleSystem");
  return type;
}

const engine::TypeInfo& ElementEditorInScene::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ElementEditorInScene>("ElementEditorInScene");
  return type;
}

const engine::TypeInfo& TiledMapEditorPipeGame::StaticType() {
  // The name has a "Game.Runtime." prefix that the C++ class lacks; BindMapMarkers repeats the
  // string, so change both together.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<TiledMapEditorPipeGame>("Game.Runtime.TiledMapEditorPipeGame");
  return type;
}

void BindMapMarkers(engine::lua::State& lua) {
  engine::lua::Class<UIIconImageInEditorScene>(lua, "UIIconImageInEditorScene").Base<engine::Behaviour>();
  engine::lua::Class<EditParticleSystem>(lua, "EditParticleSystem").Base<engine::Behaviour>();
  engine::lua::Class<ElementEditorInScene>(lua, "ElementEditorInScene").Base<engine::Behaviour>();
  engine::lua::Class<TiledMapEditorPipeGame>(lua, "Game.Runtime.TiledMapEditorPipeGame").Base<engine::Behaviour>();
}

}  // namespace kestrin::runtime
