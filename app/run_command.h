#pragma once

#include <string>
#include <vector>

namespace kestrin::app {

inline constexpr const char* kUsage =
    "usage:\n"
    "  kestrin run GAME_DIR [--frames N] [--fast] [--editor] [--data DIR]\n"
    "                       [--event FRAME:pause|resume|quit|lowmemory]...\n"
    "      Boots GAME_DIR/boot.json and runs the frame loop, paced to the target frame\n"
    "      rate or, with --fast, as fast as possible on a virtual clock; for N frames or\n"
    "      until the game quits. --event raises an application notification at a frame.\n"
    "      Packs the game first (into GAME_DIR/build) when that output is missing or stale.\n"
    "  kestrin pack GAME_DIR OUT_DIR [--res-version N]\n"
    "      Builds the bundles, the manifest bundle and version.txt of GAME_DIR/Assets into\n"
    "      OUT_DIR/AssetBundles/Android.\n";

// Returns the process exit status.
int RunCommand(const std::vector<std::string>& args);

// Registers the runtime's types and the command's own boot-scene behaviours (the start-up
// and procedure reports), which a game's boot scene may name.
void RegisterCommandTypes();

}  // namespace kestrin::app
