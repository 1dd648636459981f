#pragma once
// A temporary directory tree made the current directory for a test:
//   a.job (3 bytes)  B.JOB  notes.txt  sub/c.job  sub/deeper/

#include <filesystem>
#include <fstream>
#include <string>

#include "support/headless_app.h"
#include "support/scratch_folder.h"

namespace tv::test {

class TempTree : public HeadlessAppTest {
 protected:
  void SetUp() override {
    HeadlessAppTest::SetUp();
    saved_cwd_ = std::filesystem::current_path();
    root = scratch_.path().string() + "/";
    std::filesystem::create_directories(root + "sub/deeper");
    for (const char* f : {"a.job", "B.JOB", "notes.txt", "sub/c.job"}) std::ofstream(root + f) << "abc";
    std::filesystem::current_path(root);
  }
  void TearDown() override {
    std::filesystem::current_path(saved_cwd_);
    HeadlessAppTest::TearDown();
  }
  std::string cwd() const { return std::filesystem::current_path().string() + "/"; }

  std::string root;

 private:
  ::test::ScratchFolder scratch_{"tv-files"};
  std::filesystem::path saved_cwd_;
};

}  // namespace tv::test
