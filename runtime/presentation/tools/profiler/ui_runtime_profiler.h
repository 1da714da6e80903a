#pragma once
// The developer panel that lists, as lines in a recycling list, facts about the running
// game: memory, application, graphics, device, input and screen; every loaded engine
// object of one kind with its size and duplicates; and the bundles and assets the asset
// cache holds. Each list is built once, when its button is pressed (the system list also
// when the panel starts).

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"

namespace kestrin::runtime {

class UIRuntimeProfiler final : public engine::Behaviour {
  KESTRIN_OBJECT(UIRuntimeProfiler, engine::Behaviour)

 public:
  struct ObjectSample {
    std::string name;
    std::string type;  // without namespace
    int64_t size = 0;
    bool highlight = false;
  };

  engine::Ref<engine::Button> systemBtn, objectBtn, sceneObjectBtn, bundleBtn, textureBtn, materialBtn, audioClipBtn,
      animClipBtn, meshBtn;
  engine::Ref<engine::ListView> listView;
  engine::Ref<engine::GameObject> buttonListPanel;

  // Shows the button row when hidden, hides it when shown.
  void OnEntranceClick();
  void ShowSystemInfo();
  void ShowObjectsOfType(const engine::TypeInfo& type, bool refresh = true);
  void ShowLoadedBundles();
  const std::vector<std::string>& lines() const { return lines_; }
  bool showTexturesNext() const { return showTexturesNext_; }

  // "{n} B" up to 1023, then KB below 2^20, MB up to 2^30 - 1, GB, with two decimals.
  static std::string FormatByteSize(int64_t bytes);
  static std::vector<ObjectSample> CollectObjectsOfType(const engine::TypeInfo& type);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override { SetButtonsShown(false); }

 private:
  void Refresh();
  void SetButtonsShown(bool shown);
  engine::GameObject* GetProfilerItem(engine::ListView& view, int index);

  std::vector<std::string> lines_;
  bool showTexturesNext_ = true;
};

}  // namespace kestrin::runtime
