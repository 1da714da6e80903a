/*
 * Implements the map template components and binds them to Lua, with one field list per component
 * shared by the type registry and the scripts. The map root finds its groups, frames and coverings
 * by searching the object tree at each call, so nothing is cached and results follow the tree as
 * it stands. Asset folders are derived from the map's type, id and AssectPath. Frames work out
 * their path by climbing to the nearest tile group, and their export refreshes that path first.
 * Map roots and tile groups add a PositionResetInEditor in Awake, which then holds their position.
 */
#include "runtime/presentation/map/map_editor.h"

#include <cctype>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"
#include "runtime/presentation/map/immovable_editors.h"

namespace kestrin::runtime {

namespace lua = engine::lua;

namespace {
// The template values of each component, read by the type registry and by Lua alike.
constexpr auto kMapEditorFields = [](auto& fields) {
  // These strings are the script-side names, odd spellings included, so a corrected spelling here
  // would break scripts that read the old one.
  fields.Field("exportToGame2", &MapEditor::exportToGame2)
      .Field("mapType", &MapEditor::mapType)
      .Field("mapId", &MapEditor::mapId)
      .Field("tileWidth", &MapEditor::tileWidth)
      .Field("tileHeight", &MapEditor::tileHeight)
      .Field("mapSize", &MapEditor::mapSize)
      .Field("defaultCameraSize", &MapEditor::defaultCameraSize)
      .Field("defaultCameraPos", &MapEditor::defaultCameraPos)
      .Field("cameraSpringBackValue", &MapEditor::cameraSpringBackValue)
      .Field("PinchMinScale", &MapEditor::PinchMinScale)
      .Field("PinchMaxScale", &MapEditor::PinchMaxScale)
      .Field("cameraDragBottomLeft", &MapEditor::cameraDragBottomLeft)
      .Field("cameraDragTopRight", &MapEditor::cameraDragTopRight)
      .Field("floorTileMap", &MapEditor::floorTileMap)
      .Field("defaultTileGroup", &MapEditor::defaultTileGroup)
      .Field("cameraEdgeSizeRepair", &MapEditor::cameraEdgeSizeRepair)
      .Field("AssectPath", &MapEditor::AssectPath)
      .Field("isDifference", &MapEditor::isDifference)
      .Field("isCloudArea", &MapEditor::isCloudArea)
      .Field("CloudAreaTileMap", &MapEditor::CloudAreaTileMap);
};
constexpr auto kTileGroupFields = [](auto& fields) {
  fields.Field("id", &TileGroupEditor::id)
      .Field("uiPos", &TileGroupEditor::uiPos)
      .Field("tiles", &TileGroupEditor::tiles)
      .Field("initElements", &TileGroupEditor::initElements)
      .Field("lockedFacade", &TileGroupEditor::lockedFacade)
      .Field("inactiveFacade", &TileGroupEditor::inactiveFacade)
      .Field("immovableFrames", &TileGroupEditor::immovableFrames);
};
constexpr auto kFrameFields = [](auto& fields) {
  fields.Field("id", &ImmovableFrameEditor::id)
      .Field("localPath", &ImmovableFrameEditor::localPath)
      .Field("MapTileGroupID", &ImmovableFrameEditor::MapTileGroupID);
};
constexpr auto kCoveringFields = [](auto& fields) {
  fields.Field("coveringType", &ImmovableCoveringEditor::coveringType)
      .Field("MapGroupID", &ImmovableCoveringEditor::MapGroupID)
      .Field("isResourceSplit", &ImmovableCoveringEditor::isResourceSplit);
};
constexpr auto kKWTileFields = [](auto& fields) {
  fields.Field("rotation", &KWTile::rotation).Field("scale", &KWTile::scale);
};
constexpr auto kPinFields = [](auto& fields) { fields.Field("lockPos", &PositionResetInEditor::lockPos); };
}  // namespace

// ---- MapEditor ----

const engine::TypeInfo& MapEditor::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<MapEditor>("MapEditor", kMapEditorFields);
  return type;
}

// The result becomes part of asset names and folders, so changing a string changes where a map's
// assets are looked for: LTE with mapId 12 gives "LTE12".
const char* MapEditor::MapTypeName(MapType type) {
  switch (type) {
    case MapType::Home:
      return "Home";
    case MapType::Sprite:
      return "Sprite";
    case MapType::LTE:
      return "LTE";
    case MapType::Zuza:
      return "Zuza";
  }
  // Reached for a number that has no enumerator, such as 4, which the enum skips. defaultAssetName
  // is then the bare map id.
  return "";
}

