// The `kestrin` command:
//   kestrin run GAME_DIR [--frames N] [--fast] [--editor] [--data DIR]
//                        [--event FRAME:pause|resume|quit|lowmemory]...
//   kestrin pack GAME_DIR OUT_DIR [--res-version N]
#include <cstdio>
#include <string>
#include <vector>

#include "app/pack_command.h"
#include "app/run_command.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf("%s", kestrin::app::kUsage);
    return args.empty() ? 2 : 0;
  }
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "run") return kestrin::app::RunCommand(args);
  if (command == "pack") return kestrin::app::PackCommand(args);
  std::fprintf(stderr, "kestrin: unknown command '%s'\n%s", command.c_str(), kestrin::app::kUsage);
  return 2;
}
