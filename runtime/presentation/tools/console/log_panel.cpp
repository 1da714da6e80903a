/*
 * Shows the captured engine log as a filtered list, with a detail view for a clicked row. The
 * panel polls EngineLogReceiver in Update; new entries make Refresh copy those that pass the
 * toggles into shown_, and the list view asks BuildRow for its rows. A clicked row hands its index
 * back through the callback from BuildRow, and the panel looks the entry up in shown_ for the
 * detail view. Start sets the list view up, and started_ keeps OnEnable from refreshing before
 * that.
 */
#include "runtime/presentation/tools/console/log_panel.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/core/utf8.h"
#include "engine/lua/lua.h"
#include "engine/lua/math_stack.h"

namespace kestrin::runtime {

namespace lua = engine::lua;
using Entry = EngineLogReceiver::LogEntry;

namespace {
// A toggle that is not assigned counts as off, so its type of entry stays hidden.
bool Toggled(const engine::Ref<engine::Toggle>& toggle) { return toggle && toggle->isOn; }
void Flip(const engine::Ref<engine::Toggle>& toggle) {
  if (toggle) toggle->isOn = !toggle->isOn;
}
bool IsErrorType(int32_t type) {
  return type == static_cast<int32_t>(engine::LogType::Error) ||
         type == static_cast<int32_t>(engine::LogType::Assert) ||
         type == static_cast<int32_t>(engine::LogType::Exception);
}
}  // namespace

// ---- UILogDetail ----

const engine::TypeInfo& UILogDetail::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UILogDetail>("UILogDetail", [](engine::TypeBuilder<UILogDetail>& t) {
        t.Field("copyBtn", &UILogDetail::copyBtn)
            .Field("hideBtn", &UILogDetail::hideBtn)
            .Field("infoText", &UILogDetail::infoText);
      });
  return type;
}

void UILogDetail::Awake() {
  // The listeners capture a Ref and resolve it at each click, so they do nothing once it yields
  // null.
  engine::Ref<UILogDetail> self(this);
  if (copyBtn)
    copyBtn->onClick.AddListener([self] {
      UILogDetail* me = self.Get();
      if (me && me->infoText) engine::Engine::Current().application().facts().clipboard = me->infoText->text;
    });
  if (hideBtn)
    hideBtn->onClick.AddListener([self] {
      if (UILogDetail* me = self.Get()) me->gameObject()->SetActive(false);
    });
  gameObject()->SetActive(false);
}

void UILogDetail::Show(const Entry& entry) {
  gameObject()->SetActive(true);
  if (infoText) infoText->text = entry.condition + "\n" + entry.stacktrace;
}

void UILogDetail::BindLua(lua::State& lua) { lua::Class<UILogDetail>(lua, "UILogDetail").Base<engine::Behaviour>(); }

// ---- UILogItem ----

const engine::TypeInfo& UILogItem::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UILogItem>("UILogItem", [](engine::TypeBuilder<UILogItem>& t) {
        t.Field("logText", &UILogItem::logText)
            .Field("numText", &UILogItem::numText)
            .Field("icon", &UILogItem::icon)
            .Field("button", &UILogItem::button);
      });
  return type;
}

// The listener is added once here and reads index_ and clickCallback_ at the time of the click. A
// recycled row therefore needs only a new SetData, not another listener, which would add a second
// reaction to each click.
void UILogItem::Awake() {
  engine::Ref<UILogItem> self(this);
  if (button)
    button->onClick.AddListener([self] {
      UILogItem* me = self.Get();
      if (me && me->clickCallback_) me->clickCallback_(me->index_);
    });
}

void UILogItem::SetData(int index, std::function<void(int)> clickCallback) {
  index_ = index;
  clickCallback_ = std::move(clickCallback);
}

void UILogItem::BindLua(lua::State& lua) { lua::Class<UILogItem>(lua, "UILogItem").Base<engine::Behaviour>(); }

// ---- UILogPanel ----

const engine::TypeInfo& UILogPanel::StaticType() {
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<UILogPanel>("UILogPanel", [](engine::TypeBuilder<UILogPanel>& t) {
        t.Field("infoBtn", &UILogPanel::infoBtn)
            .Field("infoToggle", &UILogPanel::infoToggle)
            .Field("warningBtn", &UILogPanel::warningBtn)
            .Field("warningToggle", &UILogPanel::warningToggle)
            .Field("errorBtn", &UILogPanel::errorBtn)
            .Field("errorToggle", &UILogPanel::errorToggle)
            .Field("clearBtn", &UILogPanel::clearBtn)
            .Field("listView", &UILogPanel::listView)
            .Field("buttonListPanel", &UILogPanel::buttonListPanel)
            .Field("infoIcon", &UILogPanel::infoIcon)
            .Field("warningIcon", &UILogPanel::warningIcon)
            .Field("errorIcon", &UILogPanel::errorIcon)
            .Field("detailPanel", &UILogPanel::detailPanel);
      });
  return type;
}

std::string UILogPanel::CountText(int count) { return count < 100 ? std::to_string(count) : "99+"; }

void UILogPanel::Awake() {
  engine::Ref<UILogPanel> self(this);
  // Skips a button that is not assigned and passes the action a live panel, so the actions below
  // need no null check of their own.
  auto wire = [&](const engine::Ref<engine::Button>& button, std::function<void(UILogPanel&)> action) {
    if (!button) return;
    button->onClick.AddListener([self, action] {
      if (UILogPanel* me = self.Get()) action(*me);
    });
  };
  wire(infoBtn, [](UILogPanel& p) {
    Flip(p.infoToggle);
    p.Refresh(true);
  });
  wire(warningBtn, [](UILogPanel& p) {
    Flip(p.warningToggle);
    p.Refresh(true);
  });
  wire(errorBtn, [](UILogPanel& p) {
    Flip(p.errorToggle);
    p.Refresh(true);
  });
  // Clear also drops the errors still queued for GetErrorLogs, not just the entries listed here.
  // The Refresh then empties the list at once.
  wire(clearBtn, [](UILogPanel& p) {
    EngineLogReceiver::Clear();
    p.Refresh(true);
  });
}

