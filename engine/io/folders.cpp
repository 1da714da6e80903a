/*
 * Keeps the three paths and creates the data folder; a failure there goes into `ec` instead of
 * being thrown.
 */
#include "engine/io/folders.h"

namespace kestrin::engine {

Folders::Folders(std::filesystem::path gameFolder, std::filesystem::path dataFolder,
                 std::filesystem::path builtInFolder)
    : game_(std::move(gameFolder)), data_(std::move(dataFolder)), builtIn_(std::move(builtInFolder)) {
  std::error_code ec;
  std::filesystem::create_directories(data_, ec);
}

}  // namespace kestrin::engine
