// The preference-store file loader on outside bytes. Whatever the file holds, the store
// loads it or moves it aside, and what it loaded must survive a save and a reload
// exactly: a value that changes or vanishes is a finding, as is any sanitizer report.

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "engine/io/files.h"
#include "engine/io/preference_store.h"

namespace kestrin::engine {
namespace {

std::filesystem::path g_folder;

bool SameFloat(float a, float b) { return (std::isnan(a) && std::isnan(b)) || std::memcmp(&a, &b, sizeof a) == 0; }

// Reading a key as each type tells the types apart: a default the value cannot equal
// marks a miss.
void ExpectSame(const PreferenceStore& a, const PreferenceStore& b) {
  if (a.Keys() != b.Keys()) std::abort();
  for (const std::string& key : a.Keys()) {
    if (a.GetInt(key, 1) != b.GetInt(key, 1) || a.GetInt(key, 2) != b.GetInt(key, 2)) std::abort();
    if (!SameFloat(a.GetFloat(key, 1), b.GetFloat(key, 1)) || !SameFloat(a.GetFloat(key, 2), b.GetFloat(key, 2)))
      std::abort();
    if (a.GetString(key, "\x01") != b.GetString(key, "\x01") || a.GetString(key, "\x02") != b.GetString(key, "\x02"))
      std::abort();
  }
}

}  // namespace
}  // namespace kestrin::engine

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace kestrin::engine;
  EngineLog::SetConsoleEnabled(false);
  std::filesystem::path base =
      std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
  g_folder = base / ("kestrin-fuzz-prefs-" + std::to_string(::getpid()));
  std::filesystem::create_directories(g_folder);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kestrin::engine;
  std::filesystem::path file = g_folder / "preferences.json";
  if (!files::WriteFileAtomic(file, std::string_view(reinterpret_cast<const char*>(data), size))) std::abort();
  PreferenceStore loaded(file);
  PreferenceStore copy(g_folder / "copy.json");
  copy.DeleteAll();
  for (const std::string& key : loaded.Keys()) {
    if (loaded.GetString(key, "\x01") == loaded.GetString(key, "\x02"))
      copy.SetString(key, loaded.GetString(key));
    else if (loaded.GetInt(key, 1) == loaded.GetInt(key, 2))
      copy.SetInt(key, loaded.GetInt(key));
    else
      copy.SetFloat(key, loaded.GetFloat(key));
  }
  ExpectSame(loaded, copy);
  if (!copy.Save()) std::abort();
  ExpectSame(copy, PreferenceStore(g_folder / "copy.json"));
  return 0;
}
