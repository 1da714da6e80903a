#pragma once
// A boot-scene behaviour of the `kestrin` command that writes one line to the console for
// each procedure entered, so that a run can be followed from the terminal:
//
//   [procedure] -> ProcedureLogin
//   [procedure] ProcedureLogin (1.50 s) -> ProcedurePlaying
//
// The lines bypass the framework's log level.
//
//   { "type": "Kestrin.App.ProcedureReport" }

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kestrin::runtime {
class ProcedureComponent;
}

namespace kestrin::app {

class ProcedureReport : public engine::Behaviour {
  KESTRIN_OBJECT(ProcedureReport, engine::Behaviour)

 protected:
  // Listens to the procedure component once every component has been created.
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<runtime::ProcedureComponent> procedures_;
  int subscription_ = 0;
};

}  // namespace kestrin::app
