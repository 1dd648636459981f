// tarvik list: what a packet holds, read without changing it, as lines or as
// one JSON document; damage told with the send's own messages.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/cli/json_text.h"
#include "app/cli/list_command.h"
#include "cli_test_support.h"
#include "contents/packet_contents.h"
#include "packet/message_reader.h"
#include "packet/packer_config.h"
#include "packet/qwk_text.h"
#include "packet/run_program.h"
#include "packet_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;
using cli_test::ParseJson;
using cli_test::RunCli;
using packet_test::ReadFile;
using packet_test::WriteFile;

// The expected lines below carry a fixed date and time, so they hold only while the test runs send
// on a clock that stands at 06-15-24 14:05.
constexpr char kHeading[] =
    "   #  Date     Time   From                       To                         Conf  Kind     Bytes  "
    "First line\n";
// The 167 bytes are 118 of tags and closing line around the listing, 18 and 27 for its two lines,
// and 2 for each of their line ends.
constexpr char kFirst[] =
    "   1  06-15-24 14:05  SAMPLE USER                QUORVEN@(555) 555-0142       12  public     167  "
    "Bookkeeper needed.\n";
// The 147 bytes are the same 118 of framing, 2 and 5 for the two blank lines that are kept in the
// body, and 22 for the text, which has no line end of its own. The first line shown skips the
// blank ones.
constexpr char kSecond[] =
    "   2  06-15-24 14:05  SAMPLE USER                QUORVEN@(555) 555-0142       12  private    147  "
    "Welder wanted, nights.\n";

// Every file of the directory with its bytes.
std::map<std::string, std::string> Snapshot() {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::directory_iterator(".")) {
    // A directory is entered by its name alone, so a change inside one does not show when two
    // snapshots are compared.
    files[e.path().filename().string()] = e.is_regular_file() ? ReadFile(e.path().string()) : "<dir>";
  }
  return files;
}

class ListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile("a.job", "Bookkeeper needed.\nPart-time, 20 hours a week.\n");
    WriteFile("b.job", "\r\n   \r\nWelder wanted, nights.");  // blank lines first, no last line end
    // The two sends go into one packet, and their order makes a.job message 1 and b.job message 2.
    // A fatal failure in SetUp keeps the test body from running, so no test reads a packet that
    // was not made.
    ASSERT_EQ(RunCli({"send", "--user", "SAMPLE USER", "--conf", "12", "a.job"}).status, 0);
    ASSERT_EQ(RunCli({"send", "--user", "SAMPLE USER", "--conf", "12", "--private", "b.job"}).status, 0);
    // A bare message file too, as a failed pack leaves one.
    WriteFile("DALVEX.MSG", packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG"));
  }

  packet_test::ScratchDir dir_;
};

