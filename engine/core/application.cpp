/*
 * Passes pause and quit notifications on to behaviours, each call isolated from the others, and
 * sends address opening and process exit through replaceable hooks, with a default when none is
 * set.
 */
#include "engine/core/application.h"

#include <cstdlib>

#include "engine/core/isolated.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace kestrin::engine {

Application::Application(World& world) : world_(world) {
  device_.processorCount = ProcessorCount();
  device_.systemMemorySize = SystemMemoryMB();
}

void Application::RaisePause(bool paused) {
  world_.ForEachBehaviour(
      [paused](Behaviour& behaviour) { RunIsolated([&] { behaviour.OnApplicationPause(paused); }); });
}

void Application::RaiseQuit() {
  // Set before the hooks run, so that OnApplicationQuit handlers already see isQuitting() as true.
  quitting_ = true;
  world_.ForEachBehaviour([](Behaviour& behaviour) { RunIsolated([&] { behaviour.OnApplicationQuit(); }); });
}

void Application::OpenURL(const std::string& url) {
  if (opener_)
    opener_(url);
  else
    EngineLog::Plain("OpenURL: " + url);
}

void Application::Exit(int code) {
  if (exitHook_)
    exitHook_(code);
  else
    std::exit(code);
}

}  // namespace kestrin::engine
