// The archiver side of the packet: locating zip and unzip, running them, and
// whole sends through the real archivers.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "packet/archive_directory.h"
#include "packet/crc32.h"
#include "packet/mapped_file.h"
#include "packet/message_walker.h"
#include "packet/packet_archive.h"
#include "packet/reply_packet.h"
#include "packet/run_program.h"
#include "packet/signal_hold.h"
#include "packet_test_support.h"
#include "support/scratch_folder.h"

namespace packet {
namespace {

namespace fs = std::filesystem;
using packet_test::MessageFileImage;
using packet_test::ReadFile;
using packet_test::RealArchivers;
using packet_test::UnzipMember;
using packet_test::WriteFile;
using packet_test::WriteScript;

// Tests how a reply packet is archived, from finding and starting zip and unzip up to whole sends
// in a scratch folder. SendOne makes a send of one message in the order the packet needs: open,
// header, body, close. The first failure ends it, and the archiving happens in the close, where
// on_failure decides what becomes of the new message. Afterwards the tests unzip the archive,
// count its messages with MessagesIn and list the folder with Entries. File names are mostly
// relative, so the current directory is state that the helpers and the packet code share. Small
// shell scripts take the place of an archiver where a failure or a record of its arguments is
// wanted.
Status SendOne(const PackerConfig& config, std::uint16_t body_length, char fill,
               PackFailure on_failure = PackFailure::kKeepMessages) {
  ReplyPacket packet(config);
  if (Status s = packet.OpenReplyPacket("DALVEX"); !s.ok()) return s;
  MessageHeader header{
      .to = "QUORVEN", .from = "SAMPLE USER", .status = " ", .body_length = body_length, .conference = 3};
  if (Status s = packet.WriteMessageHeader(header); !s.ok()) return s;
  // The body has exactly the length announced in the header, as a message walker relies on that
  // length to find the next message.
  if (Status s = packet.WriteMessageBody(std::string(body_length, fill)); !s.ok()) return s;
  return packet.CloseReplyPacket(on_failure);
}

// A damaged file is recorded as a failure without ending the test, and the count reached so far is
// still returned.
std::uint32_t MessagesIn(const std::string& bytes) {
  const WalkResult walk = SkipToMessage(bytes, "DALVEX.MSG");
  EXPECT_TRUE(walk.status.ok()) << walk.status.text;
  return walk.messages;
}

// Only what the test put there: no temporary folder left behind.
std::vector<std::string> Entries() { return test::NamesIn("."); }

// Splitting comes before substitution, so an ID with a space stays inside one word: "A B;$(x)"
// gives "A B;$(x).REP" and not two arguments. Runs of spaces in the template make no empty words.
TEST(CommandArguments, SplitsTheTemplateAndSubstitutesEachWord) {
  EXPECT_EQ(CommandArguments(" -o %s.REP  %s.MSG", "DALVEX"),
            (std::vector<std::string>{"-o", "DALVEX.REP", "DALVEX.MSG"}));
  EXPECT_EQ(CommandArguments(" %s.REP  %s.MSG", "A B;$(x)"),
            (std::vector<std::string>{"A B;$(x).REP", "A B;$(x).MSG"}));
}

TEST(Crc32, KnownValuesAndEveryAlignment) {
  EXPECT_EQ(Crc32({}), 0u);
  EXPECT_EQ(Crc32(std::string_view("a")), 0xE8B7BE43u);
  EXPECT_EQ(Crc32(std::string_view("123456789")), 0xCBF43926u);
  EXPECT_EQ(Crc32(std::string_view("The quick brown fox jumps over the lazy dog")), 0x414FA339u);
  // Eight bytes at a time and the rest one by one give the same as one by one.
  const std::string text = "123456789abcdefghijklmnopqrstuvwxyz\xE3\xE1\xFF";
  // Starting points 0 to 8 move the data across each offset within an eight-byte word, and they
  // also vary how many bytes are left over at the end.
  for (std::size_t from = 0; from < 9; ++from) {
    SCOPED_TRACE(from);
    const std::string_view piece = std::string_view(text).substr(from);
    // The plain bitwise CRC-32 serves as the reference: it starts with all bits set, shifts right
    // with the reflected polynomial, and is inverted at the end.
    std::uint32_t c = 0xFFFFFFFFu;
    // Read as unsigned, since a signed char above 127 would extend its sign into the upper bits of
    // c.
    for (unsigned char b : piece) {
      c ^= b;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    }
    EXPECT_EQ(Crc32(piece), c ^ 0xFFFFFFFFu);
    // Piece by piece gives the CRC-32 of the whole.
    EXPECT_EQ(Crc32(piece.substr(3), Crc32(piece.substr(0, 3))), c ^ 0xFFFFFFFFu);
  }
}

TEST(MappedFile, MapsWholeFilesAndTellsWhyNot) {
  packet_test::ScratchDir dir;
  WriteFile("some", "bytes of a file");
  WriteFile("empty", "");
  MappedFile mapped;
  // Map returns 0 on success and an errno value otherwise, so a missing file gives ENOENT.
  ASSERT_EQ(mapped.Map("some"), 0);
  EXPECT_EQ(std::string_view(mapped.bytes().data(), mapped.bytes().size()), "bytes of a file");
  // An empty file must count as a success without bytes, although mmap itself refuses a length of
  // zero.
  ASSERT_EQ(mapped.Map("empty"), 0);
  EXPECT_TRUE(mapped.bytes().empty());
  EXPECT_EQ(mapped.Map("missing"), ENOENT);
  EXPECT_TRUE(mapped.bytes().empty());
}

TEST(SearchPath, FindsExecutableRegularFilesOnly) {
  packet_test::ScratchDir dir;
  const std::string root = dir.path();
  WriteScript(root + "/a", "tool", "exit 0");
  WriteScript(root + "/b", "tool", "exit 0");
  // Directories normally carry execute permission too, so a check of that permission alone would
  // take this one for the tool.
  fs::create_directories(root + "/dir/tool");  // a directory of that name
  fs::create_directories(root + "/plain");
  WriteFile(root + "/plain/tool", "not executable");
  // The expected path is absolute in each case where the tool is found. The relative entry "b" is
  // resolved against the scratch folder, which is the current directory; an empty string stands
  // for not found.
  struct Case {
    const char* name;
    std::string path_list;
    std::string found;
  } cases[] = {
      {"first directory wins", root + "/a:" + root + "/b", root + "/a/tool"},
      {"trailing slash adds none", root + "/b/", root + "/b/tool"},
      {"directory and plain file passed over", root + "/dir:" + root + "/plain:" + root + "/b", root + "/b/tool"},
      {"empty entries skipped", "::" + root + "/b:", root + "/b/tool"},
      {"relative entry made absolute", "b", root + "/b/tool"},
      {"not found", root + "/dir", ""},
      {"no PATH", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SearchPath("tool", c.path_list), c.found);
  }
  // The current directory comes first, and is kept as an absolute path.
  WriteScript(root, "tool", "exit 0");
  // The script in the current directory is written only after the loop, because it would have won
  // over the path lists of the cases above.
  EXPECT_EQ(SearchPath("tool", root + "/a"), root + "/tool");
}

TEST(InitPackerConfig, LongPathsAreKeptWholeAndMissingOnesReported) {
  packet_test::ScratchDir dir;
  const std::string long_dir = dir.path() + "/a-directory-whose-name-runs-past-forty-characters";
  fs::create_directories(long_dir);
  // A link to the real zip makes the long path usable, so the test can run the archiver through
  // it. The folder holds no unzip, and PATH is about to name this folder alone.
  fs::create_symlink(SearchPath("zip", packet_test::kSystemPath), long_dir + "/zip");
  ::setenv("PATH", long_dir.c_str(), 1);
  PackerConfig config;
  const std::vector<Status> missing = InitPackerConfig(config);
  EXPECT_EQ(config.ZipPath, long_dir + "/zip");
  EXPECT_GT(config.ZipPath.size(), 40u);
  EXPECT_EQ(config.UnzipPath, "");
  // Finding zip adds no entry; the list has one status for each program that is missing.
  ASSERT_EQ(missing.size(), 1u);
  EXPECT_EQ(missing[0].kind, ErrorKind::kArchiverMissing);
  EXPECT_EQ(missing[0].text, "Required utility unzip not found.");
  EXPECT_EQ(config.PackCmd, " %s.REP  %s.MSG");
  EXPECT_EQ(config.UnpackCmd, " -o %s.REP  %s.MSG");
  // The long path runs.
  WriteFile("DALVEX.MSG", MessageFileImage("DALVEX", {2}));
  // The last argument is false because there is no DALVEX.REP yet to update.
  EXPECT_TRUE(PackReply(config, "DALVEX", ".", false).ok());
  EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), ReadFile("DALVEX.MSG"));

