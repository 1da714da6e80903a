#pragma once
// The asset facade: templates, assets, scenes and bundles are loaded and released here.

#include "runtime/core/root/kestrin_component.h"

namespace kestrin::runtime {

class AssetComponent : public KestrinComponent {
  KESTRIN_OBJECT(AssetComponent, KestrinComponent)

 public:
  // Loads the bundle manifest (the list of bundles and their dependencies).
  void LoadManifest();
  // Unloads every asset and bundle that nothing holds any more.
  void ForceUnloadUnusedAssets();

  static void BindLua(engine::lua::State& lua);
};

}  // namespace kestrin::runtime
