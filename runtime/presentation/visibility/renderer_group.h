#pragma once
// One visibility signal for the renderers of an object and its children: it puts a
// VisibleTrigger on each gathered renderer that has none, counts the visible ones and
// raises OnVisibleChange only when the count leaves or reaches zero. It also sets layer
// and sorting for all of them at once.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/lua/fwd.h"
#include "engine/lua/value.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class VisibleTrigger;

class RendererGroup final : public engine::Behaviour {
  KESTRIN_OBJECT(RendererGroup, engine::Behaviour)

 public:
  using Handler = std::function<void(RendererGroup*, bool)>;
  using Filter = std::function<bool(engine::Renderer*)>;

  // The gathered renderers, in gathering order.
  std::vector<engine::Ref<engine::Renderer>> renderers;

  bool Visible() const { return visibleCount_ > 0; }
  int VisibleCount() const { return visibleCount_; }
  // Registration is safe from any thread; handlers run on the main thread.
  int AddOnVisibleChange(Handler handler);
  void RemoveOnVisibleChange(int id);
  void AddLuaOnVisibleChange(const engine::lua::Function& function);
  void RemoveLuaOnVisibleChange(const engine::lua::Function& function);

  // Each replaces the gathered set (inactive children included).
  void CollectAll();
  // A type that is no renderer type logs "[RendererGroup] Type Error! <type>" and keeps
  // the set.
  void CollectByType(const engine::TypeInfo& type);
  void CollectByTypeName(const std::string& typeName);
  // Without a filter nothing is gathered.
  void CollectByFilter(const Filter& filter);

  void SetLayer(int layer);
  void SetSortingLayerId(int layerId);
  void SetSortingName(const std::string& layerName);
  void SetSortingOrder(int order);

  // The object's group, added when missing, then gathered as asked.
  static RendererGroup* AddRenderGroup(engine::GameObject* go, bool collectRenderers);
  static RendererGroup* AddRenderGroup(engine::GameObject* go, const engine::TypeInfo& type);
  static RendererGroup* AddRenderGroup(engine::GameObject* go, const std::string& typeName);

  static void BindLua(engine::lua::State& lua);

 protected:
  void OnDestroy() override;

 private:
  void Gather(const engine::TypeInfo& type, const Filter* filter);
  void AttachVisibleTrigger(engine::Renderer* renderer);
  void OnRendererVisibleChanged(VisibleTrigger* trigger, bool isVisible);

  static std::vector<engine::Renderer*> s_Scratch;

  int visibleCount_ = 0;
  mutable std::mutex handlersMutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  std::vector<std::pair<engine::lua::Function, int>> luaHandlers_;
  int nextHandlerId_ = 1;
};

}  // namespace kestrin::runtime