void MapEditor::Awake() { PositionResetInEditor::PinObject(*gameObject()); }

// The rectangle runs from the bottom-left marker, with z dropped. Markers at (-10, -6) and (14, 8)
// give x -10, y -6, width 24, height 14. If either marker is unset the result is a default
// rectangle, so callers cannot tell that case from the value of a real area of the same size.
engine::Rect MapEditor::cameraDragRect() const {
  if (!cameraDragBottomLeft || !cameraDragTopRight) return {};
  engine::Vec3 a = cameraDragBottomLeft->position(), b = cameraDragTopRight->position();
  return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// Only active groups are listed, whereas tileFrame and coverings also search inactive objects. A
// frame can therefore appear there while its switched-off group is absent here.
std::vector<TileGroupEditor*> MapEditor::tileGroups() const {
  return gameObject()->GetComponentsInChildren<TileGroupEditor>(false);
}

std::vector<ImmovableFrameEditor*> MapEditor::tileFrame() const {
  return gameObject()->GetComponentsInChildren<ImmovableFrameEditor>(true);
}

std::map<int, std::map<int, ImmovableCoveringEditor*>> MapEditor::coverings() const {
  std::map<int, std::map<int, ImmovableCoveringEditor*>> out;
  for (ImmovableCoveringEditor* c : gameObject()->GetComponentsInChildren<ImmovableCoveringEditor>(true)) {
    // The group's entry is created on first sight and always ends up filled, because a pair can
    // only be a duplicate once the entry holds something.
    auto& byType = out[c->MapGroupID];
    int kind = static_cast<int>(c->coveringType);
    // The first covering found wins. With two Grey coverings in group 4, out[4][1] keeps the first
    // and the second is only logged; overwriting would make the result depend on the last one
    // found.
    if (byType.contains(kind)) {
      engine::EngineLog::Error("重复遮罩ID和状态  gameObjectName " + c->gameObject()->name() + "   groupID " +
                               std::to_string(c->MapGroupID) + "  coveringType " +
                               ImmovableCoveringEditor::CoveringTypeName(c->coveringType));
      continue;
    }
    byType[kind] = c;
  }
  return out;
}

std::string MapEditor::defaultAssetName() const { return MapTypeName(mapType) + std::to_string(mapId); }

// The Game2 folder uses the asset name with its first letter upper case and the rest lower case,
// while path() appends the name unchanged. LTE with id 12 and an empty AssectPath gives
// "Assets/Game2/Lte12/Maps", and path() gives "Assets/Game2/Lte12/Maps/LTE12".
std::string MapEditor::mapsRoot() const {
  if (!exportToGame2) return "Assets/Game/Maps";
  std::string name = assetName();
  for (size_t i = 0; i < name.size(); ++i) {
    // toupper and tolower are undefined for negative values other than EOF, hence the unsigned
    // cast. Bytes from 0x80 up are left alone so that multi-byte UTF-8 characters stay intact.
    auto c = static_cast<unsigned char>(name[i]);
    if (c < 0x80) name[i] = static_cast<char>(i == 0 ? std::toupper(c) : std::tolower(c));
  }
  return "Assets/Game2/" + name + "/Maps";
}

void MapEditor::BindLua(lua::State& lua) {
  // The properties are computed at each read, and tileGroups, tileFrame and coverings search the
  // tree, so scripts should hold on to the result. Note the two names that differ only in case:
  // mapSize is the template's own value, MapSize the constant 1000.
  lua::Class<MapEditor>(lua, "MapEditor")
      .Base<engine::Behaviour>()
      .Enum<MapType>(
          "MapType",
          {{"Home", MapType::Home}, {"Sprite", MapType::Sprite}, {"LTE", MapType::LTE}, {"Zuza", MapType::Zuza}})
      .Fields(kMapEditorFields)
      .Property("cameraDragRect", &MapEditor::cameraDragRect)
      .Property("tileGroups", &MapEditor::tileGroups)
      .Property("tileFrame", &MapEditor::tileFrame)
      // coverings[groupId][coveringType]
      .Property("coverings", &MapEditor::coverings)
      .Property("assetName", &MapEditor::assetName)
      .Property("path", &MapEditor::path)
      .Property("abPath", &MapEditor::abPath)
      .Property("effectABPath", &MapEditor::effectABPath)
      .Property("tilePaletteABPath", &MapEditor::tilePaletteABPath)
      .Property("abDifferencePath", &MapEditor::abDifferencePath)
      .Constant("MapSize", MapSize);
}

// ---- TileGroupEditor ----

const engine::TypeInfo& TileGroupEditor::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<TileGroupEditor>("TileGroupEditor", kTileGroupFields);
  return type;
}