void UILogPanel::Start() {
  started_ = true;
  engine::Ref<UILogPanel> self(this);
  if (listView)
    listView->InitListView(0, [self](engine::ListView& view, int index) -> engine::GameObject* {
      UILogPanel* me = self.Get();
      return me ? me->BuildRow(view, index) : nullptr;
    });
  Refresh(true);
}

void UILogPanel::OnEnable() {
  if (buttonListPanel) buttonListPanel->SetActive(false);
  // Entries may have been collected while the panel was disabled, as its own Update is what
  // normally picks them up. Before Start the list view has no row callback yet, and Start does the
  // first refresh itself.
  if (started_) Refresh(true);
}

void UILogPanel::Update() {
  int newCount = 0, changeCount = 0;
  EngineLogReceiver::GetAllLogs(newCount, changeCount);
  // The call above has already drained the queue, but Refresh reads the whole collected list and
  // so still finds the new entries. It passes false to leave out the jump to the last row, which
  // would disturb someone reading further up.
  if (newCount > 0)
    Refresh(false);
  else if (changeCount > 0 && listView)
    listView->RefreshAllShownItem();
}

void UILogPanel::OnEntranceClick() {
  if (buttonListPanel) buttonListPanel->SetActive(!buttonListPanel->activeSelf());
}

void UILogPanel::Refresh(bool reset) {
  int newCount = 0, changeCount = 0;
  const std::vector<Entry>& all = EngineLogReceiver::GetAllLogs(newCount, changeCount);
  // shown_ holds copies, so the row indices refer to this filtered snapshot and not to positions
  // in the collected list.
  shown_.clear();
  bool info = Toggled(infoToggle), warning = Toggled(warningToggle), error = Toggled(errorToggle);
  for (const Entry& e : all)
    if ((info && e.type == static_cast<int32_t>(engine::LogType::Log)) ||
        (warning && e.type == static_cast<int32_t>(engine::LogType::Warning)) || (error && IsErrorType(e.type)))
      shown_.push_back(e);
  if (!listView) return;
  listView->SetListItemCount(static_cast<int>(shown_.size()), false);
  // Scrolls after the count is set, so that the last row is the one of the new list.
  if (reset) listView->ScrollToBottom();
}

engine::GameObject* UILogPanel::BuildRow(engine::ListView& view, int index) {
  engine::GameObject* row = view.NewListViewItem("Item");
  // An index outside shown_ gets the row back unfilled.
  if (!row || index < 0 || static_cast<size_t>(index) >= shown_.size()) return row;
  auto* item = row->GetComponent<UILogItem>();
  if (!item) return row;
  const Entry& entry = shown_[static_cast<size_t>(index)];
  if (item->logText) {
    // Cuts by code points, not bytes, so that no multi-byte UTF-8 character is split: 250
    // characters of three bytes each become 200 characters, or 600 bytes.
    std::u32string points = engine::DecodeUtf8(entry.condition);
    if (points.size() > UILogItem::kMaxShownCharacters) points.resize(UILogItem::kMaxShownCharacters);
    item->logText->text = engine::EncodeUtf8(points);
  }
  if (item->icon) {
    // Log and Warning have their own pictures; the remaining types (Error, Assert, Exception)
    // share errorIcon.
    engine::Sprite* picture = entry.type == static_cast<int32_t>(engine::LogType::Log)       ? infoIcon.Get()
                              : entry.type == static_cast<int32_t>(engine::LogType::Warning) ? warningIcon.Get()
                                                                                             : errorIcon.Get();
    item->icon->SetSprite(picture);
  }
  if (item->numText) {
    // The number's parent is shown only for repeated entries. It is set both ways because a
    // recycled row may still carry the state of another entry.
    if (engine::GameObject* holder = item->numText->gameObject()->parent()) holder->SetActive(entry.count > 1);
    item->numText->text = CountText(entry.count);
  }
  engine::Ref<UILogPanel> self(this);
  item->SetData(index, [self](int i) {
    UILogPanel* me = self.Get();
    // The range is checked again at the click, since a Refresh after this row was built may have
    // made shown_ shorter.
    if (me && me->detailPanel && i >= 0 && static_cast<size_t>(i) < me->shown_.size())
      me->detailPanel->Show(me->shown_[static_cast<size_t>(i)]);
  });
  if (item->logText) {
    auto* textRect = dynamic_cast<engine::RectTransform*>(item->logText->transform());
    if (textRect) {
      // The width is set before the height is asked for, because wrapped text gets taller as it
      // gets narrower. The text itself must be in place by now as well.
      textRect->sizeDelta.x = static_cast<float>(engine::Engine::Current().application().screenWidth()) - 60;
      textRect->sizeDelta.y = item->logText->GetPreferredValues().y;
      // The row takes the text's height, so a message of several lines makes a taller row.
      if (auto* rowRect = dynamic_cast<engine::RectTransform*>(row->transform()))
        rowRect->sizeDelta.y = textRect->sizeDelta.y;
    }
  }
  return row;
}

void UILogPanel::BindLua(lua::State& lua) {
  lua::Class<UILogPanel>(lua, "UILogPanel")
      .Base<engine::Behaviour>()
      .Method("OnEntranceClick", &UILogPanel::OnEntranceClick)
      .Method("Refresh", &UILogPanel::Refresh)
      .Params({"reset"});
}

}  // namespace kestrin::runtime
