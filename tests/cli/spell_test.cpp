// tarvik spell and send --check-spelling: the words the dictionary lacks,
// where they stand, and what a send does with them.

#include "app/cli/spell_command.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli_test_support.h"
#include "packet_test_support.h"

namespace cli {
namespace {

namespace fs = std::filesystem;
using cli_test::CliRun;
using cli_test::RunCli;
using packet_test::WriteFile;

// Checks run in en_US unless a case says otherwise, whatever LANG the tests
// were started with.
class SpellTest : public ::testing::Test {
 protected:
  SpellTest() {
    const char* lang = std::getenv("LANG");
    // The value is copied before LANG is changed, because the pointer from getenv may not survive
    // setenv. An empty lang_ records that LANG was not set at all.
    if (lang != nullptr) lang_ = lang;
    ::setenv("LANG", "C.UTF-8", 1);
    WriteFile("clean.job", "Line cook wanted.\r\nGood pay, HACCP training.\r\n");
    // The misspelt domain in the mail address is there to be passed over: no test expects it to be
    // reported.
    WriteFile("typos.job",
              "Line cook wanted in Brisbaine.\r\n"
              "You will recieve training.\r\n"
              "Größe: we recieve mail at jobs@exmaple.com\r\n");
  }
  // LANG belongs to the whole process, so it is put back for later tests. If it was unset before,
  // it is removed again, as an empty value would not be the same state.
  ~SpellTest() override {
    if (lang_) {
      ::setenv("LANG", lang_->c_str(), 1);
    } else {
      ::unsetenv("LANG");
    }
  }

  packet_test::ScratchDir dir_;
  std::optional<std::string> lang_;
};

TEST_F(SpellTest, PrintsEachUnknownWordWhereItStandsWithSuggestions) {
  // clean.job adds no line to the output. recieve is listed at both places where it stands, not
  // once per word.
  const CliRun run = RunCli({"spell", "clean.job", "typos.job"});
  EXPECT_EQ(run.status, kSomeUnknown);
  EXPECT_EQ(run.err, "");
  // Columns count characters: "Größe: we " is 10 of them and 12 bytes.
  EXPECT_EQ(run.out,
            "typos.job:1:21: Brisbaine (suggestions: Brisbane, Braininess)\n"
            "typos.job:2:10: recieve (suggestions: receive, relieve, reverie)\n"
            "typos.job:3:1: Größe (suggestions: Gree)\n"
            "typos.job:3:11: recieve (suggestions: receive, relieve, reverie)\n");
  EXPECT_EQ(RunCli({"spell", "clean.job"}).status, kAllKnown);
}

TEST_F(SpellTest, PrintsTheSameAsJson) {
  const CliRun run = RunCli({"spell", "--json", "clean.job", "typos.job"});
  EXPECT_EQ(run.status, kSomeUnknown);
  const std::optional<cli_test::JsonValue> doc = cli_test::ParseJson(run.out);
  ASSERT_TRUE(doc) << run.out;
  EXPECT_EQ((*doc)["language"].str(), "en_US");
  const cli_test::JsonValue& unknown = (*doc)["unknown"];
  // This must stop the test on failure, since the checks below index into the array. The entries
  // come in the order of the plain output, so index 2 is the word at 3:1.
  ASSERT_EQ(unknown.size(), 4u);
  EXPECT_EQ(unknown[2]["file"].str(), "typos.job");
  EXPECT_EQ(unknown[2]["line"].num(), 3);
  EXPECT_EQ(unknown[2]["column"].num(), 1);
  EXPECT_EQ(unknown[2]["word"].str(), "Größe");
  EXPECT_EQ(unknown[1]["suggestions"][0].str(), "receive");
  const std::optional<cli_test::JsonValue> none = cli_test::ParseJson(RunCli({"spell", "--json", "clean.job"}).out);
  ASSERT_TRUE(none);
  // With nothing unknown the array is still there but empty, so a reader needs no special case.
  EXPECT_EQ((*none)["unknown"].size(), 0u);
}

TEST_F(SpellTest, ReadsCodePage437AndTakesThePersonalWords) {
  // "Größe" in code page 437 (ö 0x94, ß 0xE1), which is no UTF-8.
  WriteFile("old.job",
            "Gr\x94\xE1"
            "e Brisbaine\r\n");
  // The personal words are read from this file under the scratch directory. Without it, Brisbaine
  // would be reported at 1:7.
  fs::create_directories(dir_.path() + "/data/tarvik");
  WriteFile(dir_.path() + "/data/tarvik/words", "Brisbaine\n");
  // The word is printed in UTF-8 although the file is in code page 437, and the column counts its
  // characters.
  const CliRun run = RunCli({"spell", "old.job"});
  EXPECT_EQ(run.out, "old.job:1:1: Größe (suggestions: Gree)\n");
}

TEST_F(SpellTest, TroubleIsStatusTwo) {
  struct Case {
    const char* name;
    std::vector<std::string> words;
    std::string err;
  };
  WriteFile("german.ini", "[spelling]\nspelling = xx_XX\n");
  // Wrong usage, an unreadable file and a missing dictionary share one status, so a script can
  // tell "could not check" from "found unknown words".
  const std::vector<Case> cases = {
      {"no file", {"spell"}, "tarvik: spell: missing FILE; try \"tarvik --help\".\n"},
      {"unknown option", {"spell", "--fix", "clean.job"}, "tarvik: unknown option \"--fix\"; try \"tarvik --help\".\n"},
      {"a file that is not there",
       {"spell", "clean.job", "gone.job"},
       "tarvik: Cannot read gone.job: No such file or directory.\n"},
      {"the profile's language has no dictionary",
       {"spell", "--profile", "german.ini", "clean.job"},
       "tarvik: No xx_XX dictionary is installed. Install the Debian package hunspell-xx.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, kCouldNotCheck);
    EXPECT_EQ(run.err, c.err);
  }
  ::setenv("LANG", "xx_YY.UTF-8", 1);
  // Without a profile the language comes from LANG, with the part after the dot dropped.
  EXPECT_NE(RunCli({"spell", "clean.job"}).err.find("No xx_YY dictionary"), std::string::npos) << "LANG's language";
}

TEST_F(SpellTest, SendWithTheCheckRefusesUnknownWordsAndSendsOtherwise) {
  // The current directory is now this folder and not the fixture's, so the listings have to be
  // written again.
  packet_test::ScratchDir scratch;  // an empty folder: no packet yet
  WriteFile("clean.job", "Line cook wanted.\r\nGood pay, HACCP training.\r\n");
  WriteFile("typos.job", "Line cook wanted in Brisbaine.\r\n");
  // One unknown word in typos.job holds back clean.job as well; sent alone below, clean.job goes
  // through.
  const CliRun refused = RunCli({"send", "--check-spelling", "--user", "Pat", "clean.job", "typos.job"});
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err,
            "tarvik: typos.job:1:21: Brisbaine (suggestions: Brisbane, Braininess)\n"
            "tarvik: 1 word is not in the dictionary. Nothing was sent.\n");
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
  const CliRun sent = RunCli({"send", "--check-spelling", "--user", "Pat", "clean.job"});
  EXPECT_EQ(sent.status, 0) << sent.err;
  EXPECT_TRUE(fs::exists("DALVEX.REP"));
  const CliRun unchecked = RunCli({"send", "--user", "Pat", "typos.job"});
  EXPECT_EQ(unchecked.status, 0) << "without the option nothing is checked: " << unchecked.err;
}

}  // namespace
}  // namespace cli
