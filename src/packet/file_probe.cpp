/*
 * Asks lstat, so a dangling symbolic link still counts as existing.
 */
#include "packet/file_probe.h"

#include <sys/stat.h>

namespace packet {

bool FileExists(const std::string& name) {
  struct stat st {};
  return ::lstat(name.c_str(), &st) == 0;
}

}  // namespace packet