  ::unsetenv("PATH");
  // The same config is used again with its zip path already filled in. That zip is reported as
  // well shows that the search is made anew on each call, with zip ahead of unzip.
  const std::vector<Status> none = InitPackerConfig(config);
  ASSERT_EQ(none.size(), 2u);
  EXPECT_EQ(none[0].text, "Required utility zip not found.");
  EXPECT_EQ(none[1].text, "Required utility unzip not found.");
}

TEST(InitPackerConfig, CurrentDirectoryFindSurvivesAChangeOfDirectory) {
  packet_test::ScratchDir dir;
  // The script writes its arguments to an absolute path, since the test changes directory before
  // running it. Each run overwrites the file, so a read shows the latest run only.
  WriteScript(dir.path(), "zip", "echo \"$@\" > " + dir.path() + "/ran");
  PackerConfig config;
  InitPackerConfig(config);
  EXPECT_EQ(config.ZipPath, dir.path() + "/zip");
  fs::create_directory("elsewhere");
  // From here a stored name of plain "zip" or "./zip" would no longer lead to the script.
  fs::current_path("elsewhere");
  EXPECT_TRUE(PackReply(config, "DALVEX", "P", false).ok());
  // A new archive is made directly in the work folder P. The option -j drops the folder from the
  // stored name, and -b puts zip's temporary file into P.
  EXPECT_EQ(ReadFile(dir.path() + "/ran"), "-j -b P P/DALVEX.REP P/DALVEX.MSG\n");
  EXPECT_TRUE(PackReply(config, "DALVEX", "P", true).ok());
  // When an archive exists, zip reads DALVEX.REP from the current directory, and -O sends the
  // updated copy to P instead of changing the original in place.
  EXPECT_EQ(ReadFile(dir.path() + "/ran"), "-j -b P -O P/DALVEX.REP DALVEX.REP P/DALVEX.MSG\n");
}

