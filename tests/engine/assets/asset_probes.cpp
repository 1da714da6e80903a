/*
 * Describes the two probe types to the type registry and records what a probe's references hold
 * when it wakes. Each StaticType builds its description once, on the first call, and then returns
 * the same object. RegisterProbeTypes passes both to the global registry, under the names given
 * here.
 */
#include "tests/engine/assets/asset_probes.h"

namespace kestrin::engine {

const TypeInfo& KeyRecord::StaticType() {
  static const TypeInfo type = TypeInfo::Make<KeyRecord>("Tests.KeyRecord", [](TypeBuilder<KeyRecord>& t) {
    t.Field("key", &KeyRecord::key).Field("rounds", &KeyRecord::rounds);
  });
  return type;
}

const TypeInfo& Probe::StaticType() {
  static const TypeInfo type = TypeInfo::Make<Probe>("Tests.Probe", [](TypeBuilder<Probe>& t) {
    t.Field("label", &Probe::label)
        .Field("m_FrameRate", &Probe::m_FrameRate)
        .Field("speed", &Probe::speed)
        .Field("flag", &Probe::flag)
        .Field("mode", &Probe::mode)
        .Field("offset", &Probe::offset)
        .Field("numbers", &Probe::numbers)
        .Field("settings", &Probe::settings)
        .Field("target", &Probe::target)
        .Field("peer", &Probe::peer)
        .Field("peers", &Probe::peers)
        .Field("key", &Probe::key)
        .Field("prefab", &Probe::prefab);
  });
  return type;
}

void Probe::Awake() {
  // Unset references add nothing, so " target=Hero" in the journal shows that the target was
  // resolved before Awake ran.
  std::string note = "Awake";
  if (target) note += " target=" + target->name();
  if (peer) note += " peer=" + peer->label;
  Note(note);
}

void RegisterProbeTypes() {
  TypeRegistry::Global().Add(KeyRecord::StaticType());
  TypeRegistry::Global().Add(Probe::StaticType());
}

}  // namespace kestrin::engine