void TileGroupEditor::Awake() { PositionResetInEditor::PinObject(*gameObject()); }

// Null both when no inactive facade is set and when the facade object itself carries no Tilemap;
// its children are not searched.
engine::Tilemap* TileGroupEditor::inactiveTiles() const {
  return inactiveFacade ? inactiveFacade->GetComponent<engine::Tilemap>() : nullptr;
}

std::vector<ImmovableObjectEditor*> TileGroupEditor::immovableObjects() const {
  return gameObject()->GetComponentsInChildren<ImmovableObjectEditor>(true);
}

std::vector<ImmovableEffectEditor*> TileGroupEditor::immovableEffects() const {
  return gameObject()->GetComponentsInChildren<ImmovableEffectEditor>(true);
}

// References already set are never replaced, so hand-made assignments survive and the call can be
// repeated. A missing child, or one without the needed Tilemap, leaves its reference empty, and a
// later call tries again.
void TileGroupEditor::CheakMountComponent() {
  engine::GameObject* self = gameObject();
  if (!uiPos)
    if (engine::GameObject* o = self->FindChild("position")) uiPos = o->transform();
  if (!tiles)
    if (engine::GameObject* o = self->FindChild("tiles")) tiles = o->GetComponent<engine::Tilemap>();
  if (!initElements)
    if (engine::GameObject* o = self->FindChild("elements")) initElements = o->GetComponent<engine::Tilemap>();
  if (!lockedFacade) lockedFacade = self->FindChild("cover/locked");
  // inactiveTiles reads this reference, so on a template where it was unset that call returns null
  // until this line has found the child.
  if (!inactiveFacade) inactiveFacade = self->FindChild("cover/inactive");
}

void TileGroupEditor::BindLua(lua::State& lua) {
  lua::Class<TileGroupEditor>(lua, "TileGroupEditor")
      .Base<engine::Behaviour>()
      .Fields(kTileGroupFields)
      .Property("assetName", &TileGroupEditor::assetName)
      .Property("inactiveTiles", &TileGroupEditor::inactiveTiles)
      .Property("immovableObjects", &TileGroupEditor::immovableObjects)
      .Property("immovableEffects", &TileGroupEditor::immovableEffects)
      .Method("CheakMountComponent", &TileGroupEditor::CheakMountComponent);
}

// ---- ImmovableFrameEditor ----

const engine::TypeInfo& ImmovableFrameEditor::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<ImmovableFrameEditor>("ImmovableFrameEditor", kFrameFields);
  return type;
}

// Builds the path from the group's child down to this object, both names included, leaving out the
// group itself. Under Map/Group3/props/chair, with the group component on Group3, the path is
// "props/chair".
void ImmovableFrameEditor::RefreshLocalPath() {
  const engine::GameObject* stop = nullptr;
  // The climb starts at the parent, so a group component on the frame's own object does not count,
  // and the nearest group above wins. With no group found, MapTileGroupID keeps its earlier value.
  for (const engine::GameObject* o = gameObject()->parent(); o; o = o->parent())
    if (auto* group = o->GetComponent<TileGroupEditor>()) {
      MapTileGroupID = group->id;
      stop = o;
      break;
    }
  std::vector<std::string> names;
  // Names are gathered from the leaf upwards, so the loop that joins them runs in reverse.
  for (const engine::GameObject* o = gameObject(); o && o != stop; o = o->parent()) names.push_back(o->name());
  // Without a group the top-level object's name is left out.
  if (!stop && !names.empty()) names.pop_back();
  // Must be emptied before joining: the loop appends, and it also uses emptiness to decide whether
  // a slash is needed.
  localPath.clear();
  for (auto it = names.rbegin(); it != names.rend(); ++it) localPath += (localPath.empty() ? "" : "/") + *it;
}

// Refreshing first makes the export match the current tree, and it also updates localPath and
// MapTileGroupID on the component.
std::string ImmovableFrameEditor::GetExportParam(int tableCount, bool prettyPrint) {
  RefreshLocalPath();
  const std::string fields[] = {"id = " + std::to_string(id) + ",",
                                "mapGroup = " + std::to_string(MapTileGroupID) + ",", "path = \"" + localPath + "\","};
  std::string indent;
  // A tableCount of zero or less simply gives no indent.
  for (int i = 0; prettyPrint && i < tableCount; ++i) indent += "    ";
  std::string out;
  // Each field ends in its own comma, so the compact form needs no separator: id 7 in group 3
  // gives id = 7,mapGroup = 3,path = "props/chair",
  for (const std::string& field : fields) out += prettyPrint ? indent + field + "\n" : field;
  return out;
}

