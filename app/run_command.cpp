/*
 * Runs a game from the command line. RunCommand has ParseOptions check the arguments, packs the
 * bundles if they are stale, registers the types, builds the engine and loads boot.json, and only
 * then enters the frame loop. Each pass raises the events of its frame, feeds the scripted
 * touches, steps the engine and looks for a failed start of the scripts. The loop ends at the
 * frame limit, a quit event, a signal or such a failure, and the quit notification, the resolver's
 * shutdown and the exit status follow in that order.
 */
#include "app/run_command.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <thread>

#include "app/download_progress.h"
#include "app/pack_command.h"
#include "app/pack_staleness.h"
#include "app/procedure_report.h"
#include "app/program_types.h"
#include "app/startup_report.h"
#include "app/ui_report.h"
#include "app/usage.h"
#include "app/whole_number.h"
#include "engine/assets/scene_file.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_builder.h"
#include "engine/input/gesture_driver.h"
#include "engine/input/key_source.h"
#include "engine/input/touch_script.h"
#include "runtime/resources/network/host_resolver.h"
#include "runtime/root/runtime_registry.h"
#include "runtime/root/startup_check.h"

namespace kestrin::app {
namespace {

// What ParseOptions gathered. A negative `frames` means no limit, and an empty `data` means that
// RunCommand picks DefaultDataFolder.
struct RunOptions {
  std::filesystem::path game;
  long long frames = -1;  // until the game quits
  bool fast = false;
  bool editor = false;
  std::filesystem::path data;
  // A multimap, since one frame may have several events; those of the same frame keep their
  // command-line order.
  std::multimap<long long, std::string> events;
  std::optional<engine::TouchScript> touches;
  std::filesystem::path touchFile;
};

// Status 2 stands for a bad argument or game folder; a failed pack, boot or entry script gives 1.
int Fail(const std::string& message) {
  std::fprintf(stderr, "kestrin: %s\n", message.c_str());
  return 2;
}

// Tries XDG_DATA_HOME, then HOME, then the temporary folder; an empty XDG_DATA_HOME counts as
// unset. The path is resolved before its last part is taken, so that a game given as "." gets its
// folder's real name.
std::filesystem::path DefaultDataFolder(const std::filesystem::path& game) {
  const char* home = std::getenv("XDG_DATA_HOME");
  std::filesystem::path base = home && *home         ? std::filesystem::path(home)
                               : std::getenv("HOME") ? std::filesystem::path(std::getenv("HOME")) / ".local/share"
                                                     : std::filesystem::temp_directory_path();
  return base / "kestrin" / std::filesystem::weakly_canonical(game).filename();
}

constexpr long long kMaxFrames = 2147483647;
constexpr const char* kEventForm = "--event takes FRAME:pause|resume|quit|lowmemory|back";

bool ParseOptions(const std::vector<std::string>& args, RunOptions& options, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Advances `i` past the value, so the loop does not read it again as an option. Whatever comes
    // next is taken, even with a leading dash: "--data --fast" names a folder "--fast".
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
      std::optional<long long> frames = ParseWholeNumber(*v, 0, kMaxFrames);
      // The comma expression stores the message first and then returns false; the other refusals
      // below use the same form.
      if (!frames) return error = WholeNumberError(arg, *v, 0, kMaxFrames), false;
      options.frames = *frames;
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
      // Splits at the first colon: "12:pause" gives frame "12" and kind "pause", while "12:quit:x"
      // gives kind "quit:x" and is refused.
      size_t colon = v->find(':');
      if (colon == std::string::npos) return error = std::string(kEventForm) + ", not '" + *v + "'", false;
      std::string kind = v->substr(colon + 1);
      if (kind != "pause" && kind != "resume" && kind != "quit" && kind != "lowmemory" && kind != "back")
        return error = std::string(kEventForm) + ", not '" + *v + "'", false;
      std::string frameText = v->substr(0, colon);
      std::optional<long long> frame = ParseWholeNumber(frameText, 1, kMaxFrames);
      // Frame 0 is refused because the frame loop counts from 1, so its event would never come up.
      if (!frame) return error = WholeNumberError("--event's FRAME", frameText, 1, kMaxFrames), false;
      options.events.emplace(*frame, kind);
    } else if (arg == "--touch-script") {
      const std::string* v = value();
      if (!v) return false;
      options.touchFile = *v;
      std::ifstream file(*v, std::ios::binary);
      if (!file) return error = "--touch-script " + *v + ": cannot be read", false;
      std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
      std::string parseError;
      // Parsed here, so that a mistake in the script is reported before anything is packed or
      // booted.
      options.touches = engine::TouchScript::Parse(text, parseError);
      if (!options.touches) return error = "--touch-script " + *v + ": " + parseError, false;
    } else if (!arg.empty() && arg[0] == '-') {
      return error = "unknown option " + arg + " (kestrin run --help lists them)", false;
    } else if (options.game.empty()) {
      options.game = arg;
    } else {
      return error = "more than one game folder given", false;
    }
  }
  if (options.game.empty()) return error = "no game folder given", false;
  // A notification after the last frame would never be raised.
  if (options.frames >= 0 && !options.events.empty() && options.events.rbegin()->first > options.frames) {
    // The map is sorted by frame, so its last entry is the latest event; if that one fits, the
    // others do too.
    const auto& [frame, kind] = *options.events.rbegin();
    return error = "--event " + std::to_string(frame) + ":" + kind + " comes after the last frame (--frames " +
                   std::to_string(options.frames) + ")",
           false;
  }
  if (options.frames >= 0 && options.touches && options.touches->lastFrame() > options.frames)
    return error = "--touch-script " + options.touchFile.string() + ": frame " +
                   std::to_string(options.touches->lastFrame()) + " comes after the last frame (--frames " +
                   std::to_string(options.frames) + ")",
           false;
  return true;
}

