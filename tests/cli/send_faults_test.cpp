// `tarvik send` as a process under real faults: signals and SIGKILL at random
// points of a batch, file-size and address-space limits, FIFOs and hostile
// archives. The packet must hold the messages before the send or those and
// the whole batch, never a part, and the next send must work.

#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "packet/message_walker.h"
#include "packet/packer_config.h"
#include "packet/run_program.h"
#include "packet_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using packet_test::ReadFile;
using packet_test::UnzipMember;
using packet_test::WriteFile;

struct Ended {
  int status = -1;  // the exit status, or -1 when a signal ended it
  int signal = 0;
  std::string out, err;
};

// An address space in which the program runs but cannot take gigabytes; the
// sanitizers' own reservations need more than any such limit.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kTightAddressSpace = RLIM_INFINITY;
#else
constexpr rlim_t kTightAddressSpace = rlim_t{256} << 20;
#endif

struct Limits {
  rlim_t file_size = RLIM_INFINITY;
  rlim_t address_space = RLIM_INFINITY;
};

// Starts the program with args in the current directory, its output going to
// logs/out and logs/err.
pid_t Start(const std::vector<std::string>& args, Limits limits = {}) {
  fs::create_directories("logs");
  std::vector<char*> argv = {const_cast<char*>(TARVIK_PROGRAM)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int out = ::open("logs/out", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open("logs/err", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    const rlimit file_size{limits.file_size, limits.file_size};
    const rlimit address_space{limits.address_space, limits.address_space};
    ::setrlimit(RLIMIT_FSIZE, &file_size);
    ::setrlimit(RLIMIT_AS, &address_space);
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execv(TARVIK_PROGRAM, argv.data());
    ::_exit(127);
  }
  return pid;
}

Ended Wait(pid_t pid) {
  int status = 0;
  EXPECT_EQ(::waitpid(pid, &status, 0), pid);
  Ended e;
  if (WIFEXITED(status)) e.status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) e.signal = WTERMSIG(status);
  e.out = ReadFile("logs/out");
  e.err = ReadFile("logs/err");
  return e;
}

Ended RunProgramHere(const std::vector<std::string>& args, Limits limits = {}) { return Wait(Start(args, limits)); }

// Messages in the archive's message file; 0 without an archive.
std::uint32_t PackedMessages() {
  if (!fs::exists("DALVEX.REP")) return 0;
  const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  const packet::WalkResult walk = packet::SkipToMessage(msg, "DALVEX.MSG");
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return walk.messages;
}

// What a send may leave beside the archive: nothing.
std::vector<std::string> Leftovers() {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(".")) {
    const std::string name = e.path().filename().string();
    if (name == "DALVEX.MSG" || name.starts_with(".tarvik") || name.starts_with("zi")) names.push_back(name);
  }
  return names;
}

// Programs whose name begins with one of names still running in the current
// directory.
std::vector<std::string> RunningHere(std::initializer_list<std::string_view> names = {"zip", "unzip"}) {
  std::vector<std::string> found;
  const fs::path here = fs::current_path();
  for (const auto& e : fs::directory_iterator("/proc")) {
    std::error_code error;
    if (fs::read_symlink(e.path() / "cwd", error) != here || error) continue;
    const std::string comm = ReadFile((e.path() / "comm").string());
    for (std::string_view name : names) {
      if (comm.starts_with(name)) found.push_back(comm);
    }
  }
  return found;
}

std::vector<std::string> SendWords(const std::vector<std::string>& files) {
  std::vector<std::string> words = {"send", "--user", "U", "--again"};
  words.insert(words.end(), files.begin(), files.end());
  return words;
}

// A packet of 1,000 messages, and a batch of 300 listings to send into it.
class SendFaultTest : public ::testing::Test {
 protected:
  static constexpr std::uint32_t kBefore = 1000;
  static constexpr std::uint32_t kBatch = 300;

  SendFaultTest() {
    fs::create_directory("in");
    std::vector<std::string> base;
    for (std::uint32_t i = 0; i < kBefore + kBatch; ++i) {
      const std::string name = "in/" + std::to_string(i) + ".job";
      WriteFile(name, "Listing " + std::to_string(i) + ": a position with good pay.\n");
      (i < kBefore ? base : batch_).push_back(name);
    }
    const Ended made = RunProgramHere(SendWords(base));
    EXPECT_EQ(made.status, 0) << made.err;
    rep_before_ = ReadFile("DALVEX.REP");
  }

  void Restore() const {
    fs::remove("DALVEX.MSG");
    WriteFile("DALVEX.REP", rep_before_);
  }