TEST(RunProgram, ArgumentsReachTheProgramUnchangedAndOutputIsCaptured) {
  packet_test::ScratchDir dir;
  WriteScript(dir.path(), "show", "for a in \"$@\"; do echo \"[$a]\"; done; echo oops >&2; exit 3");
  // Each argument would come out differently if a shell took it apart: the first would split, the
  // second would create the file x, and the star would expand to file names.
  const RunResult run = RunProgram(dir.path() + "/show", {"a b", "$(touch x)", "-o", "*"});
  EXPECT_EQ(run.exit_status, 3);
  // Without a separate data string, standard output and the diagnostics are gathered together in
  // output.
  EXPECT_EQ(run.output, "[a b]\n[$(touch x)]\n[-o]\n[*]\noops\n");
  EXPECT_EQ(run.LastLine(), "oops");
  EXPECT_FALSE(fs::exists("x"));

  const RunResult missing = RunProgram(dir.path() + "/none", {});
  // A program that never started is told by start_error, apart from the exit status of one that
  // ran.
  EXPECT_EQ(missing.start_error, ENOENT);
  EXPECT_EQ(DescribeRun("zip", missing), "zip could not be started: No such file or directory");

  // Data on standard output comes whole and apart from the diagnostics.
  WriteScript(dir.path(), "data", "head -c 200000 /dev/zero | tr '\\0' d; echo note >&2");
  std::string data;
  const RunResult split = RunProgram(dir.path() + "/data", {}, &data);
  EXPECT_TRUE(split.ok());
  // 200000 bytes are more than a Linux pipe holds by default, so the output has to be read while
  // the program still runs; waiting for its end first would block both sides.
  EXPECT_EQ(data, std::string(200000, 'd'));
  EXPECT_EQ(split.output, "note\n");

  WriteScript(dir.path(), "killed", "kill -9 $$");
  // Death by a signal has no exit status of its own, so the description names the signal.
  EXPECT_EQ(DescribeRun("zip", RunProgram(dir.path() + "/killed", {})), "zip was ended by signal 9");
}

