// The profile on the command line: which file a run takes, send's defaults
// from it under the options, and a bad profile told on standard error.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "packet_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;
using cli_test::RunCli;
using packet::HeaderField;
using packet_test::Field;
using packet_test::Headers;
using packet_test::WriteFile;

// GoogleTest builds a new fixture for each test, so each starts with its own scratch folder
// holding only a.job.
class ProfileOptions : public ::testing::Test {
 protected:
  // The body runs after the members are built, so the relative name a.job falls inside the scratch
  // folder.
  ProfileOptions() { WriteFile("a.job", "Bookkeeper needed.\r\nPart-time.\r\n"); }

  // The header of the one message that a send wrote into packet.
  static packet::Record SentHeader(const std::string& packet = "DALVEX") {
    // The packet name gives both the archive and its member, so RIVER means RIVER.MSG inside
    // RIVER.REP.
    const std::vector<packet::Record> headers = Headers(packet_test::UnzipMember(packet + ".REP", packet + ".MSG"));
    // ASSERT_EQ works only in functions that return void, so this records the failure and the next
    // line avoids indexing an empty vector.
    EXPECT_EQ(headers.size(), 1u);
    return headers.empty() ? packet::Record{} : headers[0];
  }

  // This must stay declared before default_, whose initializer calls dir_.path().
  packet_test::ScratchDir dir_;  // XDG_CONFIG_HOME is dir_/config
  std::string default_ = dir_.path() + "/config/tarvik/profile.ini";
};

TEST_F(ProfileOptions, TheOptionWinsOverTheVariableWhichWinsOverTheDefaultPlace) {
  // No value means the variable is unset and "" means it is set but empty; both lead to the
  // default place. Relative names are expected back as absolute paths in the scratch folder, and
  // --no-profile as an empty path.
  struct Case {
    std::vector<std::string> words;
    std::optional<std::string> variable;  // TARVIK_PROFILE
    std::string profile;                  // what the screen would start with
  } cases[] = {
      {{}, std::nullopt, default_},
      {{}, "", default_},
      {{}, "/elsewhere/p.ini", "/elsewhere/p.ini"},
      {{}, "rel.ini", dir_.path() + "/rel.ini"},
      {{"--profile", "/other.ini"}, "/elsewhere/p.ini", "/other.ini"},
      {{"--profile=second.ini"}, std::nullopt, dir_.path() + "/second.ini"},
      {{"--no-profile"}, "/elsewhere/p.ini", ""},
  };
  for (const Case& c : cases) {
    // Calling back() on an empty vector is undefined, hence the separate label for rows without
    // words.
    SCOPED_TRACE(c.words.empty() ? "no words" : c.words.back());
    // The environment outlives a round, so each row sets or clears the variable itself.
    if (c.variable) {
      ::setenv("TARVIK_PROFILE", c.variable->c_str(), 1);
    } else {
      ::unsetenv("TARVIK_PROFILE");
    }
    const CliRun run = RunCli(c.words);
    // A run without a command that is to open the screen has no exit status; a value here means
    // the command line ended it.
    EXPECT_FALSE(run.status.has_value()) << run.err;
    EXPECT_EQ(run.screen_profile, c.profile);
  }
}

