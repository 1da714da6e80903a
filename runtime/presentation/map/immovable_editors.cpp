/*
 * Describes the components for immovable map objects and effects twice: to the engine's type
 * registry through StaticType and to Lua through BindLua. The field lists at the top are run by
 * both, so a member added there reaches the data form and the scripts together. An effect's
 * spineInfos is the exception: the registry gets the real list, scripts get copies whose members
 * are read-only. The one runtime behaviour is that an object pins itself in Awake.
 */
#include "runtime/presentation/map/immovable_editors.h"

#include <memory>

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/presentation/map/map_editor.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// The parameter is auto because TypeInfo::Make and lua::Class pass in different builder types, so
// calls chained here must exist on both. The strings are the names scripts use and do not follow a
// renamed C++ member.
constexpr auto kObjectFields = [](auto& fields) {
  fields.Field("type", &ImmovableObjectEditor::type)
      .Field("id", &ImmovableObjectEditor::id)
      .Field("tileGroupId", &ImmovableObjectEditor::tileGroupId)
      .Field("tiles", &ImmovableObjectEditor::tiles)
      .Field("occupyTiles", &ImmovableObjectEditor::occupyTiles)
      .Field("containObjects", &ImmovableObjectEditor::containObjects)
      .Field("containObjectIDs", &ImmovableObjectEditor::containObjectIDs);
};
// Scripts see copies of the records (see BindLua), so they may only read them.
constexpr auto kSpineModelFields = [](auto& fields) {
  using M = ImmovableEffectEditor::EffectSpineModel;
  // DescribeRecord runs this list on a MemberList, so ReadOnlyField is needed there as well as on
  // the Lua class.
  fields.ReadOnlyField("type", &M::type)
      .ReadOnlyField("spineAnimationName", &M::spineAnimationName)
      .ReadOnlyField("changeStateAnimationName", &M::changeStateAnimationName)
      .ReadOnlyField("createAnimationName", &M::createAnimationName);
};
constexpr auto kEffectFields = [](auto& fields) {
  // Keep spineInfos out of this list: BindLua runs it too and would expose the template's own
  // records.
  fields.Field("effectType", &ImmovableEffectEditor::effectType)
      .Field("effectLoadType", &ImmovableEffectEditor::effectLoadType)
      .Field("isDifference", &ImmovableEffectEditor::isDifference);
};
}  // namespace

// ---- ImmovableObjectEditor ----

const engine::TypeInfo& ImmovableObjectEditor::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<ImmovableObjectEditor>("ImmovableObjectEditor", kObjectFields);
  return type;
}

// Once the pin is on the object, its Update writes lockPos as the position, so a move made any
// other way lasts only until the next Update.
void ImmovableObjectEditor::Awake() { PositionResetInEditor::PinObject(*gameObject()); }

void ImmovableObjectEditor::BindLua(lua::State& lua) {
  // The enum names are listed by hand, so a new ObjectType value needs an entry here before
  // scripts can name it.
  lua::Class<ImmovableObjectEditor>(lua, "ImmovableObjectEditor")
      .Base<engine::Behaviour>()
      .Enum<ObjectType>("Type", {{"Kitchen", ObjectType::Kitchen},
                                 {"Storage", ObjectType::Storage},
                                 {"KitchenWare", ObjectType::KitchenWare},
                                 {"RepairElement", ObjectType::RepairElement},
                                 {"LandmarkBuilding", ObjectType::LandmarkBuilding}})
      .Fields(kObjectFields);
}

// ---- ImmovableEffectEditor ----

void ImmovableEffectEditor::EffectSpineModel::DescribeRecord(engine::MemberList<EffectSpineModel>& list) {
  kSpineModelFields(list);
}

const engine::TypeInfo& ImmovableEffectEditor::StaticType() {
  // spineInfos reaches Lua as copies (see BindLua), so only the data form lists it.
  static const engine::TypeInfo type = engine::TypeInfo::Make<ImmovableEffectEditor>(
      "ImmovableEffectEditor", [](engine::TypeBuilder<ImmovableEffectEditor>& t) {
        kEffectFields(t);
        t.Field("spineInfos", &ImmovableEffectEditor::spineInfos);
      });
  return type;
}

void ImmovableEffectEditor::BindLua(lua::State& lua) {
  lua::Class<EffectSpineModel>(lua, "ImmovableEffectEditor.EffectSpineModel").Fields(kSpineModelFields);
  lua::Class<ImmovableEffectEditor>(lua, "ImmovableEffectEditor")
      .Base<engine::Behaviour>()
      .Enum<EffectType>("EffectType", {{"ParticleSystem", EffectType::ParticleSystem},
                                       {"Animator", EffectType::Animator},
                                       {"Spine", EffectType::Spine}})
      .Enum<MapTiledGroupState>("MapTiledGroupState", {{"Default", MapTiledGroupState::Default},
                                                       {"Locked", MapTiledGroupState::Locked},
                                                       {"Inactive", MapTiledGroupState::Inactive},
                                                       {"Active", MapTiledGroupState::Active},
                                                       {"InactiveOrActive", MapTiledGroupState::InactiveOrActive}})
      .Fields(kEffectFields)
      // Copies: the list is the template's data.
      .Property("spineInfos", [](ImmovableEffectEditor& self) {
        // Each read builds a new list: three records mean three fresh copies, and an empty list
        // gives an empty result. Scripts that loop should read the property once and keep it.
        std::vector<std::shared_ptr<EffectSpineModel>> copies;
        for (const EffectSpineModel& model : self.spineInfos)
          copies.push_back(std::make_shared<EffectSpineModel>(model));
        return copies;
      });
}

}  // namespace kestrin::runtime
