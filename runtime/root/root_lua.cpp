#include <optional>
#include <string>

#include "engine/lua/lua.h"
#include "engine/lua/lua_routine.h"
#include "runtime/core/components/launcher_component.h"
#include "runtime/core/events/event_component.h"
#include "runtime/core/persist/persist_component.h"
#include "runtime/lua/lua_component.h"
#include "runtime/presentation/localization/localization_component.h"
#include "runtime/presentation/scene/scene_component.h"
#include "runtime/presentation/sound/sound_component.h"
#include "runtime/presentation/spine/runtime_spine_group_component.h"
#include "runtime/presentation/touch/touch_component.h"
#include "runtime/presentation/ui/ui_component.h"
#include "runtime/resources/assets/asset_component.h"
#include "runtime/resources/config/config_component.h"
#include "runtime/resources/hotfix/hotfix_component.h"
#include "runtime/resources/network/network_component.h"
#include "runtime/root/procedures/procedure_component.h"
#include "runtime/root/root.h"
#include "runtime/sdk/hub/sdk_component.h"

namespace kestrin::runtime {

void Root::BindLua(engine::lua::State& lua) {
  engine::lua::Class<Root>(lua, "Kestrin.Runtime.Root")
      .Base<engine::Behaviour>()
      .Constant("KestrinSceneID", KestrinSceneID)
      .StaticProperty("Launcher", &Root::Launcher)
      .StaticProperty("Asset", &Root::Asset)
      .StaticProperty("Lua", &Root::Lua)
      .StaticProperty("Network", &Root::Network)
      .StaticProperty("Event", &Root::Event)
      .StaticProperty("Config", &Root::Config)
      .StaticProperty("Persist", &Root::Persist)
      .StaticProperty("Localization", &Root::Localization)
      .StaticProperty("UI", &Root::UI)
      .StaticProperty("Hotfix", &Root::Hotfix)
      .StaticProperty("SDK", &Root::SDK)
      .StaticProperty("Procedure", &Root::Procedure)
      .StaticProperty("Touch", &Root::Touch)
      .StaticProperty("Scene", &Root::Scene)
      .StaticProperty("Sound", &Root::Sound)
      .StaticProperty("SpineGroup", &Root::SpineGroup)
      .StaticProperty("Quiting", &Root::Quiting)
      .StaticProperty("Instance", &Root::Instance)
      .StaticProperty("UiSplash", &Root::UiSplash)
      .StaticProperty("Version", &Root::Version)
      .StaticProperty("AppVersion", &Root::AppVersion)
      .StaticProperty("ResVersion", &Root::ResVersion)
      // Cultures cross as their names ("" is the invariant culture); nil before the first change.
      .StaticProperty("NativeCurrentCulture",
                      []() -> std::optional<std::string> {
                        if (!s_.nativeCultureTaken) return std::nullopt;
                        return s_.nativeCulture.name;
                      })
      .Method("SetCultureInfo",
              [](Root& root, const std::string& culture) { root.SetCultureInfo(engine::CultureInfo{culture}); })
      .Params({"cultureName"})
      .StaticProperty("LaunchStartTime", &Root::LaunchStartTime)
      .StaticProperty("LaunchStartTracked", &Root::LaunchStartTracked)
      .StaticProperty("LaunchFinishTracked", &Root::LaunchFinishTracked)
      .StaticMethod("CreateSplashPanel", &Root::CreateSplashPanel)
      .StaticMethod("DestroySplashPanel", &Root::DestroySplashPanel)
      // A Lua function runs as a routine: coroutine.yield(wait) waits, nil waits a frame.
      .StaticMethod(
          "StartRoutine",
          [](engine::lua::Function routine) {
            return std::make_shared<engine::RoutineHandle>(StartRoutine(engine::lua::RunAsRoutine(std::move(routine))));
          })
      .Params({"routine"})
      .StaticMethod("StopRoutine",
                    [](std::shared_ptr<engine::RoutineHandle> handle) {
                      if (handle) StopRoutine(*handle);
                    })
      .Params({"routine"})
      .StaticMethod("TrackGameLaunchEvent", &Root::TrackGameLaunchEvent)
      .Params({"isStart"})
      .StaticMethod("Shutdown", &Root::Shutdown);
}

}  // namespace kestrin::runtime
