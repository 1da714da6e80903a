// The `kestrin` command:
//   kestrin run GAME_DIR [--frames N] [--fast] [--editor] [--data DIR]
//                        [--event FRAME:pause|resume|quit|lowmemory|back]... [--touch-script FILE]
//   kestrin pack GAME_DIR OUT_DIR [--res-version N]
#include <cstdio>
#include <string>
#include <vector>

#include "app/pack_command.h"
#include "app/run_command.h"
#include "app/usage.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  using namespace kestrin::app;
  if (args.empty() || AsksForHelp(args[0])) {
    std::printf("%s%s%s", kUsageHeading, kRunUsage, kPackUsage);
    return 0;
  }
  std::string command = args[0];
  args.erase(args.begin());
  if (command == "run") return RunCommand(args);
  if (command == "pack") return PackCommand(args);
  std::fprintf(stderr, "kestrin: unknown command '%s'\n%s%s%s", command.c_str(), kUsageHeading, kRunUsage, kPackUsage);
  return 2;
}