// The gesture library of the booted scene: the first active one, or null.
engine::GestureDriver* FindGestureDriver(engine::World& world) {
  for (engine::Component* component : world.FindObjectsOfType(engine::GestureDriver::StaticType()))
    if (auto* driver = static_cast<engine::GestureDriver*>(component); driver->isActiveAndEnabled()) return driver;
  return nullptr;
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

// The kinds were checked in ParseOptions, so no final else is needed. "back" goes in as a key
// release, not as an application notification. "quit" only notifies here; leaving the loop is up
// to the caller.
void Raise(engine::Application& application, const std::string& kind) {
  if (kind == "pause")
    application.RaisePause(true);
  else if (kind == "resume")
    application.RaisePause(false);
  else if (kind == "lowmemory")
    application.RaiseLowMemory();
  else if (kind == "quit")
    application.RaiseQuit();
  else if (kind == "back")
    engine::KeySource::SendKeyUp(engine::KeySource::kEscape);
}

// The stop signal that arrived, 0 while none has. The handler only records it: the frame
// loop ends the run the normal way, so that the quit notification reaches the game and the
// stored settings and the output are written.
volatile std::sig_atomic_t g_stopSignal = 0;

// std::signal expects a handler with C linkage, and a volatile sig_atomic_t is one of the few
// objects a handler may write.
extern "C" void RecordStopSignal(int number) { g_stopSignal = number; }

// Catches SIGINT and SIGTERM for the life of a run; the previous handlers come back after.
class StopSignals {
 public:
  StopSignals() {
    // Cleared before the handlers go in: a signal left from an earlier run must not end this one,
    // and clearing afterwards could wipe out one that has just arrived.
    g_stopSignal = 0;
    interrupt_ = std::signal(SIGINT, RecordStopSignal);
    terminate_ = std::signal(SIGTERM, RecordStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, interrupt_);
    std::signal(SIGTERM, terminate_);
  }
  // A copy would put the previous handlers back a second time, and too early.
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int Received() const { return g_stopSignal; }

 private:
  void (*interrupt_)(int) = SIG_DFL;
  void (*terminate_)(int) = SIG_DFL;
};

}  // namespace

void RegisterCommandTypes() {
  RegisterProgramTypes();
  engine::TypeRegistry::Global().Add(StartupReport::StaticType());
  engine::TypeRegistry::Global().Add(ProcedureReport::StaticType());
  engine::TypeRegistry::Global().Add(UIReport::StaticType());
}

