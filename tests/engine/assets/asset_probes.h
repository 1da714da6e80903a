#pragma once
// Types that scene, template and data-asset files of the asset tests name.

#include <string>
#include <vector>

#include "engine/assets/data_asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace kestrin::engine {

// A data asset, as a key record would be.
class KeyRecord : public DataAsset {
  KESTRIN_OBJECT(KeyRecord, DataAsset)

 public:
  std::string key;
  int rounds = 0;
};

// A record field: a plain struct that lists its members.
struct ProbeSettings {
  int size = 0;
  std::string title;
  static void DescribeRecord(MemberList<ProbeSettings>& list) {
    list.Field("size", &ProbeSettings::size).Field("title", &ProbeSettings::title);
  }
};

enum class ProbeMode { Off = 0, Slow = 1, Fast = 2 };

// A behaviour with a field of every kind. It writes its creation hooks to `journal`,
// with what its references point at when the hook runs, and counts live instances.
class Probe : public Behaviour {
  KESTRIN_OBJECT(Probe, Behaviour)

 public:
  Probe() { ++live; }
  ~Probe() override { --live; }

  std::string label;
  int m_FrameRate = 0;
  float speed = 0;
  bool flag = false;
  ProbeMode mode = ProbeMode::Off;
  Vec2 offset;
  std::vector<int> numbers;
  ProbeSettings settings;
  Ref<GameObject> target;
  Ref<Probe> peer;
  std::vector<Ref<Probe>> peers;
  Ref<KeyRecord> key;
  Ref<GameObject> prefab;

  static inline std::vector<std::string>* journal = nullptr;
  static inline int live = 0;

 protected:
  void Awake() override;
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }

 private:
  void Note(const std::string& hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

// Adds the types above to the global registry; harmless to repeat.
void RegisterProbeTypes();

}  // namespace kestrin::engine
