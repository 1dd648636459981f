// The command line's manners: no arguments start the screen, --help and
// --version, usage errors, and every delivery option with the delivery
// dialog's rules and messages.

#include "app/cli/command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "mailer/delivery_fields.h"
#include "packet_test_support.h"
#include "support/given_field_values.h"
#include "text/codepage.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;
using cli_test::RunCli;
using packet::HeaderField;
using packet_test::Field;
using packet_test::Headers;
using packet_test::ReadFile;
using packet_test::WriteFile;

// The status is an optional: empty means the command line handled nothing itself and the caller
// should go on to the screen, while a value is an exit status. A status of 0 here would look like
// a finished command.
TEST(CommandLine, NoArgumentsStartTheScreen) {
  const CliRun run = RunCli({});
  EXPECT_FALSE(run.status.has_value());
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, HelpAndVersion) {
  // Help is asked for alone and after a command name, in its long and short form. The send and
  // show rows give no FILE or N, so help has to win over the missing argument error that those
  // commands otherwise report.
  for (const std::vector<std::string>& words :
       {std::vector<std::string>{"--help"}, {"-h"}, {"send", "--help"}, {"list", "-h"}, {"show", "--help"}}) {
    SCOPED_TRACE(words.back());
    const CliRun run = RunCli(words);
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.out.starts_with("Usage: tarvik ")) << run.out;
    // One usage text serves the whole program, so the options of send, list and show must appear
    // whichever command was named. The plain substring search still tells --profile from
    // --no-profile, because the longer word does not contain the shorter one with both its dashes.
    for (const char* option : {"--user", "--home", "--phone", "--id", "--conf", "--private", "--again", "--json",
                               "tarvik show N", "--profile", "--no-profile", "TARVIK_PROFILE", "XDG_CONFIG_HOME"}) {
      EXPECT_NE(run.out.find(option), std::string::npos) << option;
    }
    EXPECT_EQ(run.err, "");
  }
  const CliRun version = RunCli({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "Tarvik 1.00\u00DF\n");  // the About box's 0xE1 in UTF-8
  EXPECT_EQ(version.err, "");
}

// Status 2 is kept for a command line that cannot be understood; a well-formed one whose values or
// files are refused gives 1. The files named in these rows do not exist in the scratch directory,
// so the expected messages also show that the words are checked before a file is looked for.
TEST(CommandLine, UsageErrorsNameTheWordAndGiveStatus2) {
  packet_test::ScratchDir dir;  // nothing may be written anywhere
  // The rows hold the message without its closing hint, which the check below adds. Options belong
  // to their command: --json is unknown to send and --user is unknown to list. A near miss such as
  // --usr is refused rather than matched to --user, and an option that is the last word has no
  // value to take.
  struct Case {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"--frobnicate"}, "tarvik: unknown option \"--frobnicate\""},
      {{"-x"}, "tarvik: unknown option \"-x\""},
      {{"frobnicate"}, "tarvik: unknown command \"frobnicate\""},
      {{"--version", "extra"}, "tarvik: unexpected argument \"extra\""},
      {{"--help", "extra"}, "tarvik: unexpected argument \"extra\""},
      {{"send"}, "tarvik: send: missing FILE"},
      {{"send", "--user", "U"}, "tarvik: send: missing FILE"},
      {{"send", "a.job", "--user"}, "tarvik: option \"--user\" needs a value"},
      {{"send", "--conf"}, "tarvik: option \"--conf\" needs a value"},
      {{"send", "--private=yes", "a.job"}, "tarvik: option \"--private\" takes no value"},
      {{"send", "--usr", "U", "a.job"}, "tarvik: unknown option \"--usr\""},
      {{"send", "--json", "a.job"}, "tarvik: unknown option \"--json\""},
      {{"list", "--user", "U"}, "tarvik: unknown option \"--user\""},
      {{"list", "A.REP", "B.REP"}, "tarvik: list: unexpected argument \"B.REP\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, c.err + cli_test::kUsageHint);
    EXPECT_EQ(run.out, "");
  }
  EXPECT_TRUE(fs::is_empty(dir.path()));
}

// One option at a time on a good listing: a valid value reaches the message,
// an invalid one refuses the send with the dialog's message and writes nothing.
class DeliveryOptions : public ::testing::Test {
 protected:
  // The relative names here and in the tests count on dir_ being the current directory. Googletest
  // builds a new fixture for each test, so a.job starts out as the single file there.
  void SetUp() override { WriteFile("a.job", "Bookkeeper needed.\r\nPart-time.\r\n"); }

  packet_test::ScratchDir dir_;
};