TEST_F(ListTest, ArchiveAndBareMessageFileReadWithoutChangingAnything) {
  const auto before = Snapshot();
  CliRun run = RunCli({"list"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kHeading) + kFirst + kSecond + "2 messages in DALVEX.REP\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(Snapshot(), before);

  // A name ending in .MSG is read as the message file itself, without an archive, and gives the
  // same table. The last line repeats the name as it was given.
  run = RunCli({"list", "DALVEX.MSG"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, std::string(kHeading) + kFirst + kSecond + "2 messages in DALVEX.MSG\n");

  // The archive's member is read through unzip -p, never put on disk.
  fs::remove("DALVEX.MSG");
  fs::create_directory("elsewhere");
  fs::rename("DALVEX.REP", "elsewhere/DALVEX.REP");
  // Taken after the move, so that it records the directory as the next run finds it.
  const auto moved = Snapshot();
  run = RunCli({"list", "elsewhere/DALVEX.REP"});
  EXPECT_EQ(run.out, std::string(kHeading) + kFirst + kSecond + "2 messages in elsewhere/DALVEX.REP\n");
  EXPECT_EQ(Snapshot(), moved);
  // The snapshot holds "elsewhere" just as a directory, so a member unpacked beside the archive
  // has to be looked for separately.
  EXPECT_FALSE(fs::exists("elsewhere/DALVEX.MSG"));
}

TEST_F(ListTest, JsonIsOneValidDocumentWithTheSameFacts) {
  const CliRun run = RunCli({"list", "--json"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The parser gives an empty optional for text that is not valid JSON; the assertion stops the
  // test before doc is dereferenced.
  const std::optional<cli_test::JsonValue> doc = ParseJson(run.out);
  ASSERT_TRUE(doc) << run.out;
  EXPECT_EQ((*doc)["packet"].str(), "DALVEX.REP");
  EXPECT_EQ((*doc)["count"].num(), 2);
  ASSERT_EQ((*doc)["messages"].size(), 2u);
  const cli_test::JsonValue& first = (*doc)["messages"][0];
  EXPECT_EQ(first["number"].num(), 1);
  EXPECT_EQ(first["date"].str(), "06-15-24");
  EXPECT_EQ(first["time"].str(), "14:05");
  // The names come without the blanks that fill their header fields, unlike in the table, where
  // they are padded to line up the columns.
  EXPECT_EQ(first["from"].str(), "SAMPLE USER");
  EXPECT_EQ(first["to"].str(), "QUORVEN@(555) 555-0142");
  EXPECT_EQ(first["conference"].num(), 12);
  EXPECT_TRUE(first["public"].boolean());
  EXPECT_EQ(first["body_bytes"].num(), 167);
  EXPECT_EQ(first["first_line"].str(), "Bookkeeper needed.");
  EXPECT_FALSE((*doc)["messages"][1]["public"].boolean());
  EXPECT_EQ((*doc)["messages"][1]["first_line"].str(), "Welder wanted, nights.");
}

TEST_F(ListTest, DamageIsToldWithTheWalksMessageAfterTheMessagesBeforeIt) {
  std::string msg = ReadFile("DALVEX.MSG");
  // Bytes 128 to 255 are the header of message 1, whose block count claims two body records after
  // it. Counting from 0, the packet header is record 0 and the two messages take records 1 to 3
  // and 4 to 6, so the copy is record 7 with nothing behind it.
  msg.append(msg.substr(128, 128));  // a third header whose body is missing
  WriteFile("DALVEX.MSG", msg);
  const std::string damage = "DALVEX.MSG is damaged: the message at record 7 runs past the end of the file.";

  CliRun run = RunCli({"list", "DALVEX.MSG"});
  EXPECT_EQ(run.status, 1);
  // The messages before the damage are printed, but the closing count is left out, so a partial
  // listing cannot pass for a complete one.
  EXPECT_EQ(run.out, std::string(kHeading) + kFirst + kSecond);
  EXPECT_EQ(run.err, "tarvik: " + damage + "\n");

  run = RunCli({"list", "DALVEX.MSG", "--json"});
  EXPECT_EQ(run.status, 1);
  const std::optional<cli_test::JsonValue> doc = ParseJson(run.out);
  // The output has to be a complete document even when the walk fails: the messages read so far
  // are counted and the error is a member beside them.
  ASSERT_TRUE(doc) << run.out;
  EXPECT_EQ((*doc)["count"].num(), 2);
  EXPECT_EQ((*doc)["error"].str(), damage);

  // The same file inside an archive names both.
  fs::remove("DALVEX.REP");
  const std::string zip = packet::SearchPath("zip", packet_test::kSystemPath);
  ASSERT_TRUE(packet::RunProgram(zip, {"-q", "DALVEX.REP", "DALVEX.MSG"}).ok());
  run = RunCli({"list"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tarvik: DALVEX.MSG in DALVEX.REP is damaged: the message at record 7 runs past the end of "
            "the file.\n");
}

// Message 2 of the fixture's packet as show prints it: each line ending as
// the board ends it (a CR LF line end leaves a space before it).
constexpr char kSecondBody[] =
    "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# \n#TEXT# \n \n    \n"
    "Welder wanted, nights.#DBEND# \nPosted QUORVEN@(555) 555-0142#DBPOST# \n";

TEST_F(ListTest, ShowPrintsOneBodyOrItsHeaderFieldsAndBodyAsJson) {
  const auto before = Snapshot();
  // Message 2 is asked for from the default packet, from the archive by name and from the bare
  // message file, and the output must be the same.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"show", "2"}, {"show", "2", "DALVEX.REP"}, {"show", "2", "DALVEX.MSG"}}) {
    SCOPED_TRACE(words.size());
    const CliRun run = RunCli(words);
    EXPECT_EQ(run.status, 0) << run.err;
    // The expected text is 147 characters, the body_bytes of this message. The blanks that fill
    // its last record up to 128 bytes are not printed.
    EXPECT_EQ(run.out, kSecondBody);
    EXPECT_EQ(run.err, "");
  }
  EXPECT_EQ(Snapshot(), before);

  // The option may stand before the number here; the list tests give it after the packet's name as
  // well.
  const CliRun run = RunCli({"show", "--json", "2"});
  EXPECT_EQ(run.status, 0) << run.err;
  const std::optional<cli_test::JsonValue> doc = ParseJson(run.out);
  ASSERT_TRUE(doc) << run.out;
  EXPECT_EQ((*doc)["packet"].str(), "DALVEX.REP");
  EXPECT_EQ((*doc)["number"].num(), 2);
  EXPECT_EQ((*doc)["status"].str(), "*");
  EXPECT_FALSE((*doc)["public"].boolean());
  EXPECT_EQ((*doc)["conference"].num(), 12);
  EXPECT_EQ((*doc)["date"].str(), "06-15-24");
  EXPECT_EQ((*doc)["time"].str(), "14:05");
  EXPECT_EQ((*doc)["to"].str(), "QUORVEN@(555) 555-0142");
  EXPECT_EQ((*doc)["from"].str(), "SAMPLE USER");
  EXPECT_EQ((*doc)["subject"].str(), "##Position/Contract Avail");
  EXPECT_EQ((*doc)["reference"].num(), 0);
  // The block count includes the header: 147 bytes of body need two records of 128, and the header
  // makes three.
  EXPECT_EQ((*doc)["blocks"].num(), 3);
  EXPECT_FALSE((*doc)["killed"].boolean());
  EXPECT_FALSE((*doc)["network_tag"].boolean());
  EXPECT_EQ((*doc)["body_bytes"].num(), 147);
  EXPECT_EQ((*doc)["body"].str(), kSecondBody);
}

TEST_F(ListTest, ShowRefusesWhatItCannotShow) {
  std::string damaged = ReadFile("DALVEX.MSG");
  damaged.append(damaged.substr(128, 128));  // a third header whose body is missing
  WriteFile("DAMAGED.MSG", damaged);
  // Status 1 is for a packet that cannot give the message, 2 for words that make no sense, and the
  // latter is settled before a packet is opened: A.REP does not exist, yet the surplus argument is
  // what gets reported. In the damaged file the walk meets the damage before it can know how many
  // messages there are, so message 3 is told as damage and not as absent. A number takes no sign,
  // unlike the value of --conf.
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  } cases[] = {
      {{"show", "3"}, 1, "tarvik: DALVEX.REP holds 2 messages; there is no message 3.\n"},
      {{"show", "3", "DAMAGED.MSG"},
       1,
       "tarvik: DAMAGED.MSG is damaged: the message at record 7 runs past the end of the file.\n"},
      {{"show", "1", "NONE.REP"}, 1, "tarvik: Cannot read NONE.REP: No such file or directory.\n"},
      {{"show"}, 2, "tarvik: show: missing N; try \"tarvik --help\".\n"},
      {{"show", "0"}, 2, "tarvik: show: \"0\" is not a message number; try \"tarvik --help\".\n"},
      {{"show", "+1"}, 2, "tarvik: show: \"+1\" is not a message number; try \"tarvik --help\".\n"},
      {{"show", "DALVEX.REP"}, 2, "tarvik: show: \"DALVEX.REP\" is not a message number; try \"tarvik --help\".\n"},
      {{"show", "1", "A.REP", "B.REP"}, 2, "tarvik: show: unexpected argument \"B.REP\"; try \"tarvik --help\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
  }
  // Damage after the message does not keep it from being shown.
  EXPECT_EQ(RunCli({"show", "2", "DAMAGED.MSG"}).out, kSecondBody);
}

TEST_F(ListTest, WithoutAPacketNamedTheOtherPacketsHereAreNamed) {
  fs::remove("DALVEX.MSG");
  // Renaming the archive leaves its member called DALVEX.MSG. The reader looks for a member named
  // after the archive, HARBOR.MSG, which is why unzip finds no match when HARBOR.REP is listed by
  // name below.
  fs::rename("DALVEX.REP", "HARBOR.REP");
  // ALPHA.REP is made last but expected first, so the names have to be sorted and not given in the
  // order the directory yields them.
  fs::copy_file("HARBOR.REP", "ALPHA.REP");
  for (const std::vector<std::string>& words : {std::vector<std::string>{"list"}, {"list", "--json"}, {"show", "1"}}) {
    SCOPED_TRACE(words[0]);
    const CliRun run = RunCli(words);
    EXPECT_EQ(run.status, 1);
    // The --json form prints no document either when there is no packet to read.
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tarvik: No DALVEX.REP here; found ALPHA.REP, HARBOR.REP.\n");
  }
  // Named, another packet is read as ever; with no packet at all here the
  // missing one is named alone.
  EXPECT_EQ(RunCli({"list", "HARBOR.REP"}).err,
            "tarvik: Cannot read HARBOR.REP: unzip ended with exit status 11: caution: filename not matched:  "
            "HARBOR.MSG.\n");
  fs::remove("HARBOR.REP");
  fs::remove("ALPHA.REP");
  EXPECT_EQ(RunCli({"list"}).err, "tarvik: Cannot read DALVEX.REP: No such file or directory.\n");
}

// The listing of file (a message file's bytes) read piece bytes at a time.
std::string ListInPieces(const std::string& file, std::size_t piece, bool json) {
  tv::Output out;
  // PrintListing does not open anything itself: it is handed a function that walks the messages
  // and calls each with every summary. That lets the test put a source in memory in place of the
  // file or the unzip pipe. DALVEX.MSG is no more than the name used in the output.
  PrintListing("DALVEX.MSG", json, out, [&](const contents::SummaryVisitor& each) {
    packet::MemorySource source(file, piece);
    packet::MessageReader reader(source, "DALVEX.MSG");
    return contents::ReadMessages(reader, each);
  });
  return out.text();
}

TEST_F(ListTest, TheListingDoesNotDependOnHowThePiecesOfTheFileArrive) {
  const std::string sent = ReadFile("DALVEX.MSG");
  const std::string e(1, packet::kQwkLineEnd);
  // A long foreign message: its "#TEXT#" line lies past the reader's buffer
  // and its first line crosses many pieces.
  std::string long_body =
      std::string(300000, 'x') + e + "#TEXT#" + e + "  " + e + std::string(2000, 'L') + "#DBEND#" + e;
  // Message bodies are whole records, so the length is rounded up to a multiple of 128 and filled
  // with blanks: 302,019 bytes become 302,080, which is 2,360 records.
  long_body.resize((long_body.size() + 127) / 128 * 128, ' ');
  std::string long_message = packet_test::MessageFileImage("", {1}).substr(128);
  long_message.replace(116, 6, std::to_string(long_body.size() / 128 + 1));
  long_message += long_body;
  std::string bad_count = sent;
  // Message 1 takes records 1 to 3, so the header of message 2 is record 4, and the count stands
  // 116 bytes into it.
  bad_count.replace(128 * 4 + 116, 6, "  x   ");  // the second message's block count
  // The rows mix sound files with cut and damaged ones and do not spell out their listings. What
  // is tested is that the size of the pieces makes no difference, the way damage is met included.
  const struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"two sent listings", sent},
      {"a long foreign message between them", sent.substr(0, 128 * 4) + long_message + sent.substr(128 * 4)},
      {"a trailing partial record", sent + std::string(100, 'p')},
      {"the last body cut short", sent.substr(0, sent.size() - 1)},
      {"a bad block count", bad_count},
      {"only the packet's header", sent.substr(0, 128)},
      {"less than a record", sent.substr(0, 60)},
  };
  for (const Case& c : cases) {
    for (const bool json : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (json ? " (json)" : ""));
      // A piece larger than the file delivers it in one go, and that listing is the measure for
      // the others.
      const std::string whole = ListInPieces(c.file, c.file.size() + 1, json);
      // Without this check, two empty outputs would count as agreement.
      EXPECT_NE(whole, "");
      // One byte at a time splits every field, 7 does not divide the record length so the cuts
      // drift through the records, 128 is exactly one record and 4096 is 32 of them.
      for (const std::size_t piece : {1, 7, 128, 4096}) {
        EXPECT_EQ(ListInPieces(c.file, piece, json), whole) << "in pieces of " << piece;
      }
    }
  }
  // The long message's first line is the one after "#TEXT#", whole.
  const std::string listed = ListInPieces(cases[1].file, 999, false);
  // The two blanks in front are the gap between columns, and the line end right after the last L
  // shows that the line was neither cut nor run on into "#DBEND#".
  EXPECT_NE(listed.find("  " + std::string(2000, 'L') + "\n"), std::string::npos) << listed.substr(0, 1000);
}

#if !defined(__SANITIZE_ADDRESS__) && defined(TARVIK_PROGRAM)
// Address sanitizer reserves terabytes of address space: no limit can apply.
TEST(List, AHugeMemberIsListedAndShownInBoundedMemoryWithNumbersPast65535) {
  packet_test::ScratchDir dir;
  // 70,000 messages of two records and two of 999,999 (128 MB each): a
  // member of 274 MB, a few hundred kilobytes zipped.
  {
    // The stream lives in a block of its own so that it is closed, and its buffer written out,
    // before zip reads the file.
    std::ofstream msg("BIG.MSG", std::ios::binary);
    msg << packet_test::MessageFileImage("BIG", {});
    // The image starts with the packet's header record; dropping 128 bytes leaves a message alone,
    // here a header and one body record.
    const std::string small = packet_test::MessageFileImage("", {2}).substr(128);
    for (int i = 0; i < 70000; ++i) msg << small;
    // Just the 128 bytes of the message header are kept from this image. Its body is written below
    // from a filler of 1 MiB, so the test does not hold a second image of that size.
    const std::string big_header = packet_test::MessageFileImage("", {999999}).substr(0, 256).substr(128);
    const std::string filler(1 << 20, 'b');
    for (int m = 0; m < 2; ++m) {
      msg << big_header;
      // The count of 999,999 includes the header, which leaves 999,998 records or 127,999,744
      // bytes of body. That is 122 full fillers and a last write of 73,472 bytes, which is why
      // each step takes the smaller of the two sizes.
      std::uint64_t left = std::uint64_t{999998} * 128;
      for (; left > 0; left -= std::min<std::uint64_t>(left, filler.size())) {
        msg.write(filler.data(), static_cast<std::streamsize>(std::min<std::uint64_t>(left, filler.size())));
      }
    }
  }
  const std::string zip = packet::SearchPath("zip", packet_test::kSystemPath);
  ASSERT_TRUE(packet::RunProgram(zip, {"-q", "-1", "BIG.REP", "BIG.MSG"}).ok());
  fs::remove("BIG.MSG");
  // 96 MiB of address space: the program and its libraries fit, the member
  // does not, nor would a doubling buffer for it.
  const auto limited = [](const std::string& words, std::string& out) {
    // The limit is in units of 1024 bytes. The shell takes the word after the script as $0, so the
    // program's path stays whole inside its quotes, while the words are pasted into the script to
    // be split there. The limit lasts through exec and is inherited by an unzip that the program
    // starts.
    return packet::RunProgram("/bin/sh", {"-c", "ulimit -v 98304 && exec \"$0\" " + words, TARVIK_PROGRAM}, &out);
  };
  std::string out;
  const packet::RunResult run = limited("list BIG.REP", out);
  EXPECT_TRUE(run.ok()) << run.output;
  EXPECT_TRUE(out.ends_with("70002 messages in BIG.REP\n"))
      << out.substr(out.size() - std::min<std::size_t>(out.size(), 400));
  // The number column is four wide, so a five-digit number fills it from the start of the line and
  // can be found right after a line end. A 16-bit counter would have wrapped to 0 here.
  EXPECT_NE(out.find("\n65536  "), std::string::npos);
  EXPECT_NE(out.find("\n70002  "), std::string::npos);
  // The big bodies' bytes; their one line is shown up to the length kept.
  EXPECT_NE(out.find("127999744  " + std::string(65535, 'b') + "\n"), std::string::npos);

  // show reads up to its message and no further.
  const packet::RunResult shown = limited("show 70000 BIG.REP", out);
  EXPECT_TRUE(shown.ok()) << shown.output;
  // The body is one record without a line end, and show adds none. The string still held the
  // listing from before, so the comparison also needs RunProgram to replace what was in it.
  EXPECT_EQ(out, std::string(128, 'b'));
}
#endif

TEST(List, DamageInTheMiddleOfAnArchiveEndsTheReadingThere) {
  packet_test::ScratchDir dir;
  // A bad block count early, then far more than a pipe holds: unzip is
  // still writing when the walk stops, and its end by the closed pipe is no
  // failure of its own.
  std::string msg = packet_test::MessageFileImage("DALVEX", {2, 2, 8000});
  // Message 1 takes records 1 and 2, so record 3 is the header of message 2, and its six
  // characters of block count are overwritten. Message 3 with its 8,000 records, about a megabyte,
  // is what unzip still has to write.
  msg.replace(128 * 3 + 116, 6, "??????");
  WriteFile("DALVEX.MSG", msg);
  const std::string zip = packet::SearchPath("zip", packet_test::kSystemPath);
  ASSERT_TRUE(packet::RunProgram(zip, {"-q", "DALVEX.REP", "DALVEX.MSG"}).ok());
  fs::remove("DALVEX.MSG");
  const CliRun run = RunCli({"list"});
  EXPECT_EQ(run.status, 1);
  // The one line tells of the damage and says nothing about how unzip ended.
  EXPECT_EQ(run.err,
            "tarvik: DALVEX.MSG in DALVEX.REP is damaged: the message at record 3 has no valid block "
            "count.\n");
  EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 2);  // the heading and message 1
}

