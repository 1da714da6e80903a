#pragma once
// A boot-scene behaviour of the `kestrin` command that makes a run's start-up visible:
// once the second boot stage has started the entry procedure, it writes to the console
// what that stage loaded (the bundle manifest, one value of the packaged configuration)
// and instances a template from the bundles under the UI's third screen canvas, writing
// the instance's tree. The lines bypass the framework's log level.
//
//   { "type": "Kestrin.App.StartupReport",
//     "fields": { "m_ConfigKey": "DemoTitle", "m_TemplateABPath": "Assets/Game/Prefabs",
//                 "m_TemplateName": "UIWelcome" } }

#include <string>

#include "engine/core/component.h"

namespace kestrin::app {

class StartupReport : public engine::Behaviour {
  KESTRIN_OBJECT(StartupReport, engine::Behaviour)

 public:
  std::string m_ConfigKey;
  std::string m_TemplateABPath;
  std::string m_TemplateName;

 protected:
  void Update() override;

 private:
  void Report();
};

}  // namespace kestrin::app
