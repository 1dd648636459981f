#pragma once
// What the kernel tells of a process in /proc/PID: a number of one of its
// files, and whether it has ended; for the tests and the benchmarks that
// watch a program they started (the standard library alone).

#include <cstdlib>
#include <string>
#include <string_view>

#include "support/file_contents.h"

namespace test {

// Field of /proc/pid/<file> as a number (kB for sizes): "VmHWM" or
// "voluntary_ctxt_switches" of "status", "Rss" or "Pss" of "smaps_rollup";
// -1 when there is none.
inline long ProcField(int pid, std::string_view file, std::string_view field) {
  const std::string text = ReadFile("/proc/" + std::to_string(pid) + "/" + std::string(file));
  const std::string key = std::string(1, '\n').append(field).append(":");
  const std::size_t at = ("\n" + text).find(key);
  if (at == std::string::npos) return -1;
  return std::strtol(text.c_str() + at + key.size() - 1, nullptr, 10);
}

// Whether process pid has ended: gone, or dead and not reaped yet.
inline bool ProcessEnded(int pid) {
  const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const std::size_t name_end = stat.rfind(')');
  return name_end == std::string::npos || stat.compare(name_end, 3, ") Z") == 0;
}

}  // namespace test