void ImmovableFrameEditor::BindLua(lua::State& lua) {
  lua::Class<ImmovableFrameEditor>(lua, "ImmovableFrameEditor")
      .Base<engine::Behaviour>()
      .Fields(kFrameFields)
      .Method("GetExportParam", &ImmovableFrameEditor::GetExportParam)
      .Params({"tableCount", "prettyPrint"});
}

// ---- ImmovableCoveringEditor ----

const engine::TypeInfo& ImmovableCoveringEditor::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<ImmovableCoveringEditor>("ImmovableCoveringEditor", kCoveringFields);
  return type;
}

// The name completes GetAssetName, so Grey in group 4 gives "covering4Grey". A value outside the
// enum adds nothing after the number.
const char* ImmovableCoveringEditor::CoveringTypeName(CoveringType type) {
  return type == CoveringType::Grey ? "Grey" : type == CoveringType::Highlighting ? "Highlighting" : "";
}

engine::Tilemap* ImmovableCoveringEditor::tile() const {
  return gameObject()->GetComponentInChildren<engine::Tilemap>(false);
}

// An empty list and nothing mean different things: a "ResourceSplit" child without renderers gives
// an empty list.
std::optional<std::vector<engine::SpriteRenderer*>> ImmovableCoveringEditor::Sprites() const {
  if (!isResourceSplit) return std::nullopt;
  engine::GameObject* split = gameObject()->FindChild("ResourceSplit");
  if (!split) return std::nullopt;
  return split->GetComponentsInChildren<engine::SpriteRenderer>(true);
}

void ImmovableCoveringEditor::BindLua(lua::State& lua) {
  lua::Class<ImmovableCoveringEditor>(lua, "ImmovableCoveringEditor")
      .Base<engine::Behaviour>()
      .Enum<CoveringType>("CoveringType", {{"Grey", CoveringType::Grey}, {"Highlighting", CoveringType::Highlighting}})
      .Fields(kCoveringFields)
      .Property("tile", &ImmovableCoveringEditor::tile)
      .Property("Sprites", &ImmovableCoveringEditor::Sprites)
      .Method("GetAssetName", &ImmovableCoveringEditor::GetAssetName)
      .Method("GetBundleGroupName", &ImmovableCoveringEditor::GetBundleGroupName)
      .Method("GetSpriteLoadAsset", &ImmovableCoveringEditor::GetSpriteLoadAsset);
}

// ---- KWTile ----

const engine::TypeInfo& KWTile::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<KWTile>("Engine.Tilemaps.KWTile", kKWTileFields);
  return type;
}

// Setting rotation or scale does not touch the tile's transform, so call this after changing
// either. The matrix is rebuilt from the rotation each time, so repeated calls do not compound the
// scale.
void KWTile::RefreshMatrix() {
  engine::Matrix4x4 m = engine::Matrix4x4::Rotate(engine::Quat::Euler(rotation));
  // Only the diagonal: stored maps were drawn with it.
  m.at(0, 0) *= scale.x;
  // With no rotation this is a plain scale. At 90 degrees about z the first two diagonal entries
  // are about zero, so scale.x and scale.y then have practically no effect.
  m.at(1, 1) *= scale.y;
  m.at(2, 2) *= scale.z;
  transform = m;
}

void KWTile::BindLua(lua::State& lua) {
  lua::Class<KWTile>(lua, "Engine.Tilemaps.KWTile")
      .Base<engine::Object>()
      .Fields(kKWTileFields)
      .Method("RefreshMatrix", &KWTile::RefreshMatrix);
}

// ---- PositionResetInEditor ----

const engine::TypeInfo& PositionResetInEditor::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<PositionResetInEditor>("PositionResetInEditor", kPinFields);
  return type;
}

void PositionResetInEditor::PinObject(engine::GameObject& object) {
  // The check keeps an existing pin together with its lockPos and prevents two pins from writing
  // the position in turn.
  if (!object.GetComponent<PositionResetInEditor>()) object.AddComponent<PositionResetInEditor>();
}

// Writes the position unconditionally, so to move a pinned object change lockPos, which scripts
// can also set.
void PositionResetInEditor::Update() { transform()->SetPosition(lockPos); }

void PositionResetInEditor::BindLua(lua::State& lua) {
  lua::Class<PositionResetInEditor>(lua, "PositionResetInEditor").Base<engine::Behaviour>().Fields(kPinFields);
}

}  // namespace kestrin::runtime
