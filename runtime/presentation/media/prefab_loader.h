#pragma once
// Instantiates one template from a bundle under a parent (its own transform by default):
// when created with loadOnAwake, else at start. The instance gets localScale (unless it is
// (1, 1, 1)) and offset added to its local position; the loader never releases it.

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"
#include "engine/lua/fwd.h"

namespace kestrin::runtime {

class PrefabLoader final : public engine::Behaviour {
  KESTRIN_OBJECT(PrefabLoader, engine::Behaviour)

 public:
  // Serialised.
  std::string abPath;
  std::string assetName;
  engine::Ref<engine::Transform> parent;
  engine::Vec3 offset;
  engine::Vec3 localScale{1, 1, 1};
  bool loadOnAwake = true;

  // The loaded instance; null before the load, after a failed one or once it is destroyed.
  engine::GameObject* instance() const { return instance_.Get(); }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;

 private:
  // A failed load is left to the asset component's own report.
  void Load();

  bool loaded_ = false;
  engine::Ref<engine::GameObject> instance_;
};

}  // namespace kestrin::runtime