// What an archiver finds at its start, told by programs that read their own
// /proc entries: a session of its own without a terminal, no signal blocked
// although the send holds the ending ones, /dev/null as its input.
TEST(RunProgram, StartsInASessionOfItsOwnWithNothingBlockedAndNoInput) {
  // A signal mask is inherited through fork and exec. Holding the signals here therefore shows
  // whether RunProgram clears the mask for the program it starts.
  SignalHold held;
  held.Hold();
  const std::string cat = SearchPath("cat", packet_test::kSystemPath);
  std::string stat, status, input;
  ASSERT_TRUE(RunProgram(cat, {"/proc/self/stat"}, &stat).ok());
  ASSERT_TRUE(RunProgram(cat, {"/proc/self/status"}, &status).ok());
  ASSERT_TRUE(RunProgram(SearchPath("readlink", packet_test::kSystemPath), {"/proc/self/fd/0"}, &input).ok());
  held.Release();

  // pid (comm) state ppid pgrp session tty_nr ...
  long pid = 0, parent = 0, group = 0, session = 0, terminal = -1;
  char state = 0;
  ASSERT_EQ(std::sscanf(stat.c_str(), "%ld", &pid), 1);
  // The name in parentheses may itself contain spaces or a closing parenthesis, so the fields are
  // read from behind the last one.
  ASSERT_EQ(std::sscanf(stat.c_str() + stat.rfind(')') + 1, " %c %ld %ld %ld %ld", &state, &parent, &group, &session,
                        &terminal),
            5);
  // The parent is the test process itself, so no shell stands in between. A session and group
  // equal to the program's own pid mean that it leads both, and terminal number 0 means it has
  // none.
  EXPECT_EQ(parent, ::getpid());
  EXPECT_EQ(session, pid);
  EXPECT_EQ(group, pid);
  EXPECT_EQ(terminal, 0);
  EXPECT_NE(status.find("\nSigBlk:\t0000000000000000\n"), std::string::npos) << status;
  EXPECT_EQ(input, "/dev/null\n");
}

// Gives each test an empty folder and the real zip and unzip. Tests that need a failing or missing
// program change a copy of config_ and keep the original for sends that must succeed.
class ArchiveRoundTrip : public ::testing::Test {
 protected:
  packet_test::ScratchDir dir_;
  PackerConfig config_ = RealArchivers();
};

// A packed message file does not stay beside the archive: once the archive
// is uploaded and moved away, the next send begins a fresh packet instead of
// sending the uploaded listings again.
TEST_F(ArchiveRoundTrip, FreshThenContinuedFromTheArchiveThenAFreshOneWithoutIt) {
  ASSERT_TRUE(SendOne(config_, 300, 'a').ok());
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP"}));
  const std::string first = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // One record opens the file, one is the message header, and 300 bytes of body round up to 3
  // records: 5 * 128 = 640.
  EXPECT_EQ(first.size(), 640u);

  // A local file that does not extend the archive's copy gives way to it.
  WriteFile("DALVEX.MSG", MessageFileImage("OTHER", {5}));
  ASSERT_TRUE(SendOne(config_, 10, 'b').ok());
  const std::string archived = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // The second message is appended, so the first 640 bytes must come back unchanged.
  EXPECT_EQ(archived.substr(0, 640), first);
  EXPECT_EQ(MessagesIn(archived), 2u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP"}));

  fs::rename("DALVEX.REP", "uploaded.REP");
  ASSERT_TRUE(SendOne(config_, 10, 'c').ok());
  EXPECT_EQ(MessagesIn(UnzipMember("DALVEX.REP", "DALVEX.MSG")), 1u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "uploaded.REP"}));
}

