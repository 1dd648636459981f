// tarvik send: byte for byte what the screen program's mailer writes, one
// archiver round per batch, and all or nothing.

#include "app/cli/send_command.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "mailer/listing_mailer.h"
#include "packet/reply_packet.h"
#include "packet_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;
using cli_test::RunCli;
using packet_test::ReadFile;
using packet_test::UnzipMember;
using packet_test::WriteFile;

// Every test here gets its own scratch directory and archiver scripts that append a line to a log,
// zip or unzip, when they run. A test clears the log with a bare Runs() after its set-up, runs the
// command through RunCli, then reads Runs() and PacketFiles() to see which archivers ran and what
// was left on disk.
class SendTest : public ::testing::Test {
 protected:
  SendTest() {
    // log_ has been initialised by the time this body runs, so the scripts get its final path. The
    // path must be set after the scripts exist, since SetPath takes the directory they were
    // written to.
    bin_ = cli_test::LoggingArchivers(dir_.path() + "/bin", log_);
    dir_.SetPath(bin_);
  }

  // The archiver runs logged since the last call.
  std::string Runs() {
    // Reading also deletes the log, so the next call sees only later runs. A missing log means
    // that no archiver ran and gives an empty string.
    const std::string runs = fs::exists(log_) ? ReadFile(log_) : "";
    fs::remove(log_);
    return runs;
  }

  // What is in the current directory besides the listings and bin.
  static std::vector<std::string> PacketFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(".")) {
      const std::string name = e.path().filename().string();
      // The .tarvik prefix is included so that a leftover under such a name breaks the comparison
      // with the expected list.
      if (name.ends_with(".MSG") || name.ends_with(".REP") || name.starts_with(".tarvik")) names.push_back(name);
    }
    // A directory iterator promises no order, and the callers compare whole vectors.
    std::sort(names.begin(), names.end());
    return names;
  }

  // dir_ must stay declared before log_, because members are initialised in declaration order and
  // log_ is built from dir_.path().
  packet_test::ScratchDir dir_;
  std::string log_ = dir_.path() + "/archivers.log";
  std::string bin_;
};

