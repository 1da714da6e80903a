/*
 * Turns a list of type names into procedure objects and runs them through one state machine. Start
 * builds the objects and the machine; after that the start, lookup and time methods pass through
 * to the machine, and Update and OnDestroy drive it. The loading screen is a separate concern held
 * by one reference, m_UILoading, which ShowUILoading fills and the other loading methods use only
 * while the screen exists. Start has to succeed before a procedure can be started or looked up.
 * BindLua offers the same operations to scripts, with type names in place of type descriptors.
 */
#include "runtime/root/procedures/procedure_component.h"

#include "engine/core/game_object.h"
#include "engine/lua/lua.h"
#include "runtime/core/analytics/framework_events.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/kestrin_exception.h"
#include "runtime/core/log/log.h"
#include "runtime/core/log/txt.h"
#include "runtime/core/types/assembly.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/root/procedures/procedure_state.h"
#include "runtime/root/procedures/procedure_state_machine.h"

namespace kestrin::runtime {
namespace {

namespace lua = engine::lua;

// A procedure type by its full name; null for an empty or unknown one.
const engine::TypeInfo* ProcedureType(const std::string& fullName) {
  return fullName.empty() ? nullptr : Assembly::GetType(fullName);
}

}  // namespace

const engine::TypeInfo& ProcedureComponent::StaticType() {
  using P = ProcedureComponent;
  // A function-local static is built once and keeps one address, and StartProcedure relies on that
  // kind of identity when it compares type pointers.
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<P>("Kestrin.Runtime.ProcedureComponent", [](engine::TypeBuilder<P>& t) {
        // These strings are the keys used under "fields" in the scene data, so renaming one here
        // means changing the scenes as well.
        t.Field("m_ProcedureTypeNames", &P::m_ProcedureTypeNames)
            .Field("m_EntryProcedureTypeName", &P::m_EntryProcedureTypeName);
      });
  return type;
}

// Short script names, as a procedure passes them to BindLuaScript, not the full type names that
// the Lua methods below expect.
const std::vector<std::string>& ProcedureComponent::LuaScriptWhiteNameList() {
  static const std::vector<std::string> names = {"ProcedureLogin", "ProcedurePreload", "ProcedureBundleDownload",
                                                 "ProcedurePlaying"};
  return names;
}

ProcedureComponent::ProcedureComponent() = default;
ProcedureComponent::~ProcedureComponent() = default;

// Works on local variables and fills the members only at the end, so a bad name leaves both the
// machine and the entrance null rather than half built.
void ProcedureComponent::Start() {
  m_RuntimeProcedureRecordInfos.clear();
  ProcedureMachine::StateList procedures;
  ProcedureState* entrance = nullptr;
  for (const std::string& name : m_ProcedureTypeNames) {
    const engine::TypeInfo* type = ProcedureType(name);
    if (!type) {
      Log::Error("无法找到 procedure 类型 '{0}'.", name);
      return;
    }
    std::unique_ptr<engine::Object> created;
    // The type check comes before the creation because the static_cast below is only valid for a
    // ProcedureState; a type that fails either test ends up in the error branch with `created`
    // still null.
    if (type->Is(ProcedureState::StaticType()) && type->CanCreate()) created = type->Create();
    if (!created) {
      Log::Error("无法创建 procedure 实例 '{0}'.", name);
      return;
    }
    auto* procedure = static_cast<ProcedureState*>(created.release());
    procedures.emplace_back(procedure);
    // Compares the names as plain strings, so the entry name must be spelled exactly as in the
    // list. If the list holds it twice, the later object becomes the entrance.
    if (name == m_EntryProcedureTypeName) entrance = procedure;
  }
  if (!entrance) {
    Log::Error("入口 procedure 无效。");
    return;
  }
  m_ProcedureStateMachine = std::make_shared<ProcedureStateMachine>(this, std::move(procedures));
  // Set together with the machine and nowhere else: when the machine exists, the entrance is not
  // null. StartProcedure dereferences it on that ground.
  m_EntranceProcedure = entrance;
}

void ProcedureComponent::StartEntryProcedure() {
  // With no entrance there is no machine either, so the null passed here ends in the exception at
  // the top of StartProcedure.
  StartProcedure(m_EntranceProcedure ? &m_EntranceProcedure->Type() : nullptr);
}

void ProcedureComponent::StartProcedure(const engine::TypeInfo* procedureType) {
  if (!m_ProcedureStateMachine) throw KestrinException("必须先初始化 ProcedureStateMachine。");
  ProcedureStateMachine& machine = *m_ProcedureStateMachine;
  // Read before Start, since afterwards a machine that this call set running could not be told
  // from one that was running already.
  bool wasRunning = machine.IsRunning();
  try {
    machine.Start(procedureType);
  } catch (...) {
    // The procedure was entered when its own entry work is what failed.
    if (!wasRunning && machine.IsRunning() && procedureType == &m_EntranceProcedure->Type()) entryStarted_ = true;
    throw;
  }
  // Only the entry type sets the flag; starting another procedure directly leaves
  // EntryProcedureStarted false.
  if (procedureType == &m_EntranceProcedure->Type()) entryStarted_ = true;
}

bool ProcedureComponent::HasProcedure(const engine::TypeInfo* procedureType) const {
  if (!m_ProcedureStateMachine) throw KestrinException("必须先初始化 ProcedureStateMachine。");
  return m_ProcedureStateMachine->HasState(procedureType);
}

ProcedureState* ProcedureComponent::GetProcedure(const engine::TypeInfo* procedureType) const {
  if (!m_ProcedureStateMachine) throw KestrinException("必须先初始化 ProcedureStateMachine。");
  // The cast holds because Start hands the machine only objects whose type passed the
  // ProcedureState check.
  return static_cast<ProcedureState*>(m_ProcedureStateMachine->GetState(procedureType));
}

ProcedureState* ProcedureComponent::CurrentProcedure() const {
  if (!m_ProcedureStateMachine) throw KestrinException("必须先初始化 procedure 状态机。");
  return static_cast<ProcedureState*>(m_ProcedureStateMachine->CurrentState());
}

float ProcedureComponent::CurrentProcedureTime() const {
  if (!m_ProcedureStateMachine) throw KestrinException("必须先初始化 procedure 状态机。");
  return m_ProcedureStateMachine->CurrentStateTime();
}

void ProcedureComponent::RecordRuntimeProcedureInfos(const std::string& procedureTypeName, float time) {
  // For "Kestrin.Runtime.ProcedureLogin" and 1.5 the line is that name, a tab and （1.50秒）.
  m_RuntimeProcedureRecordInfos.push_back(Txt::FormatWith("{0}\t（{1:N2}秒）", procedureTypeName, time));
}

void ProcedureComponent::ShowUILoading(bool resetProgress, UILoadingBehaviour::AnimFinishCallback onAnimFinish) {
  // The reference reads as null once the screen's object is destroyed, so a later call opens a new
  // screen; until then the same one is reused.
  if (!m_UILoading) {
    auto* ui = KestrinComponentsGroup::Find<UIComponent>();
    engine::GameObject* screen =
        ui ? ui->OpenUISync(UIType::Screen, UILayerType::Third, UILoadingAbPath, UILoadingAssetName, false, 0)
           : nullptr;
    UILoadingBehaviour* loading = screen ? screen->GetComponent<UILoadingBehaviour>() : nullptr;
    if (!loading) {
      Log::Error("ProcedureComponent.ShowUILoading UILoading 无效。");
      // The screen did open but lacks the behaviour, so it is closed again; m_UILoading never
      // refers to it and HideUILoading could not reach it.
      if (screen) ui->CloseUI(screen, true);
      // ProcedurePreload holds back its steps until this callback has run, so dropping it here
      // would leave that procedure waiting.
      if (onAnimFinish) onAnimFinish();
      return;
    }
    m_UILoading = loading;
    TrackFrameworkEvent("Loading");
  }
  if (resetProgress) m_UILoading->ResetProgressBar();
  if (onAnimFinish) m_UILoading->AddAnimFinishCallback(std::move(onAnimFinish));
}

void ProcedureComponent::HideUILoading() {
  // Without a screen this does nothing, as do the two methods below, so callers need not ask
  // IsShowLoading first.
  if (UILoadingBehaviour* loading = UILoading()) loading->Close();
}

void ProcedureComponent::UpdateUILoadingProgress(float progress, const std::string& desc, bool animated) {
  if (UILoadingBehaviour* loading = UILoading()) loading->SetProgress(progress, desc, animated);
}

void ProcedureComponent::ResetLoadingProgress() {
  if (UILoadingBehaviour* loading = UILoading()) loading->ResetProgressBar();
}

void ProcedureComponent::Update() {
  if (m_ProcedureStateMachine) m_ProcedureStateMachine->Update();
}

void ProcedureComponent::OnDestroy() {
  // Clears the machine explicitly, so that the procedures leave while the component the machine
  // was built with still exists.
  if (m_ProcedureStateMachine) m_ProcedureStateMachine->Clear();
}

void ProcedureComponent::BindLua(lua::State& lua) {
  using P = ProcedureComponent;
  // Lua names a type by its full name, as Assembly.GetType gives it.
  auto type = [](const std::string& fullName) { return Assembly::GetType(fullName); };
  // Scripts pass full names such as "Kestrin.Runtime.ProcedureLogin" to StartProcedure,
  // HasProcedure and GetProcedure; the lambda above turns them into the descriptors the C++
  // methods take.
  lua::Class<P>(lua, "Kestrin.Runtime.ProcedureComponent")
      .Base<KestrinComponent>()
      .Constant("UILoadingAbPath", std::string(UILoadingAbPath))
      .Constant("UILoadingAssetName", std::string(UILoadingAssetName))
      .StaticProperty("LuaScriptWhiteNameList", [] { return LuaScriptWhiteNameList(); })
      .Property("CurrentProcedure", [](P& self) { return self.CurrentProcedure(); })
      .Property("CurrentProcedureTime", [](P& self) { return self.CurrentProcedureTime(); })
      .Property("RuntimeProcedureRecordInfos", [](P& self) { return self.RuntimeProcedureRecordInfos(); })
      .Property("UILoading", [](P& self) { return self.UILoading(); })
      .Method("ShowUILoading",
              [](P& self, bool resetProgress, const lua::Function& onAnimFinish) {
                self.ShowUILoading(resetProgress, UILoadingBehaviour::AnimFinishCallback::FromLua(onAnimFinish));
              })
      .Params({"resetProgress", "onAnimFinish"})
      .Method("HideUILoading", &P::HideUILoading)
      .Method("UpdateUILoadingProgress", &P::UpdateUILoadingProgress)
      .Params({"progress", "desc", "animated"})
      .Method("IsShowLoading", &P::IsShowLoading)
      .Method("ResetLoadingProgress", &P::ResetLoadingProgress)
      .Method("StartProcedure", [type](P& self, const std::string& name) { self.StartProcedure(type(name)); })
      .Params({"procedureName"})
      .Method("HasProcedure", [type](P& self, const std::string& name) { return self.HasProcedure(type(name)); })
      .Params({"procedureName"})
      .Method("GetProcedure", [type](P& self, const std::string& name) { return self.GetProcedure(type(name)); })
      .Params({"procedureName"});
}

}  // namespace kestrin::runtime