TEST_F(ArchiveRoundTrip, FailedPackKeepsTheMessageForTheNextArchive) {
  ASSERT_TRUE(SendOne(config_, 10, 'a').ok());
  const std::string rep_before = ReadFile("DALVEX.REP");

  // Only the zip path is replaced; unzip stays real, because the send still has to fetch the
  // archived message before it can add its own.
  PackerConfig failing = config_;
  WriteScript(dir_.path() + "/standin", "zip", "echo 'zip error: simulated'; exit 1");
  failing.ZipPath = dir_.path() + "/standin/zip";
  const Status s = SendOne(failing, 10, 'b');
  EXPECT_EQ(s.kind, ErrorKind::kArchiverFailed);
  EXPECT_EQ(s.text,
            "Cannot update DALVEX.REP: zip ended with exit status 1: zip error: simulated. "
            "The messages are kept in DALVEX.MSG.");
  // One message came out of the archive and one is new, while the archive itself still holds the
  // first alone.
  EXPECT_EQ(MessagesIn(ReadFile("DALVEX.MSG")), 2u);
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.MSG", "DALVEX.REP", "standin"}));

  PackerConfig no_zip = config_;
  no_zip.ZipPath.clear();
  EXPECT_EQ(SendOne(no_zip, 10, 'c').text,
            "Required utility zip not found. Cannot update DALVEX.REP. "
            "The messages are kept in DALVEX.MSG.");

  // The local file now holds a, b and c and begins with the archive's copy, so it is continued and
  // not replaced. With d the archive gets all 4 messages.
  ASSERT_TRUE(SendOne(config_, 10, 'd').ok());
  EXPECT_EQ(MessagesIn(UnzipMember("DALVEX.REP", "DALVEX.MSG")), 4u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "standin"}));
}

TEST_F(ArchiveRoundTrip, FailedPackRollsTheBatchBackWhenAsked) {
  PackerConfig failing = config_;
  WriteScript(dir_.path() + "/standin", "zip", "echo 'zip error: simulated'; exit 1");
  failing.ZipPath = dir_.path() + "/standin/zip";
  // Into nothing: the file the batch made is gone again.
  Status s = SendOne(failing, 10, 'a', PackFailure::kRollBack);
  EXPECT_EQ(s.text,
            "Cannot update DALVEX.REP: zip ended with exit status 1: zip error: simulated. "
            "Nothing was added to DALVEX.MSG.");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"standin"}));

  // Into an existing packet, with a local file a failed pack left: both
  // files as they were.
  ASSERT_TRUE(SendOne(config_, 10, 'a').ok());
  // This failed send keeps its message, so the local file is ahead of the archive by one when the
  // roll back is tried.
  ASSERT_FALSE(SendOne(failing, 10, 'k').ok());
  const std::string msg_before = ReadFile("DALVEX.MSG"), rep_before = ReadFile("DALVEX.REP");
  // The 200 bytes would add a header and 2 body records; after the failure the file must be back
  // at its former length and content.
  s = SendOne(failing, 200, 'b', PackFailure::kRollBack);
  EXPECT_EQ(s.kind, ErrorKind::kArchiverFailed);
  EXPECT_EQ(ReadFile("DALVEX.MSG"), msg_before);
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
  PackerConfig no_zip = config_;
  no_zip.ZipPath.clear();
  // A missing zip takes the same way back as one that fails.
  EXPECT_EQ(SendOne(no_zip, 10, 'c', PackFailure::kRollBack).text,
            "Required utility zip not found. Cannot update DALVEX.REP. Nothing was added to DALVEX.MSG.");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), msg_before);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.MSG", "DALVEX.REP", "standin"}));
}