// The mailer and the command work in sibling directories, so that each builds a DALVEX.REP of its
// own from the same listings. The first batch starts a packet and the second adds to it, which
// covers both ways of opening one.
TEST_F(SendTest, ThreeFilesAreWhatTheMailerWritesWithOneArchiverRoundPerBatch) {
  // The same three listings as the editor holds them (CR LF) and as files.
  const std::vector<std::string> texts = {
      "Bookkeeper needed.\r\nPart-time, 20 hours a week.\r\n",
      "Welder wanted\r\nNights\r\nCall (555) 555-0199\r\n",
      "Gardener, weekends. Call today.",
  };
  WriteFile("a.job", texts[0]);
  WriteFile("b.job", "Welder wanted\nNights\nCall (555) 555-0199\n");  // LF line ends
  WriteFile("c.job", texts[2]);
  fs::create_directory("screen");
  fs::create_directory("cli");

  // The screen program: F9 once per listing, with the settings a dialog
  // confirmed, at the same minute.
  fs::current_path("screen");
  // The mailer reports errors through this callback, so an unexpected one fails the test with its
  // text even where Deliver's own result looks fine.
  mailer::TListingMailer screen([](const packet::Status& s) { ADD_FAILURE() << s.text; });
  screen.SetClock(packet_test::FixedTime);
  screen.Settings.UserId = "SAMPLE USER";
  screen.Settings.HomeBbs = "RIVERSIDE BBS";
  screen.Settings.ConfNumber = "12";
  const std::vector<std::string> words = {"send",   "--user", "SAMPLE USER", "--home",   "RIVERSIDE BBS",
                                          "--conf", "12",     "../a.job",    "../b.job", "../c.job"};
  for (int batch = 1; batch <= 2; ++batch) {
    SCOPED_TRACE(batch);
    fs::current_path(dir_.path() + "/screen");
    std::vector<unsigned> body_lengths;
    for (const std::string& text : texts) {
      const packet::Status s = screen.Deliver(text.data(), static_cast<std::uint16_t>(text.size()), nullptr, 0);
      ASSERT_TRUE(s.ok()) << s.text;
      // The command prints the body length of each message, so the mailer's figures are kept as
      // the expected ones.
      body_lengths.push_back(screen.LastBodyLength());
    }
    Runs();  // the screen program's own rounds are not counted

    fs::current_path(dir_.path() + "/cli");
    std::vector<std::string> batch_words = words;
    // The option goes right after the word "send". Without it the second batch would be refused,
    // because the packet already holds these three listings.
    if (batch == 2) batch_words.insert(batch_words.begin() + 1, "--again");  // the same listings once more
    const CliRun run = RunCli(batch_words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // Numbering goes on from what the packet holds: the first batch makes messages 1 to 3, the
    // second 4 to 6, and the closing line then says 6 messages.
    const unsigned first = batch == 1 ? 1 : 4;
    std::string expected;
    for (unsigned i = 0; i < 3; ++i) {
      expected += "Message " + std::to_string(first + i) + ": ../" + std::string(1, static_cast<char>('a' + i)) +
                  ".job (" + std::to_string(body_lengths[i]) + " bytes)\n";
    }
    expected += "DALVEX.REP holds " + std::to_string(first + 2) + " messages.\n";
    EXPECT_EQ(run.out, expected);
    // One unpack (only when the archive exists) and one pack for three files.
    EXPECT_EQ(Runs(), batch == 1 ? "zip\n" : "unzip\nzip\n");

    // The unpacked message files are compared and not the archives, since a zip archive also
    // records file times, which may differ between the two.
    EXPECT_EQ(UnzipMember("DALVEX.REP", "DALVEX.MSG"), UnzipMember("../screen/DALVEX.REP", "DALVEX.MSG"));
    EXPECT_EQ(PacketFiles(), (std::vector<std::string>{"DALVEX.REP"}));
  }
}

// A listing file is read as the editor reads it: UTF-8 or code page 437,
// either line end, the same message in the packet; the stand-ins are named.
TEST_F(SendTest, ListingFilesAreReadAsTheEditorReadsThem) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string err;
  } cases[] = {
      {"code page 437 with CR LF",
       "Caf\x82 \"fresh\" EUR5\r\nStra\xE1"
       "e\r\n",
       ""},
      {"UTF-8 with LF",
       "Caf\u00E9 \u201Cfresh\u201D \u20AC5\nStra\u00DF"
       "e\n",
       "tarvik: cafe.job: 3 characters were sent as stand-ins: \u201C as \", \u201D as \", \u20AC as EUR.\n"},
      {"UTF-8 with a byte-order mark",
       "\xEF\xBB\xBF"
       "Caf\u00E9 \"fresh\" \u20AC5\r\nStra\u00DF"
       "e\r\n",
       "tarvik: cafe.job: 1 character was sent as a stand-in: \u20AC as EUR.\n"},
  };
  std::string first;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case must start without a packet: the text is the same every time, so a second send
    // into the same packet would be refused as already queued.
    fs::remove("DALVEX.MSG");
    fs::remove("DALVEX.REP");
    WriteFile("cafe.job", c.bytes);
    const CliRun run = RunCli({"send", "--user", "SAMPLE USER", "cafe.job"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, c.err);
    const std::string msg = UnzipMember("DALVEX.REP", "DALVEX.MSG");
    // A line end, CR LF or LF, becomes a space and the byte E3 in the message, and the closing
    // mark follows the last one.
    EXPECT_NE(msg.find("Caf\x82 \"fresh\" EUR5 \xE3Stra\xE1"
                       "e \xE3#DBEND#"),
              std::string::npos);
    // The first case sets the reference, and the later ones must match the whole message file,
    // headers included.
    if (first.empty()) first = msg;
    EXPECT_EQ(msg, first);
  }
}