TEST(List, PacketsThatCannotBeReadPrintNothing) {
  packet_test::ScratchDir dir;
  WriteFile("NOTZIP.REP", "not an archive");
  // Neither may hang the command or fill its memory.
  ASSERT_EQ(::mkfifo("PIPE.MSG", 0644), 0);
  // Opening a pipe that nobody writes to would wait forever, and /dev/zero has no end, so the kind
  // of file has to be checked before reading.
  fs::create_symlink("/dev/zero", "ZERO.MSG");
  fs::create_directory("odd");  // apart, so that they are not offered for DALVEX.REP
  ASSERT_EQ(::mkfifo("odd/PIPE.REP", 0644), 0);
  fs::create_symlink("../NOTZIP.REP", "odd/LINK.REP");  // a link could lead outside the folder
  fs::create_directory("adir");
  // The link in odd leads to a regular file and is refused all the same, so it is the link itself
  // that is judged and not its target. When DALVEX.REP is missing, the suggestion names the .REP
  // file and passes over the .MSG entries and the directories.
  struct Case {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"list"}, "No DALVEX.REP here; found NOTZIP.REP."},
      {{"list", "--json"}, "No DALVEX.REP here; found NOTZIP.REP."},
      {{"list", "OTHER.MSG"}, "Cannot read OTHER.MSG: No such file or directory."},
      {{"list", "PIPE.MSG"}, "Cannot use PIPE.MSG: it is not a regular file."},
      {{"list", "ZERO.MSG"}, "Cannot use ZERO.MSG: it is not a regular file."},
      {{"list", "odd/PIPE.REP"}, "Cannot use odd/PIPE.REP: it is not a regular file."},
      {{"list", "odd/LINK.REP", "--json"}, "Cannot use odd/LINK.REP: it is not a regular file."},
      {{"list", "adir"}, "Cannot use adir: it is not a regular file."},
      {{"list", "/dev/zero"}, "Cannot use /dev/zero: it is not a regular file."},
      {{"list", "D*.REP"}, "The packet name \"D*\" cannot be used: it holds a wildcard character (* ? [ ] \\)."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "tarvik: " + c.err + "\n");
  }
  // NOTZIP.REP is a regular file, so it gets past that check and it is unzip that fails. The
  // comparison stops after the exit status because the rest is unzip's own wording.
  const CliRun run = RunCli({"list", "NOTZIP.REP"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("tarvik: Cannot read NOTZIP.REP: unzip ended with exit status 9")) << run.err;
}