// The directory entry of the member asked for, from archives as zip makes
// them: with other members before it, with zip64 fields (whose sizes are
// kept in an extra field), with a name that others begin with.
TEST_F(ArchiveRoundTrip, ReadArchivedMemberGivesSizeAndCrcOfTheMember) {
  const std::string zip = SearchPath("zip", packet_test::kSystemPath);
  const std::string message_file = MessageFileImage("DALVEX", {4});
  WriteFile("DALVEX.MSG", message_file);
  WriteFile("A B.MSG", "message file");
  WriteFile("DALVEX.MSGX", "not the one");
  WriteFile("TODOOR.CTL", "control");
  struct Case {
    const char* name;
    std::vector<std::string> options;
    std::string archive;
    std::vector<std::string> files;  // zipped in this order
    std::string member;
    bool present;
    std::string content;
  } cases[] = {
      {"alone", {}, "ONE.REP", {"DALVEX.MSG"}, "DALVEX.MSG", true, message_file},
      {"after another member", {}, "TWO.REP", {"TODOOR.CTL", "DALVEX.MSG"}, "DALVEX.MSG", true, message_file},
      // zip64 entries keep their sizes in an extra field.
      {"zip64 fields", {"-fz"}, "Z64.REP", {"TODOOR.CTL", "DALVEX.MSG"}, "DALVEX.MSG", true, message_file},
      {"a name with a space", {}, "A B.REP", {"A B.MSG"}, "A B.MSG", true, "message file"},
      {"only a longer name", {}, "LONGER.REP", {"DALVEX.MSGX"}, "DALVEX.MSG", false, {}},
      {"another member only", {}, "OTHER.REP", {"TODOOR.CTL"}, "DALVEX.MSG", false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> words = c.options;
    words.push_back("-q");
    words.push_back(c.archive);
    words.insert(words.end(), c.files.begin(), c.files.end());
    ASSERT_TRUE(RunProgram(zip, words).ok());
    // Starts with values that are wrong for each case, so an absent member passes only if present
    // is really set to false.
    ArchivedMember member{true, 1, 1};
    const Status s = ReadArchivedMember(c.archive, c.archive, c.member, member);
    ASSERT_TRUE(s.ok()) << s.text;
    EXPECT_EQ(member.present, c.present);
    // Size and checksum are not checked for an absent member.
    if (!c.present) continue;
    EXPECT_EQ(member.size, c.content.size());
    EXPECT_EQ(member.crc32, Crc32(c.content));
  }
}

// The archive is unpacked only when the local message file does not already
// begin with its copy.
TEST_F(ArchiveRoundTrip, UnpacksOnlyWhenTheLocalFileLacksTheArchivesCopy) {
  const std::string log = dir_.path() + "/unzip.log";
  // The script notes its first argument and then hands all of them to the real unzip, so the send
  // works as usual while leaving one line in the log for each run.
  WriteScript(dir_.path() + "/standin", "unzip",
              "echo \"$1\" >> '" + log + "'\nexec '" + config_.UnzipPath + "' \"$@\"");
  PackerConfig logged = config_;
  logged.UnzipPath = dir_.path() + "/standin/unzip";
  // Reading the log also deletes it, so each call tells only of the runs since the call before.
  auto runs = [&] {
    const std::string r = fs::exists(log) ? ReadFile(log) : "";
    fs::remove(log);
    return r;
  };
  ASSERT_TRUE(SendOne(config_, 10, 'a').ok());
  const std::string archived = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  // The archive holds one message and each send adds one, which gives 2. The extending file has
  // another message, whose image loses its opening 128 bytes before it is appended, which gives 3.
  // In the 384-byte file, offset 300 lies in the body record, so that case differs in content but
  // not in size; cutting at 256 removes the body record.
  struct Case {
    const char* name;
    std::string local;  // empty: no local file
    std::string runs;
    std::uint32_t messages_after;
  } cases[] = {
      {"local is the copy", archived, "", 2},
      {"local extends the copy", archived + MessageFileImage("X", {2}).substr(128), "", 3},
      {"local differs, same size", std::string(archived).replace(300, 1, "Z"), "-o\n", 2},
      {"local shorter", archived.substr(0, 256), "-o\n", 2},
      {"no local file", "", "-o\n", 2},
  };
  const std::string rep = ReadFile("DALVEX.REP");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each send rewrites the archive, so the saved one is put back to give each case the same
    // start.
    WriteFile("DALVEX.REP", rep);
    fs::remove("DALVEX.MSG");
    if (!c.local.empty()) WriteFile("DALVEX.MSG", c.local);
    runs();
    ASSERT_TRUE(SendOne(logged, 10, 'b').ok());
    // "-o" is the first word of the unpack command, and a single line means that unzip ran once.
    EXPECT_EQ(runs(), c.runs);
    const std::string now = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    EXPECT_EQ(MessagesIn(now), c.messages_after);
    EXPECT_EQ(now.substr(0, archived.size()), archived);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "standin"}));
  }
}

