#include "runtime/root/startup_check.h"

#include "runtime/core/components/kestrin_components_group.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/root.h"

namespace kestrin::runtime {

std::vector<std::string> MissingStartupComponents() {
  std::vector<std::string> missing;
  if (!Root::Instance()) missing.push_back(Root::StaticType().FullName());
  // The root's boot asks for these, in this order; the Lua host needs the launcher and
  // the asset component to load the entry script from its bundles.
  for (const engine::TypeInfo* type :
       {&LauncherComponent::StaticType(), &HotfixComponent::StaticType(), &AssetComponent::StaticType(),
        &ConfigComponent::StaticType(), &ProcedureComponent::StaticType(), &LuaComponent::StaticType()})
    if (!KestrinComponentsGroup::Find(*type)) missing.push_back(type->FullName());
  return missing;
}

std::vector<std::string> MissingScriptFolders() {
  auto* lua = KestrinComponentsGroup::Find<LuaComponent>();
  return lua ? lua->MissingScriptFolders() : std::vector<std::string>();
}

bool EntryScriptFailed() {
  auto* procedure = KestrinComponentsGroup::Find<ProcedureComponent>();
  return procedure && procedure->EntryScriptFailed();
}

}  // namespace kestrin::runtime