int RunCommand(const std::vector<std::string>& args) {
  // Help wins wherever it stands, even beside an invalid option, because this runs before any
  // parsing.
  if (std::any_of(args.begin(), args.end(), [](const std::string& arg) { return AsksForHelp(arg); })) {
    std::printf("%s%s", kUsageHeading, kRunUsage);
    return 0;
  }
  // Lines reach a pipe as they are written, not when a buffer fills: a run often ends by
  // a signal, and a reader follows the game's lines while it runs.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  RunOptions options;
  std::string error;
  if (!ParseOptions(args, options, error)) return Fail(error);
  std::error_code ec;
  // With an error code, a path that cannot be examined gives false and so this message, not an
  // exception.
  if (!std::filesystem::is_directory(options.game, ec)) return Fail(options.game.string() + ": not a game folder");
  std::filesystem::path bootFile = options.game / "boot.json";
  if (!std::filesystem::is_regular_file(bootFile, ec)) return Fail(bootFile.string() + ": no boot scene");

  // The engine's default built-in folder.
  if (!PackIfStale(options.game, options.game / "build")) return 1;

  engine::EngineOptions engineOptions;
  engineOptions.gameFolder = options.game;
  engineOptions.dataFolder = options.data.empty() ? DefaultDataFolder(options.game) : options.data;
  engineOptions.isEditor = options.editor;
  // Must come before the scene file is loaded, since boot.json refers to types by name.
  RegisterCommandTypes();
  engine::Engine engine(engineOptions);
  int exitCode = 0;
  // _Exit skips destructors, exit handlers and the flushing of streams, so the buffered output has
  // to be flushed first.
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
  // Can be asked only once the scene is loaded, since boot.json is what brings the components.
  if (std::vector<std::string> missing = runtime::MissingStartupComponents(); !missing.empty()) {
    std::string names;
    for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
    std::fprintf(stderr, "kestrin: %s: the start-up needs the component(s) %s (docs/writing-a-game.md)\n",
                 bootFile.string().c_str(), names.c_str());
    return 1;
  }
  std::printf("kestrin: booted %s\n", bootFile.string().c_str());

  // Installed only now, so during packing and booting a signal still has its previous effect.
  // Declared after the engine, it is destroyed first, and the old handlers are back before the
  // engine is torn down.
  StopSignals signals;
  using Clock = std::chrono::steady_clock;
  Clock::time_point last = Clock::now();
  DownloadProgress progress(stdout, ::isatty(STDOUT_FILENO) != 0);
  // The signal is looked at between frames only, so a step under way is always completed.
  for (long long frame = 1; (options.frames < 0 || frame <= options.frames) && !signals.Received(); ++frame) {
    auto [begin, end] = options.events.equal_range(frame);
    bool quit = false;
    for (auto it = begin; it != end; ++it) {
      Raise(engine.application(), it->second);
      quit = quit || it->second == "quit";
    }
    // Leaves before the step, so "--event 5:quit" ends the run after four steps. Other events of
    // that frame have still been raised.
    if (quit) break;
    // The driver is looked up anew each frame, because scenes and their objects may change during
    // the run; it can be null.
    if (options.touches) options.touches->Feed(frame, FindGestureDriver(engine.world()));
    // Read each frame, so a rate the game changes takes effect at once. Zero or a negative rate
    // falls back to 60, a step of about 16.7 ms.
    int rate = engine.time().targetFrameRate() > 0 ? engine.time().targetFrameRate() : 60;
    double frameSeconds = 1.0 / rate;
    if (options.fast) {
      // The game's time advances by the nominal step, however long the frame really took.
      engine.Step(frameSeconds);
    } else {
      // Counted from the start of the previous step. When that step took 40 ms at 60 frames per
      // second, the due time is already past, the sleep returns at once and the next step gets
      // 0.04 s; lost frames are not made up.
      Clock::time_point due =
          last + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(frameSeconds));
      std::this_thread::sleep_until(due);
      Clock::time_point now = Clock::now();
      engine.Step(std::chrono::duration<double>(now - last).count());
      last = now;
    }
    bool entryFailed = runtime::EntryScriptFailed();
    if (entryFailed) std::fprintf(stderr, "kestrin: the entry script failed; the game cannot go on\n");
    // Checked even when the entry script has failed, so that both messages can appear before the
    // loop ends.
    if (std::vector<std::string> missing = runtime::MissingScriptFolders(); !missing.empty()) {
      std::string names;
      for (const std::string& name : missing) names += (names.empty() ? "" : ", ") + name;
      std::fprintf(stderr, "kestrin: missing script folder(s) %s: each of the four needs one .lua file at least "
                   "(docs/writing-a-game.md)\n", names.c_str());
      entryFailed = true;
    }
    if (entryFailed) {
      exitCode = 1;
      break;
    }
    // Real time even with --fast, as it comes from the steady clock and not from the engine.
    progress.Update(engine.world(), std::chrono::duration<double>(Clock::now().time_since_epoch()).count());
  }
  // The frame limit, a signal or a failed script can end the loop with no quit raised yet; the
  // check avoids a second one.
  if (!engine.application().isQuitting()) engine.application().RaiseQuit();
  // The resolver's workers end with the engine they report to, not at process exit.
  runtime::HostResolver::SetInstance(nullptr);
  std::printf("kestrin: stopped after %lld frames\n", static_cast<long long>(engine.time().frameCount()));
  // The shell's status for a process ended by the signal.
  if (int signal = signals.Received()) exitCode = 128 + signal;
  // A signal's status replaces a 1 set above: SIGINT is 2 and gives 130, SIGTERM is 15 and gives
  // 143.
  return exitCode;
}

}  // namespace kestrin::app