// Other files in the archive (a reader's control file, say) survive every
// send; an archive holding only such files gets the message file added
// instead of refusing the send for the <ID>.MSG it lacks.
TEST_F(ArchiveRoundTrip, OtherFilesInTheArchiveStayAndNeedNoMessageFile) {
  const std::string zip = SearchPath("zip", packet_test::kSystemPath);
  for (const bool local_file : {false, true}) {
    SCOPED_TRACE(local_file ? "local message file" : "no local message file");
    fs::remove("DALVEX.REP");
    fs::remove("DALVEX.MSG");
    WriteFile("TODOOR.CTL", "control");
    ASSERT_TRUE(RunProgram(zip, {"-q", "DALVEX.REP", "TODOOR.CTL"}).ok());
    // Taken out of the folder, the control file exists only in the archive, and later checks can
    // find it nowhere else.
    fs::remove("TODOOR.CTL");
    const std::string local = MessageFileImage("DALVEX", {2});
    if (local_file) WriteFile("DALVEX.MSG", local);

    ASSERT_TRUE(SendOne(config_, 10, 'a').ok());
    const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    // The local file already holds one message, which must be continued even though the archive
    // has no copy to compare it with.
    EXPECT_EQ(MessagesIn(msg), local_file ? 2u : 1u);
    if (local_file) {
      EXPECT_EQ(msg.substr(0, local.size()), local);
    }
    ASSERT_TRUE(SendOne(config_, 10, 'b').ok());
    // By now the archive does have a message file, so this send takes the ordinary way and adds
    // one more.
    EXPECT_EQ(MessagesIn(UnzipMember("DALVEX.REP", "DALVEX.MSG")), local_file ? 3u : 2u);
    EXPECT_EQ(UnzipMember("DALVEX.REP", "TODOOR.CTL"), "control");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP"}));
  }
}

// The whole member as StartReplyMember's output gives it.
Status ReadReplyMember(const PackerConfig& config, const std::string& archive, const std::string& member,
                       std::string& bytes) {
  bytes.clear();
  ProgramOutput unzip;
  // If unzip cannot be started, the function returns with bytes already emptied, so nothing from
  // an earlier call remains.
  if (Status s = StartReplyMember(config, archive, member, unzip); !s.ok()) return s;
  char piece[4096];
  // Starting at 1 lets the loop run at all; a read of 0 bytes marks the end of the output.
  for (std::size_t got = 1; got > 0;) {
    if (unzip.Read(piece, sizeof piece, got) != 0) ADD_FAILURE() << "the pipe could not be read";
    bytes.append(piece, got);
  }
  // Whether unzip succeeded is known only once its output has been read to the end, so the final
  // status comes from here.
  return FinishReplyMember(config, archive, unzip);
}