TEST_F(DeliveryOptions, InvalidValuesAreRefusedWithTheFieldsMessages) {
  // Each is one character over its field's limit, 25 for --user and 20 for --home.
  const std::string k26(26, 'U'), k21(21, 'H');
  struct Case {
    std::vector<std::string> options;
    std::string err;
  } cases[] = {
      {{}, "--user: Field can not be blank."},
      {{"--user", ""}, "--user: Field can not be blank."},
      {{"--user", "     "}, "--user: Field can not be blank."},
      {{"--user", k26}, "--user: at most 25 characters"},
      {{"--user", "TAB\tUSER"}, "--user: the value holds a control character"},
      {{"--user", "CAF\u00C9 \u20AC"}, "--user: \"\u20AC\" has no code page 437 form."},
      {{"--home", "\u201CBest\u201D BBS"}, "--home: \"\u201C\" has no code page 437 form."},
      {{"--user", "NO\u00A0BREAK"}, "--user: \"\u00A0\" has no code page 437 form."},
      {{"--user", "bad \xC3"}, "--user: the text is not valid UTF-8."},
      {{"--home", k21}, "--home: at most 20 characters"},
      {{"--phone", "(555) 55"}, "--phone: Input does not conform to picture: (###) ###-####"},
      {{"--phone", "555-555-0142"}, "--phone: Input does not conform to picture: (###) ###-####"},
      {{"--phone", "(555) 555-01423"}, "--phone: at most 14 characters"},
      {{"--id", "   "}, "--id: Field can not be blank."},
      {{"--id", "DALVEXQWK"}, "--id: at most 8 characters"},
      {{"--id", "-o"}, "--id: The packet name \"-o\" cannot be used: it begins with \"-\" or \".\"."},
      {{"--id", "../X"}, "--id: The packet name \"../X\" cannot be used: it holds a \"/\"."},
      {{"--id", "D*"}, "--id: The packet name \"D*\" cannot be used: it holds a wildcard character (* ? [ ] \\)."},
      {{"--conf", "0"}, "--conf: Value not in the range 1 to 9000"},
      {{"--conf", ""}, "--conf: Value not in the range 1 to 9000"},
      {{"--conf", "9001"}, "--conf: Value not in the range 1 to 9000"},
      {{"--conf", "-3"}, "--conf: Value not in the range 1 to 9000"},
      {{"--conf", "3a"}, "--conf: Value not in the range 1 to 9000"},
      {{"--conf", "123456"}, "--conf: at most 5 characters"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    std::vector<std::string> words = {"send"};
    // The user name is required, as the row without options shows. Rows about another field get a
    // valid one, or its error would join the expected line; rows about --user must go without it.
    if (!c.err.starts_with("--user")) words.insert(words.end(), {"--user", "SAMPLE USER"});
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.push_back("a.job");
    const CliRun run = RunCli(words);
    // A refused value is status 1, not the 2 of a usage error.
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tarvik: " + c.err + "\n");
    EXPECT_EQ(run.out, "");
    // Together with the count below this shows that the listing is still the directory's one
    // entry, so the refused send left no packet or work file.
    EXPECT_EQ(fs::directory_iterator(".")->path().filename(), "a.job");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()), 1);
  }
}

// A field takes as many characters as it is tabled for, whatever bytes of
// UTF-8 they take; the message carries them as as many bytes of code page 437.
TEST_F(DeliveryOptions, EachFieldTakesItsCapacityInCharacters) {
  for (const mailer_test::GivenFieldValue& given : mailer_test::GivenFieldValues()) {
    SCOPED_TRACE(given.what);
    // This has to stay a reference to the table's own entry, because the field is recognized
    // further down by its address. A copy would never equal kUserIdField.
    const mailer::TextField& field = *mailer::TextFieldNamed(given.key);
    std::vector<std::string> words = {"send", std::string(field.option), given.value};
    if (&field != &mailer::kUserIdField) words.insert(words.end(), {"--user", "SAMPLE USER"});
    words.push_back("a.job");
    const CliRun run = RunCli(words);
    if (!given.problem.empty()) {
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "tarvik: " + std::string(field.option) + ": " + given.problem + "\n");
      continue;
    }
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string msg = packet_test::UnzipMember("DALVEX.REP", "DALVEX.MSG");
    // A send to a packet that exists adds to it, so without this removal the next value would find
    // two headers and fail the count below.
    fs::remove("DALVEX.REP");
    const std::vector<packet::Record> headers = Headers(msg);
    ASSERT_EQ(headers.size(), 1u);
    const std::optional<std::string> wire = text::utf8ToCp437(given.value);
    ASSERT_TRUE(wire.has_value());
    if (&field == &mailer::kUserIdField) {
      // The header field is 25 bytes wide and filled with blanks. The count is taken from the
      // converted text, since an accented letter is two bytes in UTF-8 and one here. The
      // subtraction is unsigned and relies on the value being at most 25 bytes long.
      EXPECT_EQ(Field(headers[0], HeaderField::kFrom), *wire + std::string(25 - wire->size(), ' '));
    } else {
      // The body starts at byte 256, after the packet's header record and the message's own, 128
      // bytes each; the failure text prints from there.
      EXPECT_NE(msg.find("Posted " + *wire + "@"), std::string::npos) << msg.substr(256);
    }
  }
}

