#include "app/run_command.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <thread>

#include "app/download_progress.h"
#include "app/pack_command.h"
#include "app/pack_staleness.h"
#include "app/startup_report.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "runtime/root/runtime_registry.h"

namespace kestrin::app {
namespace {

struct RunOptions {
  std::filesystem::path game;
  long frames = -1;  // until the game quits
  bool fast = false;
  bool editor = false;
  std::filesystem::path data;
  std::multimap<long, std::string> events;
};

int Fail(const std::string& message) {
  std::fprintf(stderr, "kestrin: %s\n", message.c_str());
  return 2;
}

std::filesystem::path DefaultDataFolder(const std::filesystem::path& game) {
  const char* home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base = home && *home         ? std::filesystem::path(home)
                               : std::getenv("HOME") ? std::filesystem::path(std::getenv("HOME")) / ".local/share"
                                                     : std::filesystem::temp_directory_path();
  return base / "kestrin" / std::filesystem::weakly_canonical(game).filename();
}

bool ParseOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    auto value = [&]() -> const std::string* {
      if (i + 1 >= args.size()) {
        error = arg + " needs a value";
        return nullptr;
      }
      return &args[++i];
    };
    if (arg == "--frames") {
      const std::string* v = value();
      if (!v) return false;
      char* end = nullptr;
      options.frames = std::strtol(v->c_str(), &end, 10);
      if (v->empty() || *end || options.frames < 0) return error = "--frames takes a whole number", false;
    } else if (arg == "--fast") {
      options.fast = true;
    } else if (arg == "--editor") {
      options.editor = true;
    } else if (arg == "--data") {
      const std::string* v = value();
      if (!v) return false;
      options.data = *v;
    } else if (arg == "--event") {
      const std::string* v = value();
      if (!v) return false;
      size_t colon = v->find(':');
      std::string kind = colon == std::string::npos ? "" : v->substr(colon + 1);
      // Named: strtol's end pointer points into it.
      std::string frameText = v->substr(0, colon);
      char* end = nullptr;
      long frame = std::strtol(frameText.c_str(), &end, 10);
      if (colon == std::string::npos || colon == 0 || *end || frame < 1 ||
          (kind != "pause" && kind != "resume" && kind != "quit" && kind != "lowmemory"))
        return error = "--event takes FRAME:pause|resume|quit|lowmemory, FRAME from 1", false;
      options.events.emplace(frame, kind);
    } else if (!arg.empty() && arg[0] == '-') {
      return error = "unknown option " + arg, false;
    } else if (options.game.empty()) {
      options.game = arg;
    } else {
      return error = "more than one game folder given", false;
    }
  }
  if (options.game.empty()) return error = "no game folder given", false;
  return true;
}

// One command runs a game: its bundles are packed first when they are missing, damaged
// or older than its sources. False when packing failed (the errors are printed).
bool PackIfStale(const std::filesystem::path& game, const std::filesystem::path& builtIn) {
  if (!NeedsPack(game, builtIn)) return true;
  std::vector<std::string> errors;
  if (Pack(PackOptions{game, builtIn}, errors)) {
    std::printf("kestrin: packed %s into %s\n", game.string().c_str(), builtIn.string().c_str());
    return true;
  }
  for (const std::string& error : errors) std::fprintf(stderr, "kestrin: pack: %s\n", error.c_str());
  return false;
}

void Raise(engine::Application& application, const std::string& kind) {
  if (kind == "pause")
    application.RaisePause(true);
  else if (kind == "resume")
    application.RaisePause(false);
  else if (kind == "lowmemory")
    application.RaiseLowMemory();
  else if (kind == "quit")
    application.RaiseQuit();
}

}  // namespace

int RunCommand(const std::vector<std::string>& args) {
  RunOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) return Fail(error);
  std::error_code ec;
  if (!std::filesystem::is_directory(options.game, ec)) return Fail(options.game.string() + ": not a game folder");
  std::filesystem::path bootFile = options.game / "boot.json";
  if (!std::filesystem::is_regular_file(bootFile, ec)) return Fail(bootFile.string() + ": no boot scene");

  // The engine's default built-in folder.
  if (!PackIfStale(options.game, options.game / "build")) return 1;

  engine::EngineOptions engineOptions;
  engineOptions.gameFolder = options.game;
  engineOptions.dataFolder = options.data.empty() ? DefaultDataFolder(options.game) : options.data;
  engineOptions.isEditor = options.editor;
  runtime::RegisterRuntimeTypes();
  engine::TypeRegistry::Global().Add(StartupReport::StaticType());
  engine::Engine engine(engineOptions);
  int exitCode = 0;
  engine.application().SetExitHook([](int code) {
    std::fflush(nullptr);
    std::_Exit(code);
  });

  try {
    engine::LoadSceneFile(engine, bootFile, bootFile.string());
  } catch (const engine::DataError& e) {
    std::fprintf(stderr, "kestrin: %s\n", e.what());
    return 1;
  }
  std::printf("kestrin: booted %s\n", bootFile.string().c_str());

  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  DownloadProgress progress(stdout, ::isatty(STDOUT_FILENO) != 0);
  for (long frame = 1; options.frames < 0 || frame <= options.frames; ++frame) {
    auto [begin, end] = options.events.equal_range(frame);
    bool quit = false;
    for (auto it = begin; it != end; ++it) {
      Raise(engine.application(), it->second);
      quit = quit || it->second == "quit";
    }
    if (quit) break;
    int rate = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
    double frameSeconds = 1.0 / rate;
    if (options.fast) {
      engine.Step(frameSeconds);
    } else {
      Clock::time_point due =
          last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
      std::this_thread::sleep_until(due);
      Clock::time_point now = Clock::now();
      engine.Step(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    progress.Update(engine.world(), std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
  }
  if (!engine.application().isQuitting()) engine.application().RaiseQuit();
  std::printf("kestrin: stopped after %lld frames\n", static_cast<long long>(engine.time().frameCount()));
  return exitCode;
}

}  // namespace kestrin::app