TEST_F(ArchiveRoundTrip, ReplyMemberIsReadWithoutWritingAnything) {
  ASSERT_TRUE(SendOne(config_, 300, 'a').ok());
  fs::remove("DALVEX.MSG");
  fs::create_directory("sub");
  // The copy has a name that begins with a dash, which a command line would normally take for an
  // option.
  fs::copy_file("DALVEX.REP", "sub/-DALVEX.REP");
  std::string bytes;
  ASSERT_TRUE(ReadReplyMember(config_, "DALVEX.REP", "DALVEX.MSG", bytes).ok());
  EXPECT_EQ(bytes.size(), 640u);
  EXPECT_EQ(bytes, UnzipMember("DALVEX.REP", "DALVEX.MSG"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.REP", "sub"}));
  // A name beginning with "-" is no option to unzip.
  fs::current_path("sub");
  EXPECT_TRUE(ReadReplyMember(config_, "-DALVEX.REP", "DALVEX.MSG", bytes).ok());
  EXPECT_EQ(bytes.size(), 640u);
  fs::current_path("..");

  // unzip treats names as patterns: "DAL*.MSG" would match DALVEX.MSG and deliver a member nobody
  // named. Such names are therefore refused as bad names, for the archive as well as for the
  // member.
  struct Case {
    const char* name;
    std::string archive, member;
    ErrorKind kind;
    std::string text;
  } cases[] = {
      {"no archive", "NONE.REP", "NONE.MSG", ErrorKind::kIo, "Cannot read NONE.REP: No such file or directory."},
      {"no such member", "DALVEX.REP", "OTHER.MSG", ErrorKind::kArchiverFailed,
       "Cannot read DALVEX.REP: unzip ended with exit status 11: caution: filename not matched:  "
       "OTHER.MSG."},
      {"wildcard in the member", "DALVEX.REP", "DAL*.MSG", ErrorKind::kBadName,
       "The name \"DAL*.MSG\" cannot be read: it holds a wildcard character (* ? [ ] \\)."},
      {"wildcard in the archive", "D[A]LVEX.REP", "DALVEX.MSG", ErrorKind::kBadName,
       "The name \"D[A]LVEX.REP\" cannot be read: it holds a wildcard character (* ? [ ] \\)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Filled beforehand, so that the check for an empty string shows that a failed read leaves no
    // old bytes.
    bytes = "stale";
    const Status s = ReadReplyMember(config_, c.archive, c.member, bytes);
    EXPECT_EQ(s.kind, c.kind);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(bytes, "");
  }
}

TEST_F(ArchiveRoundTrip, AnArchiveThatCannotBeUnpackedStopsTheSend) {
  ASSERT_TRUE(SendOne(config_, 10, 'a').ok());
  WriteFile("DALVEX.MSG", "local");  // would be replaced by a fresh file
  struct Case {
    const char* name;
    std::string unzip_path;
    std::string text;
  } cases[] = {
      {"unzip missing", "", "Required utility unzip not found. Cannot unpack DALVEX.REP."},
      {"unzip failing", "standin/unzip",
       "Cannot unpack DALVEX.REP: unzip ended with exit status 9: unzip: cannot read the archive."},
  };
  WriteScript("standin", "unzip", "echo 'unzip: cannot read the archive.'; exit 9");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PackerConfig config = config_;
    // An empty path stays empty and means the program was not found; any other is made absolute
    // below the scratch folder.
    config.UnzipPath = c.unzip_path.empty() ? "" : dir_.path() + "/" + c.unzip_path;
    const Status s = SendOne(config, 10, 'b');
    EXPECT_EQ(s.text, c.text);
    // The send stops before it touches the local file, because going on without the archive's
    // messages could later replace them.
    EXPECT_EQ(ReadFile("DALVEX.MSG"), "local");
    EXPECT_EQ(Entries(), (std::vector<std::string>{"DALVEX.MSG", "DALVEX.REP", "standin"}));
  }
  // A directory in place of the archive is refused unread.
  fs::remove("DALVEX.REP");
  fs::create_directory("DALVEX.REP");
  // The local file is compared once more after this refusal, since it too must come before any
  // writing.
  EXPECT_EQ(SendOne(config_, 10, 'b').text, "Cannot use DALVEX.REP: it is not a regular file.");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), "local");
}

}  // namespace
}  // namespace packet