TEST_F(DeliveryOptions, EveryProblemIsOneLineInTheFieldsOrder) {
  // The options are given in the reverse of the order expected in the output. Checking goes on
  // after the first problem, and the files come after the fields, so one run tells everything
  // there is to correct.
  const CliRun run = RunCli({"send", "--conf", "0", "--phone", "1", "--user", " ", "a.job", "missing.job"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err,
            "tarvik: --user: Field can not be blank.\n"
            "tarvik: --phone: Input does not conform to picture: (###) ###-####\n"
            "tarvik: --conf: Value not in the range 1 to 9000\n"
            "tarvik: Cannot read missing.job: No such file or directory.\n");
}

TEST_F(DeliveryOptions, ValidValuesReachTheMessage) {
  struct Case {
    std::vector<std::string> options;
    std::string packet;  // the archive written
    HeaderField field;
    std::string header_value;  // of that header field
    std::string body_has;      // a piece of the body, or empty
  } cases[] = {
      {{"--user", "SAMPLE USER"},
       "DALVEX.REP",
       HeaderField::kFrom,
       "SAMPLE USER" + std::string(14, ' '),
       "Posted QUORVEN@(555) 555-0142#DBPOST#"},
      {{"--user", " A"}, "DALVEX.REP", HeaderField::kFrom, " A" + std::string(23, ' '), ""},
      {{"--user=U", "--user", std::string(25, 'Z')}, "DALVEX.REP", HeaderField::kFrom, std::string(25, 'Z'), ""},
      {{"--user", "Jos\u00E9"}, "DALVEX.REP", HeaderField::kFrom, "Jos\x82" + std::string(21, ' '), ""},
      {{"--user", "U", "--home", ""}, "DALVEX.REP", HeaderField::kStatus, " ", "Posted @(555) 555-0142#DBPOST#"},
      {{"--user", "U", "--home", "RIVERSIDE BBS"},
       "DALVEX.REP",
       HeaderField::kStatus,
       " ",
       "Posted RIVERSIDE BBS@(555) 555-0142#DBPOST#"},
      {{"--user", "U", "--phone", ""}, "DALVEX.REP", HeaderField::kStatus, " ", "Posted QUORVEN@#DBPOST#"},
      {{"--user", "U", "--phone", "(555) 123-4567"},
       "DALVEX.REP",
       HeaderField::kStatus,
       " ",
       "@(555) 123-4567#DBPOST#"},
      {{"--user", "U", "--phone", "5551234567"},
       "DALVEX.REP",
       HeaderField::kStatus,
       " ",
       "@(555) 123-4567#DBPOST#"},  // filled in as typing would
      {{"--user", "U", "--id", "QWKNET"}, "QWKNET.REP", HeaderField::kStatus, " ", ""},
      {{"--user", "U", "--conf", "9000"}, "DALVEX.REP", HeaderField::kConference, "9000   ", ""},
      {{"--user", "U", "--conf", "1"}, "DALVEX.REP", HeaderField::kConference, "1      ", ""},
      {{"--user", "U", "--conf=+5"}, "DALVEX.REP", HeaderField::kConference, "5      ", ""},
      {{"--user", "U"}, "DALVEX.REP", HeaderField::kConference, "3      ", ""},
      {{"--user", "U", "--private"}, "DALVEX.REP", HeaderField::kStatus, "*", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options.back());
    // The packet of the row before must go, or this send would add a second message to it.
    for (const auto& e : fs::directory_iterator(".")) {
      if (e.path().filename() != "a.job") fs::remove(e.path());
    }
    std::vector<std::string> words = {"send"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.push_back("a.job");
    const CliRun run = RunCli(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    // The member is named after its archive: "QWKNET.REP" less its last four characters gives
    // "QWKNET", and so "QWKNET.MSG".
    const std::string msg = packet_test::UnzipMember(c.packet, c.packet.substr(0, c.packet.size() - 4) + ".MSG");
    const std::vector<packet::Record> headers = Headers(msg);
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(Field(headers[0], c.field), c.header_value);
    if (!c.body_has.empty()) {
      EXPECT_NE(msg.find(c.body_has), std::string::npos) << msg.substr(256);
    }
  }
}

}  // namespace
}  // namespace cli