TEST_F(SendTest, OneBadFileRefusesTheWholeBatchBeforeAnythingIsWritten) {
  WriteFile("good.job", "Bookkeeper needed.\r\n");
  // Ten characters is the longest listing that is still too short; eleven.job below, with one
  // more, is accepted.
  WriteFile("ten.job", "0123456789");
  WriteFile("lf.job", "12345678\n");  // 9 bytes, 10 characters as the editor holds them
  // One character over the limit of 65208.
  WriteFile("long.job", std::string(65209, 'x'));
  std::string fractions(64500, 'x');
  for (int i = 0; i < 300; ++i) fractions += "\u00BE";  // each " 3/4 " in the message
  WriteFile("fractions.job", fractions);
  // The explicit length of 20 keeps the zero byte and what follows it; without it the string would
  // end after "Bookkeeper".
  WriteFile("zero.job", std::string("Bookkeeper\0needed.\r\n", 20));
  fs::create_directory("folder");
  struct Case {
    std::string file;
    std::string err;
  } cases[] = {
      {"ten.job", "ten.job: The listing has 10 characters; more than 10 are needed. Nothing was sent."},
      {"lf.job", "lf.job: The listing has 10 characters; more than 10 are needed. Nothing was sent."},
      {"long.job", "long.job: The listing has 65209 characters; at most 65208 fit in one message. Nothing was sent."},
      {"fractions.job",
       "fractions.job: The listing has 64800 characters, which take 66000 in code page 437 with their stand-ins; at "
       "most 65208 fit in one message. Nothing was sent."},
      {"zero.job", "zero.job: The listing holds a zero byte, which a listing text cannot carry. Nothing was sent."},
      {"missing.job", "Cannot read missing.job: No such file or directory."},
      {"folder", "Cannot use folder: it is not a regular file."},
      {"/dev/null", "Cannot use /dev/null: it is not a regular file."},
  };
  // The pass without a packet has to come first, since the other one creates a packet that stays
  // for the rest of the test.
  for (bool existing : {false, true}) {
    if (existing) {
      ASSERT_EQ(RunCli({"send", "--user", "U", "good.job"}).status, 0);
    }
    Runs();
    // The state is taken after the set-up send, so a refused batch is compared with exactly what
    // it found.
    const std::vector<std::string> files_before = PacketFiles();
    const std::string rep_before = existing ? ReadFile("DALVEX.REP") : "";
    for (const Case& c : cases) {
      SCOPED_TRACE(c.file + (existing ? " into an existing packet" : " into nothing"));
      // The bad file stands between two good ones, so neither a good start nor a good end lets
      // part of the batch through. good.job is named twice without --again, which would be refused
      // as well; that the bad file is reported, and no archiver runs, shows that files are read
      // and measured before duplicates are looked for.
      const CliRun run = RunCli({"send", "--user", "U", "good.job", c.file, "good.job"});
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "tarvik: " + c.err + "\n");
      EXPECT_EQ(run.out, "");
      EXPECT_EQ(Runs(), "");
      EXPECT_EQ(PacketFiles(), files_before);
      if (existing) {
        EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
      }
    }
  }
  // The bounds themselves are sent.
  WriteFile("eleven.job", "0123456789A");
  // Together with eleven.job these are the shortest and longest listings accepted. The packet
  // already holds good.job, so they become messages 2 and 3. The body of the longest is 65208 +
  // 118 = 65326 bytes, the 118 being what the message adds around the text.
  WriteFile("longest.job", std::string(65208, 'x'));
  const CliRun run = RunCli({"send", "--user", "U", "eleven.job", "longest.job"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("Message 3: longest.job (65326 bytes)"), std::string::npos) << run.out;
}

