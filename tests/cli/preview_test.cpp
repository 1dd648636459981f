// tarvik preview: the message send would queue, printed and never written;
// what send and show then give of the packet is what it printed.

#include <gtest/gtest.h>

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

// The part of a preview after its first blank line: the body.
std::string BodyOf(const std::string& preview) {
  // The header block ends at the first blank line, and adding 2 steps over both newlines. The npos
  // check matters because npos + 2 wraps round to 1, which would return nearly the whole preview
  // as its body.
  const std::size_t at = preview.find("\n\n");
  return at == std::string::npos ? "<no body>" : preview.substr(at + 2);
}

TEST(Preview, PrintsWhatSendThenQueuesAndWritesNothing) {
  packet_test::ScratchDir dir;
  // UTF-8 with LF line ends, a character that needs a stand-in, and a line
  // too wide for a reader.
  const std::string wide(85, 'w');
  WriteFile("offer.job", "Caf\xC3\xA9 help wanted \xE2\x80\x9Cnow\xE2\x80\x9D.\n" + wide + "\nCall Pat.\n");
  // Both commands get these same words, so a difference between their results cannot come from the
  // options.
  const std::vector<std::string> options = {"--user", "PAT DOE", "--conf", "12", "--private", "--home", "HARBOR"};
  std::vector<std::string> preview_words = {"preview"};
  preview_words.insert(preview_words.end(), options.begin(), options.end());
  preview_words.push_back("offer.job");
  const CliRun preview = RunCli(preview_words);
  ASSERT_EQ(preview.status, 0) << preview.err;
  EXPECT_EQ(preview.err, "");
  // This has to stay before the send below, which creates the packet.
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
  // Only the part up to the blank line is spelled out here; the body is compared with what show
  // prints.
  EXPECT_TRUE(
      preview.out.starts_with("To:         QUORVEN@(555) 555-0142\n"
                              "From:       PAT DOE\n"
                              "Subject:    ##Position/Contract Avail\n"
                              "Conference: 12, private\n"
                              "Date:       06-15-24 14:05\n"
                              "Too wide:   line 4 of the body is wider than 79 columns.\n"
                              "Stand-ins:  2 characters were sent as stand-ins: "
                              "\xE2\x80\x9C as \", \xE2\x80\x9D as \".\n\n"))
      << preview.out;

  std::vector<std::string> send_words = {"send"};
  send_words.insert(send_words.end(), options.begin(), options.end());
  send_words.push_back("offer.job");
  const CliRun send = RunCli(send_words);
  ASSERT_EQ(send.status, 0) << send.err;
  const CliRun shown = RunCli({"show", "1"});
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(BodyOf(preview.out), shown.out);
  // The comparison above would also pass if both outputs were wrong in the same way, so one
  // converted line is checked literally, with its trailing space.
  EXPECT_NE(shown.out.find("Caf\xC3\xA9 help wanted \"now\". \n"), std::string::npos) << shown.out;
  const CliRun json = RunCli({"show", "1", "--json"});
  const std::optional<cli_test::JsonValue> doc = cli_test::ParseJson(json.out);
  // The lines below dereference doc, so a failed parse must end the test here.
  ASSERT_TRUE(doc.has_value()) << json.out;
  EXPECT_EQ((*doc)["from"].str(), "PAT DOE");
  EXPECT_EQ((*doc)["conference"].num(), 12);
  EXPECT_FALSE((*doc)["public"].boolean());
  EXPECT_EQ((*doc)["date"].str(), "06-15-24");
  EXPECT_EQ((*doc)["time"].str(), "14:05");
}

TEST(Preview, RefusesAsSendRefusesAndTakesOneFile) {
  packet_test::ScratchDir dir;
  // These 4 bytes are expected to count as 5 characters, which fits a line end counted as two.
  WriteFile("short.job", "Hi.\n");
  WriteFile("offer.job", "Bookkeeper needed.\n");
  // Status 1 goes with input that is refused, 2 with a command line that is wrong.
  struct Case {
    const char* name;
    std::vector<std::string> words;
    int status;
    std::string err;
  } cases[] = {
      {"no user", {"preview", "offer.job"}, 1, "tarvik: --user: Field can not be blank.\n"},
      {"too short",
       {"preview", "--user", "PAT", "short.job"},
       1,
       "tarvik: short.job: The listing has 5 characters; more than 10 are needed. Nothing was sent.\n"},
      {"no file", {"preview", "--user", "PAT"}, 2, "tarvik: preview: missing FILE; try \"tarvik --help\".\n"},
      {"two files",
       {"preview", "--user", "PAT", "offer.job", "short.job"},
       2,
       "tarvik: preview: unexpected argument \"short.job\"; try \"tarvik --help\".\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const CliRun run = RunCli(c.words);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(run.out, "");
  }
  // Checked once after the loop, this covers all the cases: neither archive nor message file may
  // appear.
  EXPECT_FALSE(fs::exists("DALVEX.REP"));
  EXPECT_FALSE(fs::exists("DALVEX.MSG"));
}

}  // namespace
}  // namespace cli
