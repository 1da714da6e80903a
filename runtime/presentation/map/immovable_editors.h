#pragma once
// Data components of the immovable things inside a map's tile groups: objects (kitchens,
// storages, landmarks...) with the tiles they occupy and the objects they contain, and
// effects with the state they load in and the skeletal animations of each state.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"

namespace kestrin::runtime {

class ImmovableObjectEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(ImmovableObjectEditor, engine::Behaviour)

 public:
  // Lua sees it as ImmovableObjectEditor.Type; in C++ that name is the object's type query.
  enum class ObjectType { Kitchen = 1, Storage = 2, KitchenWare = 3, RepairElement = 4, LandmarkBuilding = 5 };

  ObjectType type{};
  int id = 0;
  int tileGroupId = 0;
  engine::Ref<engine::Tilemap> tiles;
  std::vector<int> occupyTiles;
  std::vector<engine::Ref<ImmovableObjectEditor>> containObjects;
  std::vector<int> containObjectIDs;

  static void BindLua(engine::lua::State& lua);

 protected:
  // Pins the object where the map put it (see PositionResetInEditor).
  void Awake() override;
};

class ImmovableEffectEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(ImmovableEffectEditor, engine::Behaviour)

 public:
  enum class EffectType { ParticleSystem = 1, Animator = 2, Spine = 3 };
  // The state of a tile group an effect belongs to.
  enum class MapTiledGroupState { Default = 0, Locked = 1, Inactive = 3, Active = 4, InactiveOrActive = 5 };

  // The skeletal animations an effect plays in one group state.
  struct EffectSpineModel {
    MapTiledGroupState type{};
    std::vector<std::string> spineAnimationName;
    std::string changeStateAnimationName;
    std::string createAnimationName;

    static void DescribeRecord(engine::MemberList<EffectSpineModel>& list);
  };

  EffectType effectType = EffectType::ParticleSystem;
  MapTiledGroupState effectLoadType{};
  std::vector<EffectSpineModel> spineInfos;
  bool isDifference = false;

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
