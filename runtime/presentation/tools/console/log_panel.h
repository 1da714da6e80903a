#pragma once
// The log console: the captured engine log as a recycling list of rows, filtered by type
// (log, warning, errors with asserts and exceptions), a row's detail with copy to the
// clipboard, and a clear button.

#include <functional>
#include <string>
#include <vector>

#include "engine/assets/bundle_assets.h"
#include "engine/core/component.h"
#include "engine/lua/fwd.h"
#include "engine/text/mesh_text.h"
#include "engine/ui/list_view.h"
#include "engine/ui/widgets.h"
#include "runtime/presentation/tools/console/engine_log_receiver.h"

namespace kestrin::runtime {

class UILogDetail final : public engine::Behaviour {
  KESTRIN_OBJECT(UILogDetail, engine::Behaviour)

 public:
  engine::Ref<engine::Button> copyBtn, hideBtn;
  engine::Ref<engine::MeshText> infoText;

  // Shows the entry's message and stack trace.
  void Show(const EngineLogReceiver::LogEntry& entry);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
};

class UILogItem final : public engine::Behaviour {
  KESTRIN_OBJECT(UILogItem, engine::Behaviour)

 public:
  static constexpr size_t kMaxShownCharacters = 200;
  engine::Ref<engine::MeshText> logText, numText;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Button> button;

  // The row's index and what a click on it does.
  void SetData(int index, std::function<void(int)> clickCallback);
  int index() const { return index_; }

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;

 private:
  int index_ = -1;
  std::function<void(int)> clickCallback_;
};

class UILogPanel final : public engine::Behaviour {
  KESTRIN_OBJECT(UILogPanel, engine::Behaviour)

 public:
  engine::Ref<engine::Button> infoBtn, warningBtn, errorBtn, clearBtn;
  engine::Ref<engine::Toggle> infoToggle, warningToggle, errorToggle;
  engine::Ref<engine::ListView> listView;
  engine::Ref<engine::GameObject> buttonListPanel;
  engine::Ref<engine::Sprite> infoIcon, warningIcon, errorIcon;
  engine::Ref<UILogDetail> detailPanel;

  // Shows the row of filter buttons when hidden, hides it when shown.
  void OnEntranceClick();
  // Filters the collected entries again; with `reset` the list shows its last row.
  void Refresh(bool reset);
  const std::vector<EngineLogReceiver::LogEntry>& shownEntries() const { return shown_; }
  // "99+" from 100 on.
  static std::string CountText(int count);

  static void BindLua(engine::lua::State& lua);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  engine::GameObject* BuildRow(engine::ListView& view, int index);

  std::vector<EngineLogReceiver::LogEntry> shown_;
  bool started_ = false;
};

}  // namespace kestrin::runtime
