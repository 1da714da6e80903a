#include "runtime/presentation/debug/fps.h"

#include "engine/core/engine.h"
#include "engine/lua/lua.h"
#include "runtime/core/log/txt.h"

namespace kestrin::runtime {

namespace {
constexpr auto kFpsFields = [](auto& fields) {
  fields.Field("updateInterval", &FPS::updateInterval).Field("text", &FPS::text);
};
double Now() { return engine::Engine::Current().time().realtimeSinceStartup(); }
}  // namespace

const engine::TypeInfo& FPS::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<FPS>("Kestrin.Runtime.FPS", kFpsFields);
  return type;
}

const engine::TypeInfo& TestAllAPIs::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TestAllAPIs>("Kestrin.Runtime.TestAllAPIs");
  return type;
}

void FPS::Awake() { lastUpdateTime_ = Now(); }

void FPS::Update() {
  ++frames_;
  double now = Now();
  if (now > lastUpdateTime_ + updateInterval) {
    fps = static_cast<float>(frames_ / (now - lastUpdateTime_));
    frames_ = 0;
    lastUpdateTime_ = now;
  }
  engine::Text* label = text.Get();
  if (!label) return;
  label->text = Txt::FormatWith("{0:f2}", fps);
  label->color = fps >= 38   ? engine::Color{0, 165 / 255.f, 0, 1}
                 : fps >= 30 ? engine::Color{1, 1, 0, 1}
                             : engine::Color{165 / 255.f, 0, 0, 1};
}

void FPS::BindLua(engine::lua::State& lua) {
  engine::lua::Class<FPS>(lua, "Kestrin.Runtime.FPS")
      .Base<engine::Behaviour>()
      .Fields(kFpsFields)
      .Property("fps", [](FPS& self) { return self.fps; });
  engine::lua::Class<TestAllAPIs>(lua, "Kestrin.Runtime.TestAllAPIs").Base<engine::Behaviour>();
}

}  // namespace kestrin::runtime
