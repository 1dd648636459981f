// The profile: what it remembers and how it is written, what of a bad one is
// taken and what is told, and where it is looked for.

#include "mailer/delivery_profile.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "mailer/delivery_fields.h"
#include "packet/phone_number.h"
#include "packet_test_support.h"
#include "support/file_mode.h"
#include "support/given_field_values.h"
#include "support/scratch_folder.h"

namespace mailer {
namespace {

namespace fs = std::filesystem;
using packet_test::ReadFile;
using packet_test::WriteFile;
using ::test::ModeOf;

// Saves and loads profiles as real files in a scratch folder, checking both the bytes on disk and
// the settings that come back. One helper fills a record with values a careless writer would lose,
// the other tells whether a load left a record at its initial bytes. A save answers with a status;
// a load fills the caller's records and returns its problems, an empty list meaning that nothing
// was wrong. Relative names such as p.ini count on the scratch folder being the current one, so
// each ScratchDir comes first. The path tests change HOME, which belongs to the whole process, and
// put it back themselves.
TDeliverySettings Remembered() {
  TDeliverySettings s;
  s.SendWhere = 1;
  s.HomeBbs = "Caf\u00E9 ; # \"Nord\"  ";  // e-acute, INI's comment marks, quotes, end spaces
  s.BbsPhone = "(555) 555-0199";
  s.UserId = " Pat Doe";
  s.QwkName = "RIVER";
  s.ConfNumber = "12";
  s.MsgFlags = 0;
  return s;
}

// Compares raw bytes, so it also catches stray characters left behind a string's length byte,
// which comparing the visible text would miss. This works because the record is packed: padding
// bytes would have no dependable value.
bool Untouched(const TDeliverySettings& s) {
  const TDeliverySettings initial;
  return std::memcmp(&s, &initial, sizeof s) == 0;
}

TEST(DeliveryProfile, SavedSettingsComeBackButNotThePublicFlag) {
  packet_test::ScratchDir dir;
  // Neither config nor tarvik exists yet, so the save has to create both levels before it can
  // write the file.
  const std::string file = dir.path() + "/config/tarvik/profile.ini";
  const TDeliverySettings saved = Remembered();
  ASSERT_TRUE(SaveProfile(file, saved).ok());

  // File and folders are open to their owner alone, including the outer folder that was made only
  // on the way to the inner one.
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(ModeOf(dir.path() + "/config/tarvik"), 0700u);
  EXPECT_EQ(ModeOf(dir.path() + "/config"), 0700u);
  // The profile is the only name in its folder, so a temporary file used while saving must be gone
  // by the time the save returns.
  EXPECT_EQ(test::NamesIn(dir.path() + "/config/tarvik"), std::vector<std::string>{"profile.ini"});
  const std::string text = ReadFile(file);
  // The outer quotes keep the two end spaces and stop the semicolon and number sign from starting
  // a comment. The inner quotes are written as they are, without escapes, so a reader has to take
  // the last quote of the line as the closing one.
  EXPECT_NE(text.find("home_bbs = \"Caf\u00E9 ; # \"Nord\"  \"\n"), std::string::npos) << text;
  // The choice is stored as a word, not as its number: 1 is written as home. The reader refuses a
  // bare 1, as the table of bad profiles shows.
  EXPECT_NE(text.find("send_where = home\n"), std::string::npos) << text;

  TDeliverySettings loaded;
  EXPECT_TRUE(LoadProfile(file, loaded).empty());
  // The unary plus makes a plain value of the packed member, because the macro takes its arguments
  // by reference and a packed member may be misaligned.
  EXPECT_EQ(+loaded.SendWhere, 1);
  EXPECT_EQ(loaded.HomeBbs, saved.HomeBbs);
  EXPECT_EQ(loaded.BbsPhone, saved.BbsPhone);
  EXPECT_EQ(loaded.UserId, saved.UserId);
  EXPECT_EQ(loaded.QwkName, saved.QwkName);
  EXPECT_EQ(loaded.ConfNumber, saved.ConfNumber);
  // The flag was 0 when saved, yet a fresh load ends with the public value. A private message is
  // thus a choice for the running program and does not carry over to the next start.
  EXPECT_EQ(+loaded.MsgFlags, +kPublicMessage);
}

TEST(DeliveryProfile, SavingReplacesTheWholeFileAndKeepsItsMode) {
  packet_test::ScratchDir dir;
  const std::string file = dir.path() + "/profile.ini";
  // The old file is 5001 bytes, far longer than the new one. Writing over its start without
  // cutting it off would leave a tail of number signs behind.
  WriteFile(file, std::string(5000, '#') + "\n");
  ::chmod(file.c_str(), 0644);
  ASSERT_TRUE(SaveProfile(file, Remembered()).ok());
  // The file was set to 0644 just before, so 0600 here is the work of the save.
  EXPECT_EQ(ModeOf(file), 0600u);
  // Five signs in a row can come only from the old content; the home BBS name in the new profile
  // holds a single one.
  EXPECT_EQ(ReadFile(file).find("#####"), std::string::npos);
}

TEST(DeliveryProfile, AProfileThatIsALinkIsReadAndStaysALink) {
  packet_test::ScratchDir dir;
  fs::create_directory("dotfiles");
  WriteFile("dotfiles/profile.ini", "[delivery]\nuser_id = Pat\n");
  // The link holds an absolute target, so it leads to the same file whether the profile is named
  // relatively, as in the load, or by its full path, as in the save.
  fs::create_symlink(dir.path() + "/dotfiles/profile.ini", "profile.ini");
  TDeliverySettings settings;
  EXPECT_TRUE(LoadProfile("profile.ini", settings).empty());
  EXPECT_EQ(settings.UserId.view(), "Pat");
  ASSERT_TRUE(SaveProfile(dir.path() + "/profile.ini", Remembered()).ok());
  // Renaming a new file onto the link's own name would replace the link with a plain file and cut
  // the tie to dotfiles. The save therefore has to follow the link first and replace what it
  // points to.
  EXPECT_TRUE(fs::is_symlink("profile.ini"));
  EXPECT_NE(ReadFile("dotfiles/profile.ini").find("user_id = \" Pat Doe\""), std::string::npos);
  // Any helper file of the save is gone from the target's folder as well, not just from the folder
  // that holds the link.
  EXPECT_EQ(test::NamesIn("dotfiles"), std::vector<std::string>{"profile.ini"});
}

TEST(DeliveryProfile, AFolderOrFileThatCannotBeWrittenIsToldAndLeavesNothing) {
  packet_test::ScratchDir dir;
  WriteFile("plain", "not a folder");
  fs::create_directory("taken");
  // The two ways to fail differ in where they stop: plain is a file where a folder is needed, so
  // creating plain/tarvik fails, while taken is a folder standing where the profile itself should
  // go.
  struct Case {
    std::string file;
    std::string text;  // the start of the message
  } cases[] = {
      {dir.path() + "/plain/tarvik/profile.ini", "Cannot create the folder " + dir.path() + "/plain/tarvik: "},
      {dir.path() + "/taken", "Cannot write " + dir.path() + "/taken: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const packet::Status s = SaveProfile(c.file, Remembered());
    EXPECT_EQ(s.kind, packet::ErrorKind::kIo);
    // Only the start is compared; what follows the colon is the system's own reason.
    EXPECT_TRUE(s.text.starts_with(c.text)) << s.text;
  }
  EXPECT_EQ(ReadFile("plain"), "not a folder");
  EXPECT_TRUE(fs::is_directory("taken"));
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(test::NamesIn(dir.path()), (std::vector<std::string>{"plain", "taken"}));
}

// A write that fails half way (a full disk) or a folder the user may not
// write: the old profile stays whole, and nothing is left beside it.
TEST(DeliveryProfile, AFailedWriteLeavesTheOldProfileWhole) {
  packet_test::ScratchDir dir;
  fs::create_directory("tarvik");
  ::chmod("tarvik", 0777);
  const std::string file = dir.path() + "/tarvik/profile.ini";
  const std::string old_text = "[delivery]\nuser_id = \"OLD USER\"\n";
  struct Case {
    std::string name;
    // Largest file the child may write, in bytes. The send_where and home_bbs lines alone take 18
    // + 32 = 50, so a limit of 40 stops the new profile part-way.
    unsigned long fsize_limit;
    // With 0555 the folder can be read and entered but not added to. The profile in it stays
    // writable at 0666, so the refusal shows that a save creates a new file beside the old one and
    // does not write into it directly.
    unsigned folder_mode;
    std::string text;  // the start of the message
  } cases[] = {
      {"full disk", 40, 0777, "Cannot write " + file + ": File too large."},
      {"folder not writable", 0, 0555, "Cannot create a file in " + dir.path() + "/tarvik: Permission denied."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::chmod("tarvik", 0777);
    // Each round starts from the old text again, and the folder is made writable first, since the
    // round before may have closed it.
    WriteFile(file, old_text);
    ::chmod(file.c_str(), 0666);
    ::chmod("tarvik", c.folder_mode);
    // The save runs in a child process so that the size limit does not stay with the test program.
    // The files are shared with the child, so the checks below see what it left on disk.
    const packet::Status s =
        packet_test::RunInChild([&] { return SaveProfile(file, Remembered()); }, c.fsize_limit, true);
    EXPECT_EQ(s.text, c.text);
    EXPECT_EQ(ReadFile(file), old_text);
    EXPECT_EQ(test::NamesIn(dir.path() + "/tarvik"), std::vector<std::string>{"profile.ini"});
  }
  ::chmod("tarvik", 0777);
}

TEST(DeliveryProfile, NoFileIsTheFirstRunAndChangesNothing) {
  packet_test::ScratchDir dir;
  TDeliverySettings settings;
  // The folder is missing as well as the file, and that too counts as a first run, not as a
  // problem. A plain file standing in the folder's place is a different matter and is told, as the
  // test of unreadable files shows.
  EXPECT_TRUE(LoadProfile(dir.path() + "/none/profile.ini", settings).empty());
  EXPECT_TRUE(Untouched(settings));
}

TEST(DeliveryProfile, HandWrittenFormsAreTaken) {
  packet_test::ScratchDir dir;
  // Covers what the writer itself does not produce: both comment marks, a blank line, an indented
  // key, a missing space around the sign, and a colon in place of the equals sign.
  WriteFile("p.ini",
            "; written by hand\n"
            "# with both kinds of comment\n"
            "\n"
            "[delivery]\n"
            "  user_id=Pat\n"
            "bbs_phone : 5555550199\n"
            "conference = +5\n");
  TDeliverySettings settings;
  EXPECT_TRUE(LoadProfile("p.ini", settings).empty());
  EXPECT_EQ(settings.UserId.view(), "Pat");
  EXPECT_EQ(settings.BbsPhone.view(), "(555) 555-0199");  // completed as typing completes it
  // The text is kept as typed, sign included; it becomes the number 5 only when a message is made.
  EXPECT_EQ(settings.ConfNumber.view(), "+5");
  // No line names the packet, so the initial value stands: a profile may hold just some of the
  // settings.
  EXPECT_EQ(settings.QwkName.view(), "DALVEX");
}

// Each bad profile: what is told, and which settings keep their initial
// values while the good lines around them are taken.
TEST(DeliveryProfile, BadPartsAreToldByLineAndKeepTheirInitialValues) {
  packet_test::ScratchDir dir;
  // One expected problem. The line counts from 1, the key stays empty when the line names no known
  // setting, and the reason is only the start of the full text.
  struct Told {
    int line;
    std::string key;
    std::string why;
  };
  // Most rows put one bad line beside a good one to show that reading goes on after a problem.
  // Limits are tried one step outside, such as 21 characters for a field of 20 or conference 9001.
  // In the unclosed section row no section ever opens, so the good-looking line below it is
  // refused too and two problems are told.
  struct Case {
    std::string name;
    std::string text;
    std::vector<Told> told;
    std::vector<std::string> taken;  // the keys whose values were taken
  } cases[] = {
      {"syntax error",
       "[delivery]\nuser_id = Pat\nthis is not a setting\nqwk_name = RIVER\n",
       {{3, "", "not a setting: \"name = value\", \"[section]\" or a comment expected"}},
       {"user_id", "qwk_name"}},
      {"unclosed section",
       "[delivery\nuser_id = Pat\n",
       {{1, "", "not a setting: \"name = value\", \"[section]\" or a comment expected"},
        {2, "user_id", "user_id: belongs in the [delivery] section"}},
       {}},
      {"unknown key",
       "[delivery]\nuser = Pat\nqwk_name = RIVER\n",
       {{2, "", "unknown setting \"user\""}},
       {"qwk_name"}},
      {"outside the section",
       "user_id = Pat\n[delivery]\nqwk_name = RIVER\n",
       {{1, "user_id", "user_id: belongs in the [delivery] section"}},
       {"qwk_name"}},
      {"too long",
       "[delivery]\nhome_bbs = \"" + std::string(21, 'H') + "\"\nuser_id = Pat\n",
       {{2, "home_bbs", "home_bbs: at most 20 characters"}},
       {"user_id"}},
      {"telephone not matching its picture",
       "[delivery]\nbbs_phone = (555) 55\n",
       {{2, "bbs_phone", "bbs_phone: Input does not conform to picture: (###) ###-####"}},
       {}},
      {"conference outside 1 to 9000",
       "[delivery]\nconference = 9001\nuser_id = Pat\n",
       {{2, "conference", "conference: Value not in the range 1 to 9000"}},
       {"user_id"}},
      {"conference not a number",
       "[delivery]\nconference = three\n",
       {{2, "conference", "conference: Value not in the range 1 to 9000"}},
       {}},
      {"QWK name the packet layer refuses", "[delivery]\nqwk_name = ../X\n", {{2, "qwk_name", "qwk_name: "}}, {}},
      {"blank user ID", "[delivery]\nuser_id = \"   \"\n", {{2, "user_id", "user_id: Field can not be blank."}}, {}},
      {"text code page 437 cannot hold",
       "[delivery]\nhome_bbs = \u4E2D\u6587\n",
       {{2, "home_bbs", "home_bbs: \"\u4E2D\" has no code page 437 form."}},
       {}},
      {"send-where neither choice",
       "[delivery]\nsend_where = 1\nuser_id = Pat\n",
       {{2, "send_where", "send_where: \"1\" is neither direct nor home"}},
       {"user_id"}},
      {"line too long for the reader, the next line still counted",
       "[delivery]\nuser_id = \"" + std::string(300, 'U') + "\"\nqwk_name = RIVER\n",
       {{2, "user_id", "user_id: at most 25 characters"}},
       {"qwk_name"}},
  };
  const TDeliverySettings initial;
  // Holds the only values the good lines of the table use, so a taken field can be compared with a
  // field of the same type.
  TDeliverySettings expected_taken;
  expected_taken.UserId = "Pat";
  expected_taken.QwkName = "RIVER";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.ini", c.text);
    // A new record each round, so that nothing taken from the row before can pass for a value of
    // this one.
    TDeliverySettings settings;
    const std::vector<ProfileProblem> problems = LoadProfile("bad.ini", settings);
    // Has to stop the test on a mismatch, because the loop below uses one index for both lists.
    ASSERT_EQ(problems.size(), c.told.size());
    for (std::size_t i = 0; i < problems.size(); ++i) {
      EXPECT_EQ(problems[i].line, c.told[i].line);
      EXPECT_EQ(problems[i].key, c.told[i].key);
      // Comparing the start only lets the QWK name row leave the wording after the key to the
      // packet layer.
      EXPECT_TRUE(problems[i].why.starts_with(c.told[i].why)) << problems[i].why;
    }
    const auto taken = [&c](std::string_view key) {
      return std::find(c.taken.begin(), c.taken.end(), key) != c.taken.end();
    };
    EXPECT_EQ(settings.UserId, taken("user_id") ? expected_taken.UserId : initial.UserId);
    EXPECT_EQ(settings.QwkName, taken("qwk_name") ? expected_taken.QwkName : initial.QwkName);
    // In no row is a home BBS, telephone, conference or send-where value good, so these four are
    // checked against the initial ones without asking the table.
    EXPECT_EQ(settings.HomeBbs, initial.HomeBbs);
    EXPECT_EQ(settings.BbsPhone, initial.BbsPhone);
    EXPECT_EQ(settings.ConfNumber, initial.ConfNumber);
    EXPECT_EQ(+settings.SendWhere, 0);
    EXPECT_EQ(ReadFile("bad.ini"), c.text) << "a bad profile is never written over";
  }
}

// A field takes as many characters as it is tabled for, whatever bytes of
// UTF-8 they take, when it is read and when it is written back.
TEST(DeliveryProfile, EachFieldTakesItsCapacityInCharacters) {
  packet_test::ScratchDir dir;
  for (const mailer_test::GivenFieldValue& given : mailer_test::GivenFieldValues()) {
    SCOPED_TRACE(given.what);
    // The result is used without a check, so each key in the shared table has to be the name of a
    // text field.
    const TextField& field = *TextFieldNamed(given.key);
    // Quoted, so that spaces at either end belong to the value.
    WriteFile("p.ini", "[delivery]\n" + std::string(given.key) + " = \"" + given.value + "\"\n");
    TDeliverySettings settings;
    const std::vector<ProfileProblem> problems = LoadProfile("p.ini", settings);
    if (given.problem.empty()) {
      // The message after the arrows is evaluated only when the check fails, that is when the list
      // has a first element.
      EXPECT_TRUE(problems.empty()) << problems.front().why;
      EXPECT_EQ(field.get(settings), given.value);
      // Written back, the value is read again whole.
      ASSERT_TRUE(SaveProfile("saved.ini", settings).ok());
      // A second, fresh record makes sure the value comes out of the saved file and not from the
      // first load.
      TDeliverySettings again;
      EXPECT_TRUE(LoadProfile("saved.ini", again).empty());
      EXPECT_EQ(field.get(again), given.value);
    } else {
      ASSERT_EQ(problems.size(), 1u);
      // Compared whole here, unlike in the table above: the reader puts the key and a colon before
      // the field's own message.
      EXPECT_EQ(problems[0].why, std::string(given.key) + ": " + given.problem);
      EXPECT_TRUE(Untouched(settings));
    }
  }
}

TEST(DeliveryProfile, SpellingSettingsComeBackAndTheirDefaultsAddNoSection) {
  packet_test::ScratchDir dir;
  const std::string file = dir.path() + "/profile.ini";
  // Without a third argument the spelling settings are the defaults, and the file stays as short
  // as if they did not exist.
  ASSERT_TRUE(SaveProfile(file, Remembered()).ok());
  EXPECT_EQ(ReadFile(file).find("[spelling]"), std::string::npos) << "defaults add no section";
  ASSERT_TRUE(SaveProfile(file, Remembered(), SpellingSettings{"de_DE", true}).ok());
  EXPECT_NE(ReadFile(file).find("[spelling]\nspelling = de_DE\ncheck_spelling_before_send = yes\n"), std::string::npos);
  TDeliverySettings settings;
  SpellingSettings spelling;
  // The spelling record is handed over by pointer and may be left out, as the loads that want only
  // delivery settings do.
  EXPECT_TRUE(LoadProfile(file, settings, &spelling).empty());
  EXPECT_EQ(spelling, (SpellingSettings{"de_DE", true}));
}

TEST(DeliveryProfile, EditorSettingsComeBackAndTheirDefaultsAddNoSection) {
  packet_test::ScratchDir dir;
  const std::string file = dir.path() + "/profile.ini";
  ASSERT_TRUE(SaveProfile(file, Remembered()).ok());
  EXPECT_EQ(ReadFile(file).find("[editor]"), std::string::npos) << "defaults add no section";
  // The three values are written as a number, no and yes, so both spellings of a switch are seen
  // in the file.
  const EditorSettings mine{.right_margin = 64, .wrap_as_you_type = false, .wrapped_display = true};
  ASSERT_TRUE(SaveProfile(file, Remembered(), SpellingSettings{"de_DE", true}, mine).ok());
  EXPECT_NE(ReadFile(file).find("[editor]\nright_margin = 64\nwrap_as_you_type = no\nwrapped_display = yes\n"),
            std::string::npos)
      << ReadFile(file);
  TDeliverySettings settings;
  SpellingSettings spelling;
  EditorSettings editor;
  EXPECT_TRUE(LoadProfile(file, settings, &spelling, &editor).empty());
  EXPECT_EQ(editor, mine);
  EXPECT_EQ(spelling, (SpellingSettings{"de_DE", true}));
  // The bounds themselves are taken.
  WriteFile("edge.ini", "[editor]\nright_margin = 20\n");
  EditorSettings edge;
  // A null pointer passes over the spelling settings while still asking for the editor's. The file
  // has no [delivery] section at all, which is no problem either.
  EXPECT_TRUE(LoadProfile("edge.ini", settings, nullptr, &edge).empty());
  EXPECT_EQ(edge.right_margin, 20);
  WriteFile("edge.ini", "[editor]\nright_margin = 250\n");
  // Loads into the same record that holds 20 from before, so 250 has to be taken from the file.
  EXPECT_TRUE(LoadProfile("edge.ini", settings, nullptr, &edge).empty());
  EXPECT_EQ(edge.right_margin, 250);
}

// A refused spelling or editor setting is told with its line and leaves
// every setting of both sections as it was.
TEST(DeliveryProfile, BadSpellingAndEditorSettingsAreToldAndTakeNothing) {
  packet_test::ScratchDir dir;
  struct Case {
    const char* name;
    std::string text;
    std::string why;
  };
  // The margins 19 and 251 lie one step outside the bounds taken in the test above. 7x shows that
  // digits followed by anything else are refused as a whole, not read as 7. The rows with a wrong
  // section hold values that are good in themselves.
  const std::vector<Case> cases = {
      {"a path for a language", "[spelling]\nspelling = ../../etc/x\n",
       "spelling: \"../../etc/x\" is no language name (such as en_US or de_DE)"},
      {"spelling neither yes nor no", "[spelling]\ncheck_spelling_before_send = maybe\n",
       "check_spelling_before_send: \"maybe\" is neither yes nor no"},
      {"spelling in the wrong section", "[delivery]\nspelling = en_US\n",
       "spelling: belongs in the [spelling] section"},
      {"a margin too small", "[editor]\nright_margin = 19\n", "right_margin: \"19\" is no number from 20 to 250"},
      {"a margin too large", "[editor]\nright_margin = 251\n", "right_margin: \"251\" is no number from 20 to 250"},
      {"a margin not a number", "[editor]\nright_margin = 7x\n", "right_margin: \"7x\" is no number from 20 to 250"},
      {"editor neither yes nor no", "[editor]\nwrapped_display = on\n",
       "wrapped_display: \"on\" is neither yes nor no"},
      {"editor in the wrong section", "[delivery]\nwrap_as_you_type = no\n",
       "wrap_as_you_type: belongs in the [editor] section"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("bad.ini", c.text);
    TDeliverySettings settings;
    SpellingSettings spelling;
    EditorSettings editor;
    const std::vector<ProfileProblem> problems = LoadProfile("bad.ini", settings, &spelling, &editor);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 2);
    EXPECT_EQ(problems[0].why, c.why);
    EXPECT_EQ(spelling, SpellingSettings{});
    EXPECT_EQ(editor, EditorSettings{});
    EXPECT_TRUE(Untouched(settings));
  }
}

TEST(DeliveryProfile, AFileThatCannotBeReadIsOneProblemAndChangesNothing) {
  packet_test::ScratchDir dir;
  fs::create_directory("folder.ini");
  // Opening a pipe for reading waits until someone opens it for writing, and here nobody does. The
  // kind of file has to be known before a read that could block.
  ASSERT_EQ(::mkfifo("fifo.ini", 0600), 0);
  // One byte over the limit: 64 * 1024 + 1 = 65537. The content would pass as a single comment
  // line, so only the size can be the reason.
  WriteFile("huge.ini", std::string(64 * 1024 + 1, '#'));
  WriteFile("plain", "");
  struct Case {
    std::string file;
    std::string why;
  } cases[] = {
      {"folder.ini", "not a regular file"},
      {"fifo.ini", "not a regular file"},  // would hang a read
      {"huge.ini", "larger than 64 KiB, so not a profile"},
      {"plain/profile.ini", std::strerror(ENOTDIR)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    TDeliverySettings settings;
    const std::vector<ProfileProblem> problems = LoadProfile(c.file, settings);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].line, 0);
    EXPECT_EQ(problems[0].why, c.why);
    EXPECT_TRUE(Untouched(settings));
  }
}

TEST(DeliveryProfile, ProblemsNameFileAndLine) {
  EXPECT_EQ(DescribeProfileProblem("/p.ini", {3, "conference", "conference: bad"}), "/p.ini, line 3: conference: bad");
  EXPECT_EQ(DescribeProfileProblem("/p.ini", {0, {}, "not a regular file"}), "/p.ini: not a regular file");
  EXPECT_EQ(DescribeProfileProblem({}, {3, {}, "why"}), "line 3: why");
}

TEST(DefaultProfilePath, FollowsXdgConfigHomeElseTheHomeFolder) {
  packet_test::ScratchDir dir;  // puts XDG_CONFIG_HOME back afterwards
  const char* home = std::getenv("HOME");
  // Copied because the pointer from getenv may no longer hold the old text after setenv. The
  // pointer's being null is still used at the end to tell an unset HOME from an empty one.
  const std::string saved_home = home != nullptr ? home : "";
  ::setenv("HOME", "/home/pat", 1);
  struct Case {
    const char* xdg;  // nullptr: unset
    std::string file;
  } cases[] = {
      {"/cfg", "/cfg/tarvik/profile.ini"},
      {nullptr, "/home/pat/.config/tarvik/profile.ini"},
      {"", "/home/pat/.config/tarvik/profile.ini"},
      {"relative/cfg", "/home/pat/.config/tarvik/profile.ini"},  // only an absolute path counts
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.xdg == nullptr ? "unset" : c.xdg);
    if (c.xdg == nullptr) {
      ::unsetenv("XDG_CONFIG_HOME");
    } else {
      ::setenv("XDG_CONFIG_HOME", c.xdg, 1);
    }
    // An empty or relative XDG_CONFIG_HOME counts as unset, so three of the four rows end in
    // .config under HOME.
    EXPECT_EQ(DefaultProfilePath(), c.file);
  }
  if (home != nullptr) {
    ::setenv("HOME", saved_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(DefaultProfilePath, ARelativeHomeIsIgnoredForTheUsersOwnHome) {
  packet_test::ScratchDir dir;  // puts XDG_CONFIG_HOME back afterwards
  const char* home = std::getenv("HOME");
  const std::string saved_home = home != nullptr ? home : "";
  ::unsetenv("XDG_CONFIG_HOME");
  const passwd* user = ::getpwuid(::getuid());
  // Leaving the test here is harmless to HOME, which is changed only further down.
  ASSERT_NE(user, nullptr);
  // Copied into a string at once: the entry lies in storage that a later getpwuid, perhaps in the
  // code under test, may overwrite.
  const std::string own = std::string(user->pw_dir) + "/.config/tarvik/profile.ini";
  // The empty string is treated like a relative path, so all three lead to the folder of the
  // user's account entry.
  for (const char* relative : {"pat", "./home", ""}) {
    SCOPED_TRACE(relative);
    ::setenv("HOME", relative, 1);
    EXPECT_EQ(DefaultProfilePath(), own);
  }
  if (home != nullptr) {
    ::setenv("HOME", saved_home.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(DeliveryProfile, ControlBytesOfTheFileAreToldEscaped) {
  packet_test::ScratchDir dir;
  // The key holds an escape sequence that would turn a terminal red, and a bell.
  packet_test::WriteFile("p.ini", "[delivery]\ncol\x1B[31mour\a = blue\n");
  TDeliverySettings settings{};
  const std::vector<ProfileProblem> problems = LoadProfile("p.ini", settings);
  ASSERT_EQ(problems.size(), 1u);
  // Control bytes in the file name and in the key both come out as a backslash, x and two
  // hexadecimal digits: the bell, byte 7, as \x07. The printable [31m is left as it is.
  EXPECT_EQ(DescribeProfileProblem("a\x1B.ini", problems[0]),
            "a\\x1B.ini, line 2: unknown setting \"col\\x1B[31mour\\x07\"");
}

}  // namespace
}  // namespace mailer
