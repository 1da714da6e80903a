#pragma once
// Data components of the map templates for the Lua map code: the map root with its type,
// id, tile size, camera settings and asset folders; tile groups with their tile layers and
// cover objects; frames with their paths inside a group; coverings by group and kind; a
// rotated and scaled tile; a cover-removal animation; a position pin; and markers.

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/lua/fwd.h"
#include "engine/render/render_components.h"
#include "engine/render/tile.h"

namespace kestrin::runtime {

class TileGroupEditor;
class ImmovableFrameEditor;
class ImmovableCoveringEditor;
class ImmovableObjectEditor;
class ImmovableEffectEditor;

class MapEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(MapEditor, engine::Behaviour)

 public:
  enum class MapType { Home = 1, Sprite = 2, LTE = 3, Zuza = 5 };
  static constexpr int MapSize = 1000;

  bool exportToGame2 = true;
  MapType mapType = MapType::Home;
  int mapId = 0;
  float tileWidth = 2;
  float tileHeight = 1.16f;
  int mapSize = 50;
  float defaultCameraSize = 5;
  engine::Vec2 defaultCameraPos;
  float cameraSpringBackValue = 4;
  float PinchMinScale = 3;
  float PinchMaxScale = 8;
  engine::Ref<engine::Transform> cameraDragBottomLeft, cameraDragTopRight;
  engine::Ref<engine::Tilemap> floorTileMap;
  int defaultTileGroup = 0;
  bool cameraEdgeSizeRepair = true;
  std::string AssectPath = "";
  bool isDifference = false;
  bool isCloudArea = false;
  engine::Ref<engine::Tilemap> CloudAreaTileMap;

  static const char* MapTypeName(MapType type);
  engine::Rect cameraDragRect() const;
  std::vector<TileGroupEditor*> tileGroups() const;
  std::vector<ImmovableFrameEditor*> tileFrame() const;
  // Group id -> covering kind -> the first covering of that pair (a later one is logged).
  std::map<int, std::map<int, ImmovableCoveringEditor*>> coverings() const;
  std::string defaultAssetName() const;
  std::string assetName() const { return AssectPath.empty() ? defaultAssetName() : AssectPath; }
  std::string mapsRoot() const;
  std::string path() const { return mapsRoot() + "/" + assetName(); }
  std::string abPath() const { return path() + "/Prefabs/MapPrefabs"; }
  std::string effectABPath() const { return path() + "/EffectsPacks/Effect"; }
  std::string tilePaletteABPath() const { return path() + "/TilePalette"; }
  std::string abDifferencePath() const { return mapsRoot() + "/" + defaultAssetName() + "/Prefabs/MapPrefabs"; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
};

class TileGroupEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(TileGroupEditor, engine::Behaviour)

 public:
  int id = 0;
  engine::Ref<engine::Transform> uiPos;
  engine::Ref<engine::Tilemap> tiles, initElements;
  engine::Ref<engine::GameObject> lockedFacade, inactiveFacade;
  std::vector<engine::Ref<ImmovableFrameEditor>> immovableFrames;

  engine::Tilemap* inactiveTiles() const;
  // New lists of the objects and effects below the group, inactive ones included.
  std::vector<ImmovableObjectEditor*> immovableObjects() const;
  std::vector<ImmovableEffectEditor*> immovableEffects() const;
  std::string assetName() const { return "Group" + std::to_string(id); }
  // Fills the object references still empty from the children "position", "tiles",
  // "elements", "cover/locked" and "cover/inactive".
  void CheakMountComponent();

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
};

class ImmovableFrameEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(ImmovableFrameEditor, engine::Behaviour)

 public:
  int id = 0;
  std::string localPath = "";
  int MapTileGroupID = 0;

  void RefreshLocalPath();
  // Three Lua table fields: id, mapGroup and path; with prettyPrint each on its own line
  // indented by `tableCount` steps of four spaces.
  std::string GetExportParam(int tableCount, bool prettyPrint);

  static void BindLua(engine::lua::State& lua);
};

class ImmovableCoveringEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(ImmovableCoveringEditor, engine::Behaviour)

 public:
  enum class CoveringType { Grey = 1, Highlighting = 2 };
  CoveringType coveringType = CoveringType::Grey;
  int MapGroupID = 0;
  bool isResourceSplit = false;

  static const char* CoveringTypeName(CoveringType type);
  std::string GetAssetName() const { return "covering" + std::to_string(MapGroupID) + CoveringTypeName(coveringType); }
  // The first tile map below the covering, active objects only; null when there is none.
  engine::Tilemap* tile() const;
  // For a split covering, the sprite renderers (inactive included) under its child
  // "ResourceSplit"; nothing when the covering is not split or has no such child.
  std::optional<std::vector<engine::SpriteRenderer*>> Sprites() const;
  // A covering belongs to no bundle group and loads no sprites of its own: always the
  // empty text and always null.
  std::string GetBundleGroupName() const { return ""; }
  engine::Object* GetSpriteLoadAsset() const { return nullptr; }

  static void BindLua(engine::lua::State& lua);
};

class KWTile final : public engine::Tile {
  KESTRIN_OBJECT(KWTile, engine::Tile)

 public:
  engine::Vec3 rotation;
  engine::Vec3 scale{1, 1, 1};
  // The rotation's matrix with its diagonal scaled (only m00, m11, m22).
  void RefreshMatrix();

  static void BindLua(engine::lua::State& lua);
};

class PositionResetInEditor final : public engine::Behaviour {
  KESTRIN_OBJECT(PositionResetInEditor, engine::Behaviour)

 public:
  engine::Vec3 lockPos;
  // Adds a pin to the object unless it has one.
  static void PinObject(engine::GameObject& object);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Update() override;
};

}  // namespace kestrin::runtime