  // The next send after a fault adds its one message to what the packet holds.
  void NextSendWorks() const {
    const std::uint32_t held = PackedMessages();
    const Ended next = RunProgramHere(SendWords({batch_.front()}));
    EXPECT_EQ(next.status, 0) << next.err;
    EXPECT_EQ(PackedMessages(), held + 1);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }

  packet_test::ScratchDir dir_;
  std::vector<std::string> batch_;
  std::string rep_before_;
};

// How long the whole batch takes here, to spread the faults over it.
std::chrono::microseconds BatchTime(const std::vector<std::string>& words) {
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(RunProgramHere(words).status, 0);
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - t0);
}

TEST_F(SendFaultTest, SignalsWaitForTheOutcomeAndTheStatusSaysWhetherTheBatchWasPacked) {
  const std::vector<std::string> words = SendWords(batch_);
  const auto batch_time = BatchTime(words);
  std::mt19937 random(20261224);
  std::uniform_int_distribution<long> delay(0, batch_time.count());
  int packed = 0, unpacked = 0;
  for (const int sig : {SIGTERM, SIGINT, SIGHUP}) {
    for (int round = 0; round < 8; ++round) {
      SCOPED_TRACE(std::string(::strsignal(sig)) + ", round " + std::to_string(round));
      Restore();
      const pid_t pid = Start(words);
      std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
      ::kill(pid, sig);
      const Ended e = Wait(pid);
      const std::string ended = "tarvik: ended by signal " + std::to_string(sig) + " (" + ::strsignal(sig) + ")";
      if (e.signal == sig) {
        // Before the send began: nothing was touched.
        EXPECT_EQ(PackedMessages(), kBefore);
      } else if (e.status == 3) {
        ++packed;
        EXPECT_EQ(PackedMessages(), kBefore + kBatch);
        EXPECT_TRUE(e.out.ends_with("DALVEX.REP holds 1300 messages.\n")) << e.out;
        EXPECT_EQ(e.err, ended + " after the batch was packed.\n");
      } else if (e.status == 4) {
        ++unpacked;
        EXPECT_EQ(PackedMessages(), kBefore);
        EXPECT_EQ(e.out, "");
        EXPECT_TRUE(e.err.ends_with(ended + "; nothing was sent.\n")) << e.err;
        // Sent again, the batch is there once.
        EXPECT_EQ(RunProgramHere(words).status, 0);
        EXPECT_EQ(PackedMessages(), kBefore + kBatch);
      } else {
        EXPECT_EQ(e.status, 0) << e.err;  // the signal came after the outcome
        EXPECT_EQ(PackedMessages(), kBefore + kBatch);
      }
      EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    }
  }
  EXPECT_GT(unpacked, 0) << "no signal fell before the pack";
  RecordProperty("packed_then_ended", packed);
}

TEST_F(SendFaultTest, KilledAtAnyInstantTheBatchIsWholeOrAbsentAndTheNextSendWorks) {
  const std::vector<std::string> words = SendWords(batch_);
  const auto batch_time = BatchTime(words);
  std::mt19937 random(1224);
  std::uniform_int_distribution<long> delay(0, batch_time.count() * 3 / 2);
  int absent = 0;
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Restore();
    const pid_t pid = Start(words);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(pid, SIGKILL);
    Wait(pid);
    const std::uint32_t held = PackedMessages();
    EXPECT_TRUE(held == kBefore || held == kBefore + kBatch) << held << " messages";
    if (held == kBefore) ++absent;
    // No archiver works on in a folder nobody holds. The kernel ends them
    // as the program dies; give it a moment.
    for (int i = 0; i < 50 && !RunningHere().empty(); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(RunningHere(), std::vector<std::string>{});
    // A local message file may stay only inside the archive's copy.
    if (fs::exists("DALVEX.MSG")) {
      EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG").rfind(ReadFile("DALVEX.MSG"), 0), 0u);
    }
    NextSendWorks();
  }
  EXPECT_GT(absent, 0) << "no kill fell inside the send";
}

