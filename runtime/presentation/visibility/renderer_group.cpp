/*
 * Gathers renderers under an object, keeps a running count of the visible ones and tells its
 * handlers when the group as a whole appears or disappears. Gathering seeds the count from each
 * renderer's current state, and the attached VisibleTrigger callbacks then adjust it by one per
 * change. Native and Lua handlers share one list guarded by a mutex, with Lua functions mapped to
 * the ids of their wrappers. The setters at the end apply to whatever the last gathering kept.
 */
#include "runtime/presentation/visibility/renderer_group.h"

#include <algorithm>

#include "engine/lua/lua.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/presentation/extensions/kestrin_engine_extensions.h"
#include "runtime/presentation/visibility/visible_trigger.h"

namespace kestrin::runtime {

// Shared by all groups to reuse its capacity; Gather fills and empties it, so its contents mean
// nothing between calls.
std::vector<engine::Renderer*> RendererGroup::s_Scratch;

const engine::TypeInfo& RendererGroup::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<RendererGroup>("Kestrin.Runtime.RendererGroup");
  return type;
}

int RendererGroup::AddOnVisibleChange(Handler handler) {
  std::lock_guard lock(handlersMutex_);
  // Ids count up from 1, so a holder's initial 0 matches no entry in RemoveOnVisibleChange.
  int id = nextHandlerId_++;
  handlers_.emplace_back(id, std::move(handler));
  return id;
}

