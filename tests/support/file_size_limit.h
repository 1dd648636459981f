#pragma once
// A write that fails part way: the process's file-size limit lowered while a
// step of a test runs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <cstddef>

namespace test {

// Runs step with writes past bytes refused (EFBIG, not SIGXFSZ), and puts
// the limit back after; step's result.
template <class Step>
auto UnderFileSizeLimit(std::size_t bytes, Step step) {
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  rlimit small = old_limit;
  small.rlim_cur = bytes;
  if (::setrlimit(RLIMIT_FSIZE, &small) != 0) ADD_FAILURE() << "the file-size limit was not lowered";
  auto result = step();
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, SIG_DFL);
  return result;
}

}  // namespace test
