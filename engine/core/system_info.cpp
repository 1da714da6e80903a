/*
 * Reads memory, processor and system facts from Linux on each call, with nothing cached; a failed
 * query yields a fallback value instead of an error.
 */
#include "engine/core/system_info.h"

#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

namespace kestrin::engine {

namespace {
// A "Name:   1234 kB" line of /proc/self/status, in bytes; 0 when absent.
uint64_t StatusBytes(const std::string& status, const std::string& name) {
  // The newline ties the match to a line start; the caller puts one before the text so the first
  // line can match too.
  size_t at = status.find("\n" + name + ":");
  if (at == std::string::npos) return 0;
  // The 2 skips the newline and the colon. Extraction then passes over blanks and stops at the
  // unit: "1234 kB" gives 1234 * 1024 = 1263616.
  std::istringstream line(status.substr(at + name.size() + 2));
  uint64_t kb = 0;
  line >> kb;
  return kb * 1024;
}
}  // namespace

ProfilerInfo ReadProfilerInfo(uint64_t scriptHeapUsed, uint64_t scriptHeapSize) {
  ProfilerInfo info;
  std::ifstream in("/proc/self/status");
  std::stringstream buffer;
  buffer << "\n" << in.rdbuf();
  std::string status = buffer.str();
  info.totalAllocated = StatusBytes(status, "VmRSS");
  info.totalReserved = StatusBytes(status, "VmSize");
  // The sizes are unsigned, so the comparison prevents a wrap to a huge value.
  info.totalUnusedReserved = info.totalReserved > info.totalAllocated ? info.totalReserved - info.totalAllocated : 0;
  info.maxUsedMemory = StatusBytes(status, "VmHWM");
  info.usedHeapSize = StatusBytes(status, "VmData");
  info.scriptHeapUsed = scriptHeapUsed;
  info.scriptHeapSize = scriptHeapSize;
  return info;
}

int SystemMemoryMB() {
  long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || size <= 0) return 0;
  // Multiplies in 64 bits before dividing: 1048576 pages of 4096 bytes give 4096.
  return static_cast<int>(static_cast<uint64_t>(pages) * static_cast<uint64_t>(size) / (1024 * 1024));
}

int ProcessorCount() {
  // The library may return 0 when the count is unknown.
  unsigned n = std::thread::hardware_concurrency();
  return n > 0 ? static_cast<int>(n) : 1;
}

std::string OperatingSystemName() {
  utsname name{};
  if (uname(&name) != 0) return "Unknown";
  return std::string(name.sysname) + " " + name.release;
}

}  // namespace kestrin::engine