TEST(List, ForeignBytesNeverReachTheTerminalRaw) {
  packet_test::ScratchDir dir;
  // A message another program wrote: an escape sequence in From, a quote and
  // a backslash in To, no listing tags in the body.
  std::string msg = packet_test::MessageFileImage("DALVEX", {2});
  msg.replace(128 + 46, 8, "EV\x1b[2JIL");
  msg.replace(128 + 21, 6, "A\"B\\C\xE1");
  std::string body =
      "Hello\xE3"
      "second line\xE3";
  msg.replace(256, body.size(), body);
  // The 18 bytes of text are followed by 110 blanks up to the end of the record.
  msg.replace(256 + body.size(), 128 - body.size(), std::string(128 - body.size(), ' '));
  WriteFile("DALVEX.MSG", msg);

  CliRun run = RunCli({"list", "DALVEX.MSG"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.find('\x1b'), std::string::npos);
  // The escape byte is shown as the arrow that code page 437 draws for 0x1B, so the rest of the
  // sequence is plain text to the terminal.
  EXPECT_NE(run.out.find("EV\u2190[2JIL"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Hello"), std::string::npos) << run.out;

  run = RunCli({"list", "DALVEX.MSG", "--json"});
  const std::optional<cli_test::JsonValue> doc = ParseJson(run.out);
  ASSERT_TRUE(doc) << run.out;
  // The quote and the backslash must come back from the parser unchanged, which they do only if
  // they were escaped, and the byte 0xE1 arrives as its character in UTF-8.
  EXPECT_EQ((*doc)["messages"][0]["to"].str(), "A\"B\\C\u00DF");
  EXPECT_EQ((*doc)["messages"][0]["first_line"].str(), "Hello");
  // The blanks that fill the record are not counted, so this is 18 and not 128.
  EXPECT_EQ((*doc)["messages"][0]["body_bytes"].num(), body.size());
}

TEST(ListingFirstLine, TheFirstNonBlankLineOfTheListingText) {
  const std::string e(1, packet::kQwkLineEnd);
  const std::string head = "#DBMAIL#TARVIK# Upload to QUORVEN Jobs Database#DBC#1.0#APC# " + e + "#TEXT# " + e;
  const std::string tail = "#DBEND# " + e + "Posted QUORVEN@(555) 555-0142#DBPOST# " + e;
  // Blanks at the end of a line are dropped, and "#DBEND#" ends the text even in the middle of a
  // line. An empty listing gives nothing rather than the closing line after it. A body without
  // "#TEXT#" is searched from its start.
  struct Case {
    const char* name;
    std::string body;
    std::string line;
  } cases[] = {
      {"first line", head + "Bookkeeper needed. " + e + "Part-time. " + e + tail, "Bookkeeper needed."},
      {"blank lines first", head + " " + e + "    " + e + "Welder" + e + tail, "Welder"},
      {"no last line end", head + "Call today.#DBEND# " + e + "Posted X@#DBPOST# " + e, "Call today."},
      {"empty listing", head + tail, ""},
      {"only blanks", head + "   " + e + tail, ""},
      {"untagged body", "  " + e + "Hello" + e, "Hello"},
      {"empty body", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(contents::ListingFirstLine(c.body), c.line);
  }
}

TEST(JsonString, EscapesWhatJsonMustAndKeepsTheRest) {
  struct Case {
    std::string text, json;
  } cases[] = {
      {"plain", "\"plain\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"tab\there\nnew\rret", "\"tab\\there\\nnew\\rret\""},
      {std::string("nul\0bell\x07", 9), "\"nul\\u0000bell\\u0007\""},
      {"del\x7f", "\"del\\u007F\""},
      {"Stra\u00DFe \u2554", "\"Stra\u00DFe \u2554\""},
      {"bad \xE9 byte", "\"bad \uFFFD byte\""},
      {"cut \xE2\x95", "\"cut \uFFFD\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    EXPECT_EQ(JsonString(c.text), c.json);
    // The parser checks the result apart from the expected text, so a mistake in a row cannot pass
    // as valid JSON.
    EXPECT_TRUE(ParseJson(JsonString(c.text)));
  }
}

}  // namespace
}  // namespace cli
