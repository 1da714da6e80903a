// The object-tree reader on outside text: the input is read as a boot scene into a fresh
// engine, then as a built-in resource (a template or a data asset), and whatever was
// built runs two frames and is instantiated. The only failure a file may cause is a
// DataError; anything else that escapes, and every sanitizer report, is a finding.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/assets/resources.h"
#include "engine/assets/scene_file.h"
#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/engine_types.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/io/files.h"

namespace kestrin::engine {
namespace {

class FuzzAsset : public DataAsset {
  KESTRIN_OBJECT(FuzzAsset, DataAsset)

 public:
  std::string text;
  std::vector<double> numbers;
};

const TypeInfo& FuzzAsset::StaticType() {
  static const TypeInfo type = TypeInfo::Make<FuzzAsset>("Fuzz.Asset", [](TypeBuilder<FuzzAsset>& t) {
    t.Field("text", &FuzzAsset::text).Field("numbers", &FuzzAsset::numbers);
  });
  return type;
}

struct FuzzRecord {
  int8_t small = 0;
  uint16_t port = 0;
  std::vector<std::string> names;
  static void DescribeRecord(MemberList<FuzzRecord>& list) {
    list.Field("small", &FuzzRecord::small).Field("port", &FuzzRecord::port).Field("names", &FuzzRecord::names);
  }
};

enum class FuzzMode : uint8_t { A, B };

// A field of every kind. It instantiates its template when it starts and destroys its
// target when asked, so that the frames do something with what the file built.
class FuzzProbe : public Behaviour {
  KESTRIN_OBJECT(FuzzProbe, Behaviour)

 public:
  bool flag = false;
  int count = 0;
  int64_t big = 0;
  uint32_t mask = 0;
  float speed = 0;
  FuzzMode mode = FuzzMode::A;
  std::string label;
  Vec2 v2;
  Vec3 v3;
  Quat rotation;
  Color color;
  Rect rect;
  FuzzRecord record;
  std::vector<FuzzRecord> records;
  std::vector<std::vector<int>> grid;
  Ref<GameObject> target;
  Ref<FuzzProbe> peer;
  Ref<Transform> place;
  std::vector<Ref<Component>> parts;
  Ref<FuzzAsset> asset;
  Ref<GameObject> prefab;

 protected:
  void Start() override {
    if (prefab) gameObject()->world().Instantiate(*prefab, gameObject());
  }
  void Update() override {
    if (flag && target) gameObject()->world().Destroy(target.Get());
  }
};

const TypeInfo& FuzzProbe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<FuzzProbe>("Fuzz.Probe", [](TypeBuilder<FuzzProbe>& t) {
    t.Field("flag", &FuzzProbe::flag)
        .Field("count", &FuzzProbe::count)
        .Field("big", &FuzzProbe::big)
        .Field("mask", &FuzzProbe::mask)
        .Field("speed", &FuzzProbe::speed)
        .Field("mode", &FuzzProbe::mode)
        .Field("label", &FuzzProbe::label)
        .Field("v2", &FuzzProbe::v2)
        .Field("v3", &FuzzProbe::v3)
        .Field("rotation", &FuzzProbe::rotation)
        .Field("color", &FuzzProbe::color)
        .Field("rect", &FuzzProbe::rect)
        .Field("record", &FuzzProbe::record)
        .Field("records", &FuzzProbe::records)
        .Field("grid", &FuzzProbe::grid)
        .Field("target", &FuzzProbe::target)
        .Field("peer", &FuzzProbe::peer)
        .Field("place", &FuzzProbe::place)
        .Field("parts", &FuzzProbe::parts)
        .Field("asset", &FuzzProbe::asset)
        .Field("prefab", &FuzzProbe::prefab);
  });
  return type;
}

std::filesystem::path g_game, g_data;

void WriteOrDie(const std::filesystem::path& file, std::string_view bytes) {
  if (!files::WriteFileAtomic(file, bytes)) std::abort();
}

// Built-in resources the input can name: a data asset, a template, a damaged file.
void MakeGameFolder() {
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  g_game = base / ("kestrin-fuzz-scene-" + std::to_string(::getpid()));
  g_data = g_game / "data";
  std::filesystem::create_directories(g_data);
  WriteOrDie(g_game / "resources/Asset.json", R"({ "type": "Fuzz.Asset", "fields": { "text": "t", "numbers": [1] } })");
  WriteOrDie(g_game / "resources/UI/Panel.json", R"({ "template": { "name": "Panel", "id": "p",
    "components": [ { "type": "Engine.RectTransform" },
                    { "type": "Fuzz.Probe", "fields": { "target": { "ref": "c" }, "asset": { "resource": "Asset" } } } ],
    "children": [ { "name": "Child", "id": "c" } ] } })");
  WriteOrDie(g_game / "resources/Damaged.json", R"({ "template": )");
}

void Exercise(Engine& engine, const std::string& text) {
  WriteOrDie(g_game / "boot.json", text);
  try {
    LoadSceneFile(engine, g_game / "boot.json", "boot.json");
  } catch (const DataError&) {
  }
  WriteOrDie(g_game / "resources/Input.json", text);
  if (GameObject* root = engine.resources().Load<GameObject>("Input")) engine.world().Instantiate(*root);
  engine.resources().Load<FuzzAsset>("Input");
  engine.StepFrames(2);
}

}  // namespace
}  // namespace kestrin::engine

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace kestrin::engine;
  EngineLog::SetConsoleEnabled(false);
  RegisterEngineTypes();
  TypeRegistry::Global().Add(FuzzAsset::StaticType());
  TypeRegistry::Global().Add(FuzzProbe::StaticType());
  MakeGameFolder();
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_game, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin::engine;
  EngineOptions options;
  options.gameFolder = g_game;
  options.dataFolder = g_data;
  options.clock = std::make_shared<ManualClock>();
  options.workerThreads = 1;
  Engine engine(options);
  Exercise(engine, std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
