#pragma once
// A file's permission bits, for the tests of every layer.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

namespace test {

// The permission bits of the file at path, links followed; a failure of the
// test when it cannot be looked at.
inline unsigned ModeOf(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

}  // namespace test
