/*
 * Polls in Update until the entry procedure has started, then switches itself off and prints a
 * single report. Report goes from the resource mode or bundle count to the configuration value and
 * on to the template, whose object tree WriteTree prints recursively. Parts that are not set up
 * are left out, but without an asset component the report ends at once.
 */
#include "app/startup_report.h"

#include "engine/assets/bundles.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/widgets.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/bundles/ab_load_manager.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/root.h"

namespace kestrin::app {

const engine::TypeInfo& StartupReport::StaticType() {
  using R = StartupReport;
  static const engine::TypeInfo type =
      engine::TypeInfo::Make<R>("Kestrin.App.StartupReport", [](engine::TypeBuilder<R>& t) {
        // These strings are the keys under "fields" in the boot scene, so renaming one breaks the
        // scenes that set it.
        t.Field("m_ConfigKey", &R::m_ConfigKey)
            .Field("m_TemplateABPath", &R::m_TemplateABPath)
            .Field("m_TemplateName", &R::m_TemplateName);
      });
  return type;
}

namespace {

void Line(const std::string& text) { engine::EngineLog::Plain("[startup] " + text); }

// "Name[Component, ...]" for the object and, indented, its children.
void WriteTree(const engine::GameObject& object, int depth) {
  std::string text(static_cast<size_t>(depth) * 2, ' ');
  text += object.name() + " [";
  bool first = true;
  for (const auto& component : object.components()) {
    text += (first ? "" : ", ") + component->Type().Name();
    first = false;
    // A text component also shows its content, so a label reading Hi adds "Hi" in quotes after its
    // type name.
    if (auto* label = dynamic_cast<engine::Text*>(component.get())) text += " \"" + label->text + "\"";
  }
  Line(text + "]");
  for (size_t i = 0; i < object.childCount(); ++i) WriteTree(*object.GetChild(i), depth + 1);
}

}  // namespace

void StartupReport::Update() {
  runtime::ProcedureComponent* procedure = runtime::Root::Procedure();
  if (!procedure || !procedure->EntryProcedureStarted()) return;
  // Switched off before reporting, so that an exception from Report cannot make it run again in
  // the next frame.
  SetEnabled(false);
  Report();
}

void StartupReport::Report() {
  runtime::AssetComponent* asset = runtime::Root::Asset();
  if (!asset || !asset->GetAssetLoadManager()) {
    Line("no asset component");
    return;
  }
  // Without a launcher the run counts as not being in editor mode.
  bool editor = runtime::Root::Launcher() && runtime::Root::Launcher()->EditorResourceMode();
  if (editor) {
    Line("editor resource mode: assets come from the game's source files");
  } else {
    const auto& depends = asset->GetAssetLoadManager()->GetABLoadManager()->BundleDepends();
    Line("bundle manifest: " + std::to_string(depends.size()) + " bundles");
  }
  if (runtime::ConfigComponent* config = runtime::Root::Config(); config && !m_ConfigKey.empty()) {
    // A lookup that throws becomes a line of the report, and the template part still follows.
    try {
      Line("Configs: " + m_ConfigKey + " = \"" + config->GetString(m_ConfigKey, false) + "\" (" +
           std::to_string(config->Manager().Count()) + " keys)");
    } catch (const std::exception& e) {
      Line(std::string("Configs: ") + e.what());
    }
  }
  runtime::UIComponent* ui = runtime::Root::UI();
  engine::Canvas* third = ui ? ui->m_ScreenUICanvas3.Get() : nullptr;
  engine::GameObject* canvas = third ? third->gameObject() : nullptr;
  // Ends quietly, without the line on open bundles, unless both template fields are set and the
  // canvas exists.
  if (m_TemplateABPath.empty() || m_TemplateName.empty() || !canvas) return;
  std::string bundle = runtime::ABLoadManager::ToBundleName(m_TemplateABPath);
  // Synchronously, so that a run as fast as possible shows it too.
  std::string what = m_TemplateABPath + "/" + m_TemplateName;
  // Nothing here destroys the instance, so it stays under the canvas after the report.
  engine::GameObject* instance = asset->LoadPrefabSync(m_TemplateABPath, m_TemplateName, canvas->transform());
  if (!instance) {
    Line("template " + what + " could not be instanced");
    return;
  }
  Line("template " + what + " instanced from " + (editor ? std::string("its source file") : "bundle " + bundle) +
       " under " + instance->parent()->name() + ":");
  WriteTree(*instance, 1);
  std::string open;
  // Collected after the load, so bundles opened for the template and still loaded are listed too.
  for (engine::AssetBundle* b : engine::Engine::Current().bundles().GetAllLoadedAssetBundles())
    open += (open.empty() ? "" : ", ") + b->name();
  Line("open bundles: " + (open.empty() ? std::string("none") : open));
}

}  // namespace kestrin::app
