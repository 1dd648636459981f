/*
 * Gives packet tests a working folder and environment of their own, archivers to run, and ways to
 * build and take apart message files. ScratchDir changes the current directory and environment of
 * the whole process, so code that reads PATH or a relative file name depends on which one is
 * alive. Helpers that find something wrong record a test failure and still return a value.
 * RunInChild carries a status out of a child process as text, which keeps limits and dropped
 * rights away from the test process.
 */
#include "packet_test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "build_settings.h"
#include "packet/message_header.h"
#include "packet/message_walker.h"
#include "packet/run_program.h"
#include "support/unprivileged.h"

namespace packet_test {

namespace fs = std::filesystem;

std::tm FixedTime() {
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 5 mean June 2024. The weekday and day
  // of the year stay 0 and do not match the date.
  std::tm t{};
  t.tm_year = 124;
  t.tm_mon = 5;
  t.tm_mday = 15;
  t.tm_hour = 14;
  t.tm_min = 5;
  return t;
}

ScratchDir::ScratchDir(std::string_view extra_path) : path_(folder_.path().string()) {
  // Open to the unprivileged user of RunInChild.
  ::chmod(path_.c_str(), 0755);
  old_cwd_ = fs::current_path().string();
  fs::current_path(path_);
  for (const char* name : {"PATH", "XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "TARVIK_PROFILE"}) {
    const char* value = std::getenv(name);
    // An unset variable is kept as nullopt, apart from an empty one, so that the destructor unsets
    // it again.
    old_variables_.emplace_back(name, value != nullptr ? std::optional<std::string>(value) : std::nullopt);
  }
  SetPath(extra_path);
  ::setenv("XDG_CONFIG_HOME", (path_ + "/config").c_str(), 1);
  ::setenv("XDG_STATE_HOME", (path_ + "/state").c_str(), 1);
  ::setenv("XDG_DATA_HOME", (path_ + "/data").c_str(), 1);
  ::unsetenv("TARVIK_PROFILE");
}

ScratchDir::~ScratchDir() {
  // Leaves the folder first: folder_, a member, removes it after this body has run.
  fs::current_path(old_cwd_);
  for (const auto& [name, value] : old_variables_) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

void ScratchDir::SetPath(std::string_view extra_path) const {
  std::string path(extra_path);
  // No colon without an extra path, because an empty entry in PATH stands for the current
  // directory.
  if (!path.empty()) path += ':';
  path += kSystemPath;
  ::setenv("PATH", path.c_str(), 1);
}

void WriteScript(const std::string& dir, const std::string& name, std::string_view body) {
  fs::create_directories(dir);
  const std::string file = dir + "/" + name;
  WriteFile(file, "#!/bin/sh\n" + std::string(body) + "\n");
  ::chmod(file.c_str(), 0755);
}

packet::PackerConfig RealArchivers() {
  packet::PackerConfig config;
  const auto missing = packet::InitPackerConfig(config);
  for (const auto& m : missing) ADD_FAILURE() << m.text;
  return config;
}

std::string UnzipMember(const std::string& archive, const std::string& member) {
  const std::string unzip = packet::SearchPath(build_settings::kUnzipProgram, kSystemPath);
  std::string bytes;
  const packet::RunResult run = packet::RunProgram(unzip, {"-p", archive, member}, &bytes);
  EXPECT_TRUE(run.ok()) << run.output;
  return bytes;
}

std::vector<packet::Record> Headers(const std::string& file) {
  std::vector<packet::Record> headers;
  const packet::WalkResult walk = packet::SkipToMessage(file, "the message file", [&](const packet::MessageEntry& e) {
    packet::Record r;
    std::copy(e.header.begin(), e.header.end(), r.begin());
    headers.push_back(r);
  });
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return headers;
}

std::string Field(std::span<const char> record, packet::HeaderField field) {
  // first<kRecordSize>() requires that many characters, so a shorter record ends here with an
  // empty string.
  if (record.size() < packet::kRecordSize) {
    ADD_FAILURE() << "a header record has 128 bytes, not " << record.size();
    return {};
  }
  return std::string(packet::FieldText(record.first<packet::kRecordSize>(), field));
}

packet::Status RunInChild(const std::function<packet::Status()>& fn, unsigned long fsize_limit, bool drop_root) {
  const std::optional<std::string> told = test::InChild(
      [&] {
        if (fsize_limit != 0) {
          ::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails with EFBIG
          const rlimit limit{fsize_limit, fsize_limit};
          ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        const packet::Status s = fn();
        return std::to_string(static_cast<int>(s.kind)) + "\n" + s.text;
      },
      drop_root);
  EXPECT_TRUE(told.has_value()) << "child ended badly";
  // Cut at the first line end, so the text may hold more of them: "2\na\nb" gives kind 2 and text
  // "a\nb". A child that failed leaves no line end to find and becomes an IoError.
  const std::size_t newline = told ? told->find('\n') : std::string::npos;
  if (newline == std::string::npos) return packet::IoError("hear from", "the child", EPIPE);
  packet::Status s;
  s.kind = static_cast<packet::ErrorKind>(std::stoi(told->substr(0, newline)));
  s.text = told->substr(newline + 1);
  return s;
}

std::string MessageFileImage(std::string_view id, std::initializer_list<unsigned> records) {
  std::string image(packet::kRecordSize, ' ');
  image.replace(0, id.size(), id);
  for (unsigned count : records) {
    std::string header(packet::kRecordSize, ' ');
    header.replace(packet::Span(packet::HeaderField::kBlockCount).offset, std::to_string(count).size(),
                   std::to_string(count));
    image += header;
    // The count includes the header: {1, 3} gives the file's first block, a lone header, and a
    // header with two body records, five records in all. A count must be at least 1, as 0 - 1
    // wraps round in unsigned arithmetic.
    image += std::string((count - 1) * packet::kRecordSize, 'b');
  }
  return image;
}

packet::MessageHeader SampleHeader(std::uint16_t body_length) {
  return packet::MessageHeader{.to = "QUORVEN",
                               .from = "SAMPLE USER",
                               .subject = "##Position/Contract Avail",
                               .status = " ",
                               .body_length = body_length,
                               .conference = 3,
                               .date = "06-15-24",
                               .time = "14:05",
                               .password = "            "};
}

}  // namespace packet_test
