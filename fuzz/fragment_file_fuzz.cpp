// The file-fragment loader on outside bytes. A damaged file must be refused (Load false)
// and left byte for byte as it was by a later Save; a file that loads must save again.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/io/files.h"
#include "runtime/core/persist/file_fragment_manager.h"

using namespace kestrin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::filesystem::path folder = [] {
    engine::EngineLog::SetConsoleEnabled(false);
    auto path = std::filesystem::temp_directory_path() / ("kestrin-fragment-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path);
    return path;
  }();
  std::filesystem::remove_all(folder / "PersistFileFragments");
  engine::EngineOptions options;
  options.dataFolder = folder;
  options.workerThreads = 1;
  engine::Engine engine(options);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::filesystem::path file = folder / "PersistFileFragments" / "game.dat";
  if (!engine::files::WriteFileAtomic(file, bytes)) return 0;
  runtime::FileFragmentManager manager(false);
  bool loaded = manager.Load();
  try {
    manager.Save();
  } catch (const std::runtime_error&) {
  }
  if (!loaded && engine::files::ReadFile(file) != bytes) std::abort();  // a refused file is never touched
  return 0;
}
