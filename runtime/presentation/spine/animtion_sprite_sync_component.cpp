/*
 * Mirrors the colour and local scale of one sprite onto the sprites under a chosen parent while an
 * animator runs. A setter names the parent, Play gathers its renderers and activates the object,
 * Update copies each frame and counts the time down, and Stop makes a last copy, hides the object
 * and runs the callback. The gathered list is kept from play to play until a setter clears it.
 */
#include "runtime/presentation/spine/animtion_sprite_sync_component.h"

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"

namespace kestrin::runtime {

namespace {
// Shared by StaticType and BindLua, so a field added here reaches the type info and the scripts
// together.
constexpr auto kSyncFields = [](auto& fields) {
  fields.Field("useRender", &AnimtionSpriteSyncComponent::useRender)
      .Field("animator", &AnimtionSpriteSyncComponent::animator);
};
}  // namespace

const engine::TypeInfo& AnimtionSpriteSyncComponent::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<AnimtionSpriteSyncComponent>("Kestrin.Runtime.AnimtionSpriteSyncComponent", kSyncFields);
  return type;
}

void AnimtionSpriteSyncComponent::Awake() {
  if (gameObject()->activeSelf()) gameObject()->SetActive(false);
}

void AnimtionSpriteSyncComponent::SetSpriteRenderTraPar(engine::Transform* traPar) {
  if (!traPar) return;
  spriteParent_ = traPar->gameObject();
  // Emptied together with cached_ so that the next Play gathers again; a play already under way
  // has nothing left to copy to.
  spriteRenderers_.clear();
  cached_ = false;
}

void AnimtionSpriteSyncComponent::SetSpriteRenderObjPar(engine::GameObject* objPar) {
  spriteParent_ = objPar;
  spriteRenderers_.clear();
  cached_ = false;
}

void AnimtionSpriteSyncComponent::Play(Callback finshCallBack) {
  if (isPlaying_) return;
  if (!cached_) {
    engine::GameObject* parent = spriteParent_.Get();
    if (!parent) return;
    for (auto* renderer : parent->GetComponentsInChildren<engine::SpriteRenderer>(false))
      if (renderer->isActiveAndEnabled()) spriteRenderers_.emplace_back(renderer);
    cached_ = true;
  }
  finishCallback_ = std::move(finshCallBack);
  // So large that subtracting a frame's time leaves the float unchanged: unless a clip length
  // replaces it, only an outside call to Stop ends the play.
  remainingTime_ = std::numeric_limits<float>::max();
  if (engine::Animator* a = animator.Get()) {
    a->Play("", 0);
    // With a callback and a first clip of 1.5 s, Update calls Stop once 1.5 s of delta time have
    // been taken off.
    if (finishCallback_ && !a->clips.empty()) remainingTime_ = a->clips.front().length;
  }
  gameObject()->SetActive(true);
  isPlaying_ = true;
}

void AnimtionSpriteSyncComponent::Copy() {
  engine::SpriteRenderer* source = useRender.Get();
  if (!source) return;
  for (const auto& renderer : spriteRenderers_) {
    if (!renderer) continue;
    renderer->color = source->color;
    renderer->transform()->SetLocalScale(source->transform()->localScale());
  }
}

void AnimtionSpriteSyncComponent::Update() {
  if (!isPlaying_) return;
  Copy();
  remainingTime_ -= static_cast<float>(engine::Engine::Current().time().deltaTime());
  if (remainingTime_ <= 0) Stop();
}

void AnimtionSpriteSyncComponent::Stop() {
  if (!isPlaying_) return;
  if (engine::Animator* a = animator.Get()) a->Play("", 0);
  Copy();
  gameObject()->SetActive(false);
  // Must be false before the callback runs, because Play returns at once while it is true.
  isPlaying_ = false;
  // Forgotten before the call: the callback may play again.
  Callback callback = std::exchange(finishCallback_, nullptr);
  if (callback) callback();
}

void AnimtionSpriteSyncComponent::BindLua(engine::lua::State& lua) {
  using S = AnimtionSpriteSyncComponent;
  engine::lua::Class<S>(lua, "Kestrin.Runtime.AnimtionSpriteSyncComponent")
      .Base<engine::Behaviour>()
      .Fields(kSyncFields)
      .Method("SetSpriteRenderTraPar", &S::SetSpriteRenderTraPar)
      .Params({"traPar"})
      .Method("SetSpriteRenderObjPar", &S::SetSpriteRenderObjPar)
      .Params({"objPar"})
      .Method(
          "Play",
          [](S& self, engine::lua::Function f) { self.Play(f.IsValid() ? Callback([f] { f.Call(); }) : Callback()); })
      .Params({"finshCallBack"})
      .Method("Stop", &S::Stop);
}

}  // namespace kestrin::runtime
