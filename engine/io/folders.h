#pragma once
// The folders an engine works with. Writable data never goes into the game folder.

#include <filesystem>
#include <string>

namespace kestrin::engine {

class Folders {
 public:
  Folders(std::filesystem::path gameFolder, std::filesystem::path dataFolder, std::filesystem::path builtInFolder);

  // The game's sources: boot scene, built-in resources, assets and scripts.
  const std::filesystem::path& gameFolder() const { return game_; }
  // Writable, per user: settings, downloaded bundles, logs.
  const std::filesystem::path& persistentData() const { return data_; }
  // The packed bundles that ship with the game (read-only).
  const std::filesystem::path& builtIn() const { return builtIn_; }
  // Writable scratch space, inside the data folder.
  std::filesystem::path temporaryCache() const { return data_ / "cache"; }

  // The same folders as texts with forward slashes, as the framework's paths use them.
  std::string PersistentDataPath() const { return data_.generic_string(); }
  std::string StreamingAssetsPath() const { return builtIn_.generic_string(); }
  // The game's asset folder "<game folder>/Assets", the sources of its bundles: what the
  // platform calls the application data path.
  std::string DataPath() const { return (game_ / "Assets").generic_string(); }
  std::string TemporaryCachePath() const { return temporaryCache().generic_string(); }

 private:
  std::filesystem::path game_, data_, builtIn_;
};

}  // namespace kestrin::engine
