/*
 * Holds the help texts as constants, along with the test for a help argument, so that the commands
 * share one wording.
 */
#pragma once
// What `kestrin`, `kestrin run --help` and `kestrin pack --help` print.

#include <string_view>

namespace kestrin::app {

// Nothing ties this text to the parser: a change to the options in ParseOptions, or to its list of
// event kinds, has to be repeated here by hand.
inline constexpr const char* kRunUsage =
    "  kestrin run GAME_DIR [--frames N] [--fast] [--editor] [--data DIR]\n"
    "                       [--event FRAME:pause|resume|quit|lowmemory|back]... [--touch-script FILE]\n"
    "      Boots GAME_DIR/boot.json and runs the frame loop, paced to the target frame\n"
    "      rate or, with --fast, as fast as possible on a virtual clock; for N frames or\n"
    "      until the game quits, Ctrl-C or SIGTERM (status 130, 143). --event raises an\n"
    "      application notification, or the back key (back), before the given frame (1 to\n"
    "      N); --touch-script feeds the touches of FILE (\"FRAME press|move FINGER X Y\",\n"
    "      \"FRAME release FINGER\") to the scene's gesture library before their frames.\n"
    "      Stored settings and downloads go to --data, by default\n"
    "      $XDG_DATA_HOME/kestrin/<game>.\n"
    "      Packs the game first (into GAME_DIR/build) when that output is missing or stale.\n";

inline constexpr const char* kPackUsage =
    "  kestrin pack GAME_DIR OUT_DIR [--res-version N]\n"
    "      Builds the bundles, the manifest bundle and version.txt of GAME_DIR/Assets into\n"
    "      OUT_DIR/AssetBundles/Android. OUT_DIR may not lie inside GAME_DIR/Assets.\n";

// Printed ahead of a usage text. Heading and texts each end with their own newline, so they can be
// printed one after another with nothing in between.
inline constexpr const char* kUsageHeading = "usage:\n";

// True for an argument that asks for the usage text.
inline bool AsksForHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

}  // namespace kestrin::app
