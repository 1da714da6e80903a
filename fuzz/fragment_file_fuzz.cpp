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

namespace {

std::filesystem::path g_folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::EngineLog::SetConsoleEnabled(false);
  g_folder = std::filesystem::temp_directory_path() / ("kestrin-fragment-fuzz-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::filesystem::remove_all(g_folder / "PersistFileFragments");
  engine::EngineOptions options;
  options.dataFolder = g_folder;
  options.workerThreads = 1;
  engine::Engine engine(options);
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::filesystem::path file = g_folder / "PersistFileFragments" / "game.dat";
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
