/*
 * Turns each procedure switch into one console line through a lambda that Start connects to the
 * procedure component's event. OnDestroy disconnects it with the number that Connect returned.
 * Without a component, one notice is printed and nothing more follows.
 */
#include "app/procedure_report.h"

#include "engine/core/log.h"
#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/log/txt.h"
#include "runtime/root/procedures/procedure_component.h"

namespace kestrin::app {
namespace {

// "Kestrin.Runtime.ProcedureLogin" -> "ProcedureLogin".
std::string ShortName(const std::string& fullName) { return fullName.substr(fullName.rfind('.') + 1); }

}  // namespace

const engine::TypeInfo& ProcedureReport::StaticType() {
  static const engine::TypeInfo type = engine::TypeInfo::Make<ProcedureReport>("Kestrin.App.ProcedureReport");
  return type;
}

void ProcedureReport::Start() {
  procedures_ = runtime::KestrinComponentsGroup::Find<runtime::ProcedureComponent>();
  if (!procedures_) {
    engine::EngineLog::Plain("[procedure] no procedure component");
    return;
  }
  subscription_ = procedures_->procedureEntered.Connect([](const runtime::ProcedureSwitch& entered) {
    // No procedure was left when `left` is empty, so the line begins at the arrow; otherwise a
    // time of 1.5 is written as "(1.50 s)".
    std::string from = entered.left.empty()
                           ? ""
                           : runtime::Txt::FormatWith("{0} ({1:N2} s) ", ShortName(entered.left), entered.leftTime);
    engine::EngineLog::Plain("[procedure] " + from + "-> " + ShortName(entered.entered));
  });
}

void ProcedureReport::OnDestroy() {
  if (procedures_) procedures_->procedureEntered.Disconnect(subscription_);
}

}  // namespace kestrin::app