TEST_F(SendTest, FailingZipLeavesThePacketAsBefore) {
  WriteFile("a.job", "Bookkeeper needed.\r\n");
  ASSERT_EQ(RunCli({"send", "--user", "U", "a.job"}).status, 0);
  const std::string rep_before = ReadFile("DALVEX.REP");
  // The replacement still writes to the log before it fails, so Runs() can show that packing was
  // tried.
  packet_test::WriteScript(bin_, "zip", "echo zip >> '" + log_ + "'\necho 'zip error: simulated'\nexit 1");
  Runs();

  // --again is needed twice over: the packet holds a.job already, and the batch names it twice.
  CliRun run = RunCli({"send", "--again", "--user", "U", "a.job", "a.job"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tarvik: Cannot update DALVEX.REP: zip ended with exit status 1: zip error: simulated. "
            "Nothing was added to DALVEX.MSG.\n");
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(Runs(), "unzip\nzip\n");
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
  // The DALVEX.MSG that was unpacked for the update must be gone again, or a later send would take
  // its messages for ones still to be packed.
  EXPECT_EQ(PacketFiles(), (std::vector<std::string>{"DALVEX.REP"}));

  // Into nothing: nothing is left behind.
  fs::create_directory("fresh");
  fs::current_path("fresh");
  run = RunCli({"send", "--user", "U", "../a.job"});
  EXPECT_EQ(run.status, 1);
  // The directory must be wholly empty, which also catches names that PacketFiles() does not list.
  EXPECT_TRUE(fs::is_empty("."));
}

TEST_F(SendTest, AListingAlreadyQueuedIsRefusedUnlessAgainIsGiven) {
  WriteFile("a.job", "Bookkeeper needed.\r\nPart-time.\r\n");
  WriteFile("copy.job", "Bookkeeper needed.\nPart-time.\n");  // the same listing, LF line ends
  WriteFile("b.job", "Welder wanted, nights.\r\n");
  WriteFile("c.job", "Gardener, weekends.\r\n");
  // b.job goes first so that a.job is message 2, the number the refusals below must name.
  ASSERT_EQ(RunCli({"send", "--user", "U", "b.job", "a.job"}).status, 0);
  const std::string msg_before = ReadFile("DALVEX.MSG"), rep_before = ReadFile("DALVEX.REP");
  Runs();
  // The second case shows that a new listing ahead of a duplicate is not sent either, and that
  // differing line ends do not make a listing new. In the third, conference 7 makes a.job and
  // b.job differ from the packet's copies, so only the match within the batch is left to report.
  struct Case {
    const char* name;
    std::vector<std::string> words;
    const char* err;
  } refused[] = {
      {"held by the packet",
       {"send", "--user", "U", "a.job"},
       "tarvik: a.job: DALVEX.REP already holds this listing as message 2. "
       "Nothing was sent; give --again to queue it once more.\n"},
      {"held by the packet, after a new one",
       {"send", "--user", "U", "c.job", "copy.job"},
       "tarvik: copy.job: DALVEX.REP already holds this listing as message 2. "
       "Nothing was sent; give --again to queue it once more.\n"},
      {"twice in one batch",
       {"send", "--user", "U", "--conf", "7", "a.job", "b.job", "copy.job"},
       "tarvik: copy.job: the same listing as a.job. Nothing was sent; give --again to queue it once more.\n"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(ReadFile("DALVEX.MSG"), msg_before);
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
    // The archive has to be unpacked to compare listings, so one unzip is expected even though
    // nothing is sent.
    EXPECT_EQ(Runs(), "unzip\n") << "nothing packed";
  }
  // Another sender or conference is another listing; --again queues a copy.
  CliRun run = RunCli({"send", "--user", "V", "a.job"});
  EXPECT_EQ(run.status, 0) << run.err;
  // The send by V made message 3, so these two become 4 and 5. --again lifts both checks, the one
  // against the packet and the one within the batch.
  run = RunCli({"send", "--again", "--user", "U", "a.job", "copy.job"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("Message 4: a.job (")) << run.out;
  EXPECT_TRUE(run.out.ends_with("DALVEX.REP holds 5 messages.\n")) << run.out;
}

TEST_F(SendTest, RemoveWithdrawsInOneRoundOrChangesNothing) {
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    WriteFile(std::string(name) + ".job", "Listing " + std::string(name) + ", a good job.\r\n");
  }
  ASSERT_EQ(RunCli({"send", "--user", "U", "a.job", "b.job", "c.job", "d.job", "e.job"}).status, 0);
  const std::string rep_before = ReadFile("DALVEX.REP");
  Runs();
  // Status 1 is for a well-formed command that the packet or its files cannot satisfy, such as
  // message 6 of 5; status 2 is for words that cannot be understood as a command. Neither may
  // change the packet.
  struct Case {
    std::vector<std::string> words;
    int status;
    std::string err;
  } refused[] = {
      {{"remove", "6"}, 1, "tarvik: DALVEX.REP holds 5 messages; there is no message 6.\n"},
      {{"remove", "2", "4", "2"}, 1, "tarvik: Message 2 is named twice.\n"},
      {{"remove", "1", "OTHER.REP"}, 1, "tarvik: Cannot read OTHER.REP: No such file or directory.\n"},
      {{"remove"}, 2, "tarvik: remove: missing N; try \"tarvik --help\".\n"},
      {{"remove", "DALVEX.REP"}, 2, "tarvik: remove: \"DALVEX.REP\" is not a message number; try \"tarvik --help\".\n"},
      {{"remove", "0"}, 2, "tarvik: remove: \"0\" is not a message number; try \"tarvik --help\".\n"},
      {{"remove", "x", "2"}, 2, "tarvik: remove: \"x\" is not a message number; try \"tarvik --help\".\n"},
      {{"remove", "1", "../DALVEX.REP"},
       2,
       "tarvik: remove: PACKET must be a packet <ID>.REP in the current directory, not \"../DALVEX.REP\"; try "
       "\"tarvik --help\".\n"},
      {{"remove", "1", "DALVEX.MSG"},
       2,
       "tarvik: remove: PACKET must be a packet <ID>.REP in the current directory, not \"DALVEX.MSG\"; try "
       "\"tarvik --help\".\n"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.err);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
    EXPECT_EQ(PacketFiles(), std::vector<std::string>{"DALVEX.REP"});
  }
  // A line break is put in front so that a search for "zip" as a whole line works on the first
  // line too. Searching for "zip\n" alone would also match the end of "unzip\n".
  const std::string runs = Runs().insert(0, 1, '\n');
  EXPECT_EQ(runs.find("\nzip\n"), std::string::npos) << "nothing packed: " << runs;

  // Messages 4 and 1 are d and a, so b, c and e remain and are numbered from 1 again. The report
  // keeps the order in which the numbers were given.
  CliRun run = RunCli({"remove", "4", "1", "DALVEX.REP"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Withdrew messages 4, 1 from DALVEX.REP; it holds 3 messages.\n");
  EXPECT_EQ(Runs(), "unzip\nzip\n") << "one unpack and one pack";
  run = RunCli({"list"});
  EXPECT_NE(run.out.find("   1  "), std::string::npos);
  EXPECT_NE(run.out.find("Listing b, a good job."), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Listing a"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("Listing d"), std::string::npos) << run.out;
  EXPECT_EQ(RunCli({"remove", "1"}).out, "Withdrew message 1 from DALVEX.REP; it holds 2 messages.\n");

  // Without a PACKET, another packet here is named when DALVEX.REP is missing.
  fs::rename("DALVEX.REP", "HARBOR.REP");
  run = RunCli({"remove", "1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tarvik: No DALVEX.REP here; found HARBOR.REP.\n");
}

TEST_F(SendTest, ASendAfterAFailedPackPacksTheMissedMessagesOnce) {
  WriteFile("a.job", "Bookkeeper needed.\r\n");
  WriteFile("c.job", "Gardener, weekends.\r\n");
  ASSERT_EQ(RunCli({"send", "--user", "U", "a.job"}).status, 0);
  // A send of the screen program whose pack failed keeps its message in
  // DALVEX.MSG.
  packet::PackerConfig failing = packet_test::RealArchivers();
  packet_test::WriteScript(dir_.path() + "/failing", "zip", "echo 'zip error: simulated'; exit 1");
  failing.ZipPath = dir_.path() + "/failing/zip";
  {
    // The block ends the packet object's life before the command opens the same files. The
    // header's body_length has to agree with the ten bytes written as the body.
    packet::ReplyPacket packet(failing);
    ASSERT_TRUE(packet.OpenReplyPacket("DALVEX").ok());
    const packet::MessageHeader header{.to = "QUORVEN", .from = "U", .status = " ", .body_length = 10};
    ASSERT_TRUE(packet.WriteMessageHeader(header).ok());
    ASSERT_TRUE(packet.WriteMessageBody(std::string(10, 'w')).ok());
    ASSERT_FALSE(packet.CloseReplyPacket().ok());
  }
  ASSERT_EQ(PacketFiles(), (std::vector<std::string>{"DALVEX.MSG", "DALVEX.REP"}));

  // The packet holds one message and DALVEX.MSG one that was never packed, so c.job becomes
  // message 3. The send that follows uses V as its sender, because the same listing from U would
  // be refused as already held.
  const CliRun run = RunCli({"send", "--user", "U", "c.job"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Message 3: c.job (139 bytes)\nIt also packs 1 earlier message that a failed pack had left.\n"
            "DALVEX.REP holds 3 messages.\n");
  EXPECT_EQ(packet_test::Headers(UnzipMember("DALVEX.REP", "DALVEX.MSG")).size(), 3u);
  EXPECT_EQ(PacketFiles(), std::vector<std::string>{"DALVEX.REP"});
  // Packed once: the next send packs nothing earlier.
  EXPECT_EQ(RunCli({"send", "--user", "V", "c.job"}).out,
            "Message 4: c.job (139 bytes)\nDALVEX.REP holds 4 messages.\n");
}

TEST_F(SendTest, MissingZipIsRefusedBeforeAnythingIsWritten) {
  WriteFile("a.job", "Bookkeeper needed.\r\n");
  // The logging script is deleted and PATH then narrowed to bin_, so that a zip installed on the
  // system cannot be found in its place.
  fs::remove(bin_ + "/zip");
  ::setenv("PATH", bin_.c_str(), 1);  // unzip only
  const CliRun run = RunCli({"send", "--user", "U", "a.job"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tarvik: Required utility zip not found.\n");
  EXPECT_EQ(PacketFiles(), std::vector<std::string>{});
}

// The count is known before anything is read: a batch that no packet, or
// not this one, could number is refused at once, never after a look for
// each listing in the packet.
TEST_F(SendTest, ABatchThatWouldPassThePacketsNumberingIsRefusedFirst) {
  // None of these files exists. An error about the count, and not about missing0.job, proves that
  // the limit is checked before any file is opened.
  std::vector<std::string> words = {"send", "--user", "U"};
  for (int i = 0; i < 66'000; ++i) words.push_back("missing" + std::to_string(i) + ".job");
  CliRun run = RunCli(words);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tarvik: A batch of 66000 listings would pass 65535 messages, as many as a packet can number. "
            "Nothing was sent.\n");

  // The image starts with one 128-byte record that belongs to the file and not to a message.
  // Cutting it off leaves a single one-record message, which can be repeated behind one such
  // leading record.
  const std::string one_message = packet_test::MessageFileImage("DALVEX", {1}).substr(128);
  std::string many = packet_test::MessageFileImage("DALVEX", {});
  for (int i = 0; i < 65'530; ++i) many += one_message;
  WriteFile("DALVEX.MSG", many);
  // 65530 + 10 = 65540 passes the limit by five. With --again, the ten equal listings are no
  // reason for a refusal themselves.
  words = {"send", "--user", "U", "--again"};
  for (int i = 0; i < 10; ++i) {
    WriteFile("same" + std::to_string(i) + ".job", "Bookkeeper needed.\r\n");
    words.push_back("same" + std::to_string(i) + ".job");
  }
  run = RunCli(words);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tarvik: DALVEX.MSG holds 65530 messages; 10 more would pass 65535, as many as a packet can "
            "number. Nothing was sent.\n");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), many);
  EXPECT_EQ(PacketFiles(), std::vector<std::string>{"DALVEX.MSG"});
}

TEST_F(SendTest, DamagedMessageFileIsRefusedAndLeftAlone) {
  WriteFile("a.job", "Bookkeeper needed.\r\n");
  std::string damaged = packet_test::MessageFileImage("DALVEX", {2, 3});
  // Record 0 leads the file and the first message takes records 1 and 2, so the second message's
  // header is record 3. The six characters at offset 116 are its block count, which "x" makes
  // unreadable.
  damaged.replace(3 * 128 + 116, 6, "x     ");
  WriteFile("DALVEX.MSG", damaged);
  const CliRun run = RunCli({"send", "--user", "U", "a.job"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "tarvik: DALVEX.MSG is damaged: the message at record 3 has no valid block count.\n");
  EXPECT_EQ(ReadFile("DALVEX.MSG"), damaged);
  EXPECT_EQ(Runs(), "");
}

TEST_F(SendTest, WriteFailureInTheBatchLeavesThePacketAsBefore) {
  WriteFile("a.job", std::string(1000, 'a') + "\r\n");
  ASSERT_EQ(RunCli({"send", "--user", "U", "a.job"}).status, 0);
  const std::string packed_before = UnzipMember("DALVEX.REP", "DALVEX.MSG");
  const std::string rep_before = ReadFile("DALVEX.REP");
  // Each message is ten records: room for one more and half of the next.
  const unsigned long limit = packed_before.size() + 10 * 128 + 5 * 128;
  // The limit is set on a child process, so this one can still read and compare files. The
  // command's error text comes back as the text of the status.
  const packet::Status s = packet_test::RunInChild(
      [] {
        const CliRun run = RunCli({"send", "--again", "--user", "U", "a.job", "a.job", "a.job"});
        return run.status == 0 ? packet::Status::Ok() : packet::Status::Error(packet::ErrorKind::kIo, {}, {}, run.err);
      },
      limit);
  EXPECT_EQ(s.text, "tarvik: Cannot write DALVEX.MSG: File too large.\n");
  EXPECT_EQ(ReadFile("DALVEX.REP"), rep_before);
  // The partly written DALVEX.MSG must have been removed, with the archive as it was.
  EXPECT_EQ(PacketFiles(), (std::vector<std::string>{"DALVEX.REP"}));
}

}  // namespace
}  // namespace cli