// An archiver that would go on for long: killed outright, the send takes it
// along, so nothing works on in a folder that nobody holds.
TEST_F(SendFaultTest, AKilledSendLeavesNoArchiverRunning) {
  packet_test::WriteScript(dir_.path() + "/slow", "unzip", "exec sleep 30");
  dir_.SetPath(dir_.path() + "/slow");
  const pid_t pid = Start(SendWords({batch_.front()}));
  for (int i = 0; i < 500 && RunningHere({"sleep"}).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ASSERT_FALSE(RunningHere({"sleep"}).empty()) << "the stand-in never ran";
  ::kill(pid, SIGKILL);
  Wait(pid);
  for (int i = 0; i < 200 && !RunningHere({"sleep"}).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(RunningHere({"sleep"}), std::vector<std::string>{});
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before_);
  dir_.SetPath({});
  NextSendWorks();  // which also removes the private folder left behind
}

// A file-size limit kills a program that does not ignore SIGXFSZ; the send
// ignores it, so each limit is a write error that leaves the packet as it was.
TEST_F(SendFaultTest, FileSizeLimitRollsTheBatchBack) {
  const std::uint64_t packed_size = UnzipMember("DALVEX.REP", "DALVEX.MSG").size();
  struct Case {
    const char* name;
    rlim_t limit;
    std::string err_begins;
  } cases[] = {
      {"unpacking the archive's copy", packed_size / 2, "tarvik: Cannot unpack DALVEX.REP: unzip "},
      {"writing the batch", packed_size + 128 * 100, "tarvik: Cannot write DALVEX.MSG: File too large."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Restore();
    const Ended e = RunProgramHere(SendWords(batch_), {.file_size = c.limit});
    EXPECT_EQ(e.signal, 0);
    EXPECT_EQ(e.status, 1);
    EXPECT_TRUE(e.err.starts_with(c.err_begins)) << e.err;
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before_);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
    NextSendWorks();
  }
}

TEST_F(SendFaultTest, FifosAreRefusedWithoutWaiting) {
  struct Case {
    std::string fifo;
    std::string err;
  } cases[] = {
      {"DALVEX.REP", "tarvik: Cannot use DALVEX.REP: it is not a regular file.\n"},
      {"DALVEX.MSG", "tarvik: Cannot use DALVEX.MSG: it is not a regular file.\n"},
      {"in/fifo.job", "tarvik: Cannot use in/fifo.job: it is not a regular file.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fifo);
    fs::remove("DALVEX.REP");
    ASSERT_EQ(::mkfifo(c.fifo.c_str(), 0644), 0);
    const Ended e = RunProgramHere(SendWords({batch_.front(), c.fifo.ends_with(".job") ? c.fifo : batch_[1]}));
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(fs::status(c.fifo).type(), fs::file_type::fifo);
    fs::remove(c.fifo);
  }
}

// A zip whose directory says its member has claimed_size bytes (a zip64
// entry), with hardly any data behind it.
std::string Zip64Claiming(std::string_view member, std::uint64_t claimed_size) {
  std::string zip;
  auto u16 = [&zip](std::uint16_t v) { zip.append({static_cast<char>(v), static_cast<char>(v >> 8)}); };
  auto u32 = [&](std::uint32_t v) { u16(static_cast<std::uint16_t>(v)), u16(static_cast<std::uint16_t>(v >> 16)); };
  auto u64 = [&](std::uint64_t v) { u32(static_cast<std::uint32_t>(v)), u32(static_cast<std::uint32_t>(v >> 32)); };
  const std::string data("\x03\x00", 2);  // an empty deflate stream
  // Local header.
  u32(0x04034b50), u16(45), u16(0), u16(8), u16(0), u16(0x21), u32(0), u32(0xFFFFFFFF), u32(0xFFFFFFFF);
  u16(static_cast<std::uint16_t>(member.size())), u16(20);
  zip.append(member);
  u16(1), u16(16), u64(claimed_size), u64(data.size());
  zip.append(data);
  // Central directory.
  const std::uint64_t directory_at = zip.size();
  u32(0x02014b50), u16(3 << 8 | 45), u16(45), u16(0), u16(8), u16(0), u16(0x21), u32(0);
  u32(0xFFFFFFFF), u32(0xFFFFFFFF), u16(static_cast<std::uint16_t>(member.size())), u16(28), u16(0);
  u16(0), u16(0), u32(0100644u << 16), u32(0xFFFFFFFF);
  zip.append(member);
  u16(1), u16(24), u64(claimed_size), u64(data.size()), u64(0);
  const std::uint64_t directory_size = zip.size() - directory_at;
  // Zip64 end record, its locator and the end record.
  const std::uint64_t end64_at = zip.size();
  u32(0x06064b50), u64(44), u16(45), u16(45), u32(0), u32(0), u64(1), u64(1), u64(directory_size), u64(directory_at);
  u32(0x07064b50), u32(0), u64(end64_at), u32(1);
  u32(0x06054b50), u16(0), u16(0), u16(1), u16(1), u32(static_cast<std::uint32_t>(directory_size)),
      u32(static_cast<std::uint32_t>(directory_at)), u16(0);
  return zip;
}

// Archives a send must not add to, refused before anything is unpacked or
// written: nothing outside the folder changes and the packet stays as it was.
TEST_F(SendFaultTest, HostileArchivesAreRefusedInOurWords) {
  const std::string zip = packet::SearchPath("zip", packet_test::kSystemPath);
  const std::string victim = dir_.path() + "/victim";
  struct Case {
    const char* name;
    std::function<void()> make;  // writes DALVEX.REP
    std::string err;
  } cases[] = {
      {"symbolic link as the member",
       [&] {
         fs::create_directory("link");
         fs::create_symlink(victim, "link/DALVEX.MSG");
         ASSERT_TRUE(
             packet::RunProgram("/bin/sh", {"-c", "cd link && '" + zip + "' -q -y ../DALVEX.REP DALVEX.MSG"}).ok());
         fs::remove_all("link");
       },
       "tarvik: Cannot use the DALVEX.MSG in DALVEX.REP: it is not a regular file.\n"},
      {"empty file", [] { WriteFile("DALVEX.REP", ""); }, "tarvik: DALVEX.REP is not a zip archive.\n"},
      {"not a zip", [] { WriteFile("DALVEX.REP", "PK, but no archive\n"); },
       "tarvik: DALVEX.REP is not a zip archive.\n"},
      {"encrypted",
       [&] {
         WriteFile("DALVEX.MSG", packet_test::MessageFileImage("DALVEX", {2}));
         ASSERT_TRUE(packet::RunProgram(zip, {"-q", "-P", "secret", "DALVEX.REP", "DALVEX.MSG"}).ok());
         fs::remove("DALVEX.MSG");
       },
       "tarvik: DALVEX.REP is encrypted; Tarvik cannot add to it.\n"},
      // The message file's entry is sound; the one after it is not.
      {"a damaged later entry",
       [&] {
         WriteFile("DALVEX.MSG", packet_test::MessageFileImage("DALVEX", {2}));
         WriteFile("TODOOR.CTL", "control");
         ASSERT_TRUE(packet::RunProgram(zip, {"-q", "DALVEX.REP", "DALVEX.MSG", "TODOOR.CTL"}).ok());
         fs::remove("DALVEX.MSG");
         fs::remove("TODOOR.CTL");
         std::string damaged = ReadFile("DALVEX.REP");
         const std::size_t second = damaged.find("PK\x01\x02", damaged.find("PK\x01\x02") + 1);
         ASSERT_NE(second, std::string::npos);
         damaged[second + 2] = 'X';
         WriteFile("DALVEX.REP", damaged);
       },
       "tarvik: DALVEX.REP is not a zip archive.\n"},
      {"a member larger than a packet holds",
       [] { WriteFile("DALVEX.REP", Zip64Claiming("DALVEX.MSG", 5'000'000'000)); },
       "tarvik: The DALVEX.MSG in DALVEX.REP has 5000000000 bytes, more than a packet can hold "
       "(4294967295).\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile(victim, "precious");
    fs::remove("DALVEX.REP");
    c.make();
    const std::string rep = ReadFile("DALVEX.REP");
    // Under an address-space limit too: a refusal needs no memory to speak of.
    const Ended e = RunProgramHere(SendWords({batch_.front()}), {.address_space = kTightAddressSpace});
    EXPECT_EQ(e.signal, 0);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.err, c.err);
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep);
    EXPECT_EQ(Leftovers(), std::vector<std::string>{});
  }
}

// A sparse listing of 4 GB is refused by its size, not read.
TEST_F(SendFaultTest, HugeSparseListingIsRefusedUnread) {
  const int fd = ::open("in/huge.job", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::ftruncate(fd, 4'294'967'296), 0);
  ::close(fd);
  const Ended e = RunProgramHere(SendWords({"in/huge.job"}), {.address_space = kTightAddressSpace});
  EXPECT_EQ(e.status, 1);
  EXPECT_EQ(e.err,
            "tarvik: in/huge.job: The listing has 4294967296 characters; at most 65208 fit in one "
            "message. Nothing was sent.\n");
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before_);
}

// Two listings sent, the archive uploaded and moved away, a third sent: the
// new packet holds the third alone.
TEST_F(SendFaultTest, AnUploadedArchiveIsNotSentAgain) {
  fs::remove("DALVEX.REP");
  ASSERT_EQ(RunProgramHere(SendWords({batch_[0], batch_[1]})).status, 0);
  fs::rename("DALVEX.REP", "in/uploaded.REP");
  ASSERT_EQ(RunProgramHere(SendWords({batch_[2]})).status, 0);
  EXPECT_EQ(PackedMessages(), 1u);
  EXPECT_EQ(Leftovers(), std::vector<std::string>{});
}

}  // namespace
}  // namespace cli