TEST_F(ProfileOptions, UsageErrors) {
  // The two profile options clash in either order, with or without send. Which options are known
  // depends on the command: --user is refused without send, and --no-profile is refused by list.
  struct Case {
    std::vector<std::string> words;
    std::string err;
  } cases[] = {
      {{"--profile", "p.ini", "--no-profile"}, "options \"--profile\" and \"--no-profile\" exclude each other"},
      {{"send", "--no-profile", "--profile", "p.ini", "a.job"},
       "options \"--profile\" and \"--no-profile\" exclude each other"},
      {{"--profile", ""}, "option \"--profile\" needs a file name"},
      {{"--profile"}, "option \"--profile\" needs a value"},
      {{"--profile", "p.ini", "extra"}, "unexpected argument \"extra\""},
      {{"--no-profile=yes"}, "option \"--no-profile\" takes no value"},
      {{"--no-profile", "--user", "U"}, "unknown option \"--user\""},
      {{"list", "--no-profile"}, "unknown option \"--no-profile\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.err);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "tarvik: " + c.err + cli_test::kUsageHint);
  }
  // A refused command line must not create the profile folder either.
  EXPECT_FALSE(fs::exists("config"));
}

TEST_F(ProfileOptions, SendTakesTheProfileUnderItsOptions) {
  // The values differ from what a send without a profile uses, DALVEX and conference 3 in the last
  // row, so a profile that was ignored would show.
  const std::string profile =
      "[delivery]\n"
      "user_id = \"PROFILE USER\"\n"
      "home_bbs = \"RIVERSIDE\"\n"
      "qwk_name = \"RIVER\"\n"
      "conference = \"12\"\n";
  WriteFile("named.ini", profile);
  fs::create_directories("config/tarvik");
  WriteFile(default_, profile);
  struct Case {
    std::string name;
    std::vector<std::string> options;
    std::optional<std::string> variable;  // TARVIK_PROFILE
    std::string packet;
    std::string from, conference;
  } cases[] = {
      {"the default profile", {}, std::nullopt, "RIVER", "PROFILE USER", "12"},
      {"options win", {"--user", "OPTION USER", "--conf", "7"}, std::nullopt, "RIVER", "OPTION USER", "7"},
      {"--profile", {"--profile", "named.ini", "--id", "OTHER"}, std::nullopt, "OTHER", "PROFILE USER", "12"},
      {"TARVIK_PROFILE", {}, dir_.path() + "/named.ini", "RIVER", "PROFILE USER", "12"},
      {"--no-profile", {"--no-profile", "--user", "U"}, std::nullopt, "DALVEX", "U", "3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.variable) {
      ::setenv("TARVIK_PROFILE", c.variable->c_str(), 1);
    } else {
      ::unsetenv("TARVIK_PROFILE");
    }
    std::vector<std::string> words = {"send"};
    words.insert(words.end(), c.options.begin(), c.options.end());
    words.push_back("a.job");
    const CliRun run = RunCli(words);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    const packet::Record header = SentHeader(c.packet);
    // Header fields have a fixed width and are padded with spaces: "PROFILE USER" has 12
    // characters and gets 13 spaces to make 25, and "12" gets 5 to make 7. A longer value in the
    // table would make the unsigned subtraction wrap.
    EXPECT_EQ(Field(header, HeaderField::kFrom), c.from + std::string(25 - c.from.size(), ' '));
    EXPECT_EQ(Field(header, HeaderField::kConference), c.conference + std::string(7 - c.conference.size(), ' '));
    // Three rows send into RIVER, and SentHeader expects exactly one message, so each round must
    // remove its packet.
    fs::remove(c.packet + ".REP");
    fs::remove(c.packet + ".MSG");
  }
  // The default profile still names a user at this point, so the blank user error shows that
  // --no-profile really leaves it unread.
  const CliRun without = RunCli({"send", "--no-profile", "a.job"});
  EXPECT_EQ(without.status, 1);
  EXPECT_EQ(without.err, "tarvik: --user: Field can not be blank.\n");
  EXPECT_EQ(packet_test::ReadFile(default_), profile) << "send never writes the profile";
}

TEST_F(ProfileOptions, ABadProfileIsToldAndItsRefusedValuesMustComeAsOptions) {
  WriteFile("bad.ini",
            "[delivery]\n"
            "user_id = \"PROFILE USER\"\n"
            "conference = 9001\n"
            "colour = blue\n"
            "send_where = sideways\n");
  // Each problem gets its own line, in file order, under the full path even though the option
  // gives a relative name.
  const std::string told = "tarvik: " + dir_.path() +
                           "/bad.ini, line 3: conference: Value not in the range 1 to 9000\n"
                           "tarvik: " +
                           dir_.path() +
                           "/bad.ini, line 4: unknown setting \"colour\"\n"
                           "tarvik: " +
                           dir_.path() + "/bad.ini, line 5: send_where: \"sideways\" is neither direct nor home\n";

  // The refused conference does not quietly fall back to the default: the send stops until the
  // value comes as an option.
  const CliRun refused = RunCli({"send", "--profile", "bad.ini", "a.job"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, told + "tarvik: --conf: not taken from the profile (see above); give it with --conf\n");
  EXPECT_FALSE(fs::exists("DALVEX.REP"));

  // Giving --conf is enough. The unknown setting and the refused send_where are still reported but
  // do not stop the send, and the good user_id is still used.
  const CliRun replaced = RunCli({"send", "--profile", "bad.ini", "--conf", "5", "a.job"});
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.err, told);
  const packet::Record header = SentHeader();
  EXPECT_EQ(Field(header, HeaderField::kFrom), "PROFILE USER" + std::string(13, ' '));
  EXPECT_EQ(Field(header, HeaderField::kConference), "5      ");
}

// A folder can be opened as a path but is no profile. Unlike a refused value, this stops nothing
// as long as the options supply the user, so the status stays 0 with the problem on standard
// error.
TEST_F(ProfileOptions, AProfileThatCannotBeReadIsToldAndTheSendGoesOn) {
  fs::create_directory("folder.ini");
  const CliRun run = RunCli({"send", "--profile", "folder.ini", "--user", "U", "a.job"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "tarvik: " + dir_.path() + "/folder.ini: not a regular file\n");
}

}  // namespace
}  // namespace cli