void RendererGroup::RemoveOnVisibleChange(int id) {
  std::lock_guard lock(handlersMutex_);
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void RendererGroup::AddLuaOnVisibleChange(const engine::lua::Function& function) {
  if (!function.IsValid()) return;
  // AddOnVisibleChange takes the mutex itself, so the lock for luaHandlers_ is taken only
  // afterwards; std::mutex is not recursive and holding it across the call would deadlock.
  int id = AddOnVisibleChange([function](RendererGroup* group, bool visible) { function.Call(group, visible); });
  std::lock_guard lock(handlersMutex_);
  luaHandlers_.emplace_back(function, id);
}

// Lua removes by function, not by id: the function is looked up to get the id of its wrapper. A
// function registered twice has two entries, and each call removes the earliest one left. An
// unknown function changes nothing.
void RendererGroup::RemoveLuaOnVisibleChange(const engine::lua::Function& function) {
  int id = 0;
  {
    // The inner scope releases the mutex before RemoveOnVisibleChange locks it again.
    std::lock_guard lock(handlersMutex_);
    auto it = std::find_if(luaHandlers_.begin(), luaHandlers_.end(),
                           [&](const auto& entry) { return entry.first == function; });
    if (it == luaHandlers_.end()) return;
    id = it->second;
    luaHandlers_.erase(it);
  }
  RemoveOnVisibleChange(id);
}

// Rebuilds the set and the count from scratch without raising any handler, even if the group's
// visibility differs afterwards. The cast below relies on the type being a renderer type, which
// CollectByType checks first.
void RendererGroup::Gather(const engine::TypeInfo& type, const Filter* filter) {
  renderers.clear();
  visibleCount_ = 0;
  s_Scratch.clear();
  for (engine::Component* component : gameObject()->GetComponentsInChildren(type, true))
    s_Scratch.push_back(static_cast<engine::Renderer*>(component));
  for (engine::Renderer* renderer : s_Scratch) {
    // A null pointer means no filter and keeps every renderer, while a pointer to an empty
    // function rejects every one. CollectByFilter always passes a pointer, so an empty filter
    // leaves the group empty.
    if (filter && !(*filter && (*filter)(renderer))) continue;
    renderers.emplace_back(renderer);
    // Counted here because the trigger reports only later changes, as steps of one up or down.
    if (renderer->isVisible()) ++visibleCount_;
    AttachVisibleTrigger(renderer);
  }
  s_Scratch.clear();
}

void RendererGroup::CollectAll() { Gather(engine::Renderer::StaticType(), nullptr); }

void RendererGroup::CollectByType(const engine::TypeInfo& type) {
  // Checked before Gather clears anything, so a wrong type leaves the previous set and count
  // intact.
  if (!type.Is(engine::Renderer::StaticType())) {
    Log::Error(Txt::FormatWith("[RendererGroup] Type Error! {0}", type.FullName()));
    return;
  }
  Gather(type, nullptr);
}

void RendererGroup::CollectByTypeName(const std::string& typeName) {
  const engine::TypeInfo* type = engine::TypeRegistry::Global().Resolve(typeName);
  if (!type) {
    Log::Error("[RendererGroup] Type Error! " + typeName);
    return;
  }
  CollectByType(*type);
}

void RendererGroup::CollectByFilter(const Filter& filter) { Gather(engine::Renderer::StaticType(), &filter); }

void RendererGroup::AttachVisibleTrigger(engine::Renderer* renderer) {
  // A renderer that already has a trigger (a skeletal shell's, another group's) is counted
  // but not followed: a trigger has one callback.
  if (renderer->GetComponent<VisibleTrigger>()) return;
  auto* trigger = renderer->gameObject()->AddComponent<VisibleTrigger>();
  // The trigger sits on the renderer's object and can outlive this group, so it holds a Ref and
  // checks it instead of capturing a bare pointer.
  trigger->VisibleChanged = [self = engine::Ref<RendererGroup>(this)](VisibleTrigger* t, bool visible) {
    if (RendererGroup* group = self.Get()) group->OnRendererVisibleChanged(t, visible);
  };
}

void RendererGroup::OnRendererVisibleChanged(VisibleTrigger* trigger, bool isVisible) {
  // A trigger this group put on a renderer that a later, narrower gathering left out.
  engine::Renderer* renderer = trigger->Renderer();
  if (!renderer || std::find(renderers.begin(), renderers.end(), renderer) == renderers.end()) return;
  int old = visibleCount_;
  visibleCount_ = isVisible ? old + 1 : old - 1;
  // Only a step from or to zero goes on. With two renderers appearing in turn, 0 to 1 raises true
  // and 1 to 2 is silent; as they leave, 2 to 1 is silent and 1 to 0 raises false.
  if (old != 0 && visibleCount_ != 0) return;
  Log::Info(Txt::FormatWith("visible change : {0}", visibleCount_ > 0));
  std::vector<std::pair<int, Handler>> handlers;
  {
    std::lock_guard lock(handlersMutex_);
    // Handlers run on a copy with the mutex released, so they may add or remove handlers without
    // deadlocking or disturbing the loop. One removed during the round is still called in it, and
    // one added waits for the next.
    handlers = handlers_;
  }
  for (auto& [id, handler] : handlers) handler(this, visibleCount_ > 0);
}

void RendererGroup::SetLayer(int layer) {
  // Renderers destroyed since the gathering leave empty references, which these setters skip.
  for (const auto& renderer : renderers)
    if (renderer) renderer->gameObject()->SetLayer(layer);
}

void RendererGroup::SetSortingLayerId(int layerId) {
  for (const auto& renderer : renderers)
    if (renderer) renderer->sortingLayerID = layerId;
}

void RendererGroup::SetSortingName(const std::string& layerName) {
  SetSortingLayerId(engine::SortingLayer::NameToID(layerName));
}

void RendererGroup::SetSortingOrder(int order) {
  for (const auto& renderer : renderers)
    if (renderer) renderer->sortingOrder = order;
}

// With collectRenderers false, an existing group keeps its set and count, and a new one stays
// empty until a Collect call.
RendererGroup* RendererGroup::AddRenderGroup(engine::GameObject* go, bool collectRenderers) {
  auto* group = KestrinEngineExtensions::GetOrAddComponent<RendererGroup>(go);
  if (group && collectRenderers) group->CollectAll();
  return group;
}

RendererGroup* RendererGroup::AddRenderGroup(engine::GameObject* go, const engine::TypeInfo& type) {
  auto* group = KestrinEngineExtensions::GetOrAddComponent<RendererGroup>(go);
  if (group) group->CollectByType(type);
  return group;
}

RendererGroup* RendererGroup::AddRenderGroup(engine::GameObject* go, const std::string& typeName) {
  auto* group = KestrinEngineExtensions::GetOrAddComponent<RendererGroup>(go);
  if (group) group->CollectByTypeName(typeName);
  return group;
}

void RendererGroup::OnDestroy() {
  renderers.clear();
  std::lock_guard lock(handlersMutex_);
  handlers_.clear();
  luaHandlers_.clear();
}

void RendererGroup::BindLua(engine::lua::State& lua) {
  using G = RendererGroup;
  // The handler methods exposed to Lua are the function-keyed variants, so scripts never see the
  // numeric ids.
  engine::lua::Class<G>(lua, "Kestrin.Runtime.RendererGroup")
      .Base<engine::Behaviour>()
      .Property("Visible", &G::Visible)
      .Method("AddOnVisibleChange", &G::AddLuaOnVisibleChange)
      .Params({"callback"})
      .Method("RemoveOnVisibleChange", &G::RemoveLuaOnVisibleChange)
      .Params({"callback"})
      .Method("CollectAll", &G::CollectAll)
      .Method("CollectByTypeName", &G::CollectByTypeName)
      .Params({"typeName"})
      .Method("CollectByFilter",
              [](G& self, engine::lua::Function filter) {
                // An invalid function must become an empty Filter; wrapped in the lambda below it
                // would look like a usable filter and be called for each renderer.
                if (!filter.IsValid()) return self.CollectByFilter(nullptr);
                self.CollectByFilter([filter](engine::Renderer* r) { return filter.Call<bool>(r); });
              })
      .Params({"filter"})
      .Method("SetLayer", &G::SetLayer)
      .Params({"layer"})
      .Method("SetSortingLayerId", &G::SetSortingLayerId)
      .Params({"layerId"})
      .Method("SetSortingName", &G::SetSortingName)
      .Params({"layerName"})
      .Method("SetSortingOrder", &G::SetSortingOrder)
      .Params({"order"})
      .StaticMethod("AddRenderGroup",
                    [](engine::GameObject* go, bool collect) { return G::AddRenderGroup(go, collect); })
      .Params({"go", "collectRenderers"})
      .StaticMethod("AddRenderGroup",
                    [](engine::GameObject* go, const std::string& typeName) { return G::AddRenderGroup(go, typeName); })
      .Params({"go", "TypeName"});
}

}  // namespace kestrin::runtime
