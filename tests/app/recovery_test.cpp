// Recovery copies of changed listings: the file's form and who wrote it, the
// state folder, the copy written two seconds after the last change and gone
// after a save or a close, the failure told once, and the offer at the next
// start (Yes opens each as a changed listing under its name, No keeps the
// copies, Discard removes them; a running program's copies are never
// offered).

#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "listing/listing_editor.h"
#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "listing/recovery_copy.h"
#include "listing/recovery_file.h"
#include "listing/recovery_offer.h"
#include "support/file_mode.h"
#include "support/scratch_folder.h"
#include "tv/editor/edit_window.h"

namespace app::test {
namespace {

namespace fs = std::filesystem;
using namespace tv;
using listing::RecoveryRecord;
using listing::RecoveryWriter;
using ::test::ModeOf;
using ::test::NamesIn;

// A writer that is not running: this process's id with another start time.
RecoveryWriter DeadWriter() {
  // The id belongs to a live process, so the start time, one off the real one, is the only thing
  // that tells this writer from the running test. Records made with it count as left behind
  // without a second process being needed.
  RecoveryWriter w = RecoveryWriter::ThisProcess();
  w.startTime += 1;
  return w;
}

TEST(RecoveryFile, ARecordComesBackWholeAndEveryCutOrDamageIsRefused) {
  // Name and text each hold a line break followed by words shaped like the file's own "name 3"
  // line, so a decoder that searched for such lines would split the record in the wrong place. The
  // length 23 is given because the text holds a zero byte: built from the bare literal, the string
  // would end after 17 bytes.
  const RecoveryRecord record{RecoveryWriter::ThisProcess(), "/home/pat/odd\nname 5.job",
                              std::string("Line one\r\ntext 3\n\0bytes", 23)};
  const std::string bytes = listing::EncodeRecovery(record);
  const std::optional<RecoveryRecord> back = listing::DecodeRecovery(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->name, record.name);
  EXPECT_EQ(back->text, record.text);
  EXPECT_EQ(back->writer.pid, record.writer.pid);
  EXPECT_EQ(back->writer.startTime, record.writer.startTime);
  EXPECT_EQ(back->writer.bootId, record.writer.bootId);
  // Tries each proper prefix, from the empty string to one byte short. The full length is left out
  // because that is the valid record.
  for (std::size_t cut = 0; cut < bytes.size(); ++cut) {
    EXPECT_FALSE(listing::DecodeRecovery(bytes.substr(0, cut))) << "cut at " << cut;
  }
  EXPECT_FALSE(listing::DecodeRecovery(bytes + "x"));
  std::string other_magic = bytes;
  // The length stays as it was, so no length check can catch this; the opening bytes themselves
  // have to be compared.
  other_magic[0] = 't';
  EXPECT_FALSE(listing::DecodeRecovery(other_magic));
}

TEST(RecoveryFile, OnlyTheWriterItselfCountsAsRunning) {
  EXPECT_TRUE(RecoveryWriter::ThisProcess().Running());
  EXPECT_NE(RecoveryWriter::ThisProcess().startTime, 0u) << "no start time from /proc";
  EXPECT_FALSE(DeadWriter().Running()) << "another process that had this id";
  RecoveryWriter other_boot = RecoveryWriter::ThisProcess();
  other_boot.bootId = "00000000-0000-0000-0000-000000000000";
  EXPECT_FALSE(other_boot.Running()) << "the same id in an earlier boot";
  // The child leaves by _exit, so it runs none of the parent's exit handlers and flushes no copied
  // output buffers. A failed fork gives -1, which the assertion below stops before it could be
  // used as an id.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ASSERT_GT(child, 0);
  // The record carries the current boot id, so a different boot cannot be the reason for the
  // answer. The child must also be waited for before the check: until then it remains as a zombie
  // and its id still exists.
  RecoveryWriter ended{child, 0, RecoveryWriter::ThisProcess().bootId};
  ::waitpid(child, nullptr, 0);
  EXPECT_FALSE(ended.Running()) << "a process that ended";
}

TEST(RecoveryFile, TheFolderFollowsFullPathsOnly) {
  packet_test::ScratchDir scratch;
  const char* saved_home = std::getenv("HOME");
  // Copied into a string because the setenv and unsetenv calls below may invalidate the pointer
  // from getenv. Afterwards saved_home only serves to tell an unset HOME from an empty one when it
  // is put back.
  const std::string home = saved_home != nullptr ? saved_home : "";
  struct Case {
    const char* state;  // nullptr: unset
    const char* home;
    std::string folder;
  } cases[] = {
      {"/var/state", "/home/pat", "/var/state/tarvik"},
      {nullptr, "/home/pat", "/home/pat/.local/state/tarvik"},
      {"relative/state", "/home/pat", "/home/pat/.local/state/tarvik"},
      {"", "/home/pat", "/home/pat/.local/state/tarvik"},
      // Without a full HOME, the home folder of the user's entry.
      {nullptr, "relative", std::string(::getpwuid(::getuid())->pw_dir) + "/.local/state/tarvik"},
      {nullptr, nullptr, std::string(::getpwuid(::getuid())->pw_dir) + "/.local/state/tarvik"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.state != nullptr ? c.state : "(unset)") + ", " +
                 (c.home != nullptr ? c.home : "(unset)"));
    c.state != nullptr ? ::setenv("XDG_STATE_HOME", c.state, 1) : ::unsetenv("XDG_STATE_HOME");
    c.home != nullptr ? ::setenv("HOME", c.home, 1) : ::unsetenv("HOME");
    // The variables change between the cases within one process, so the folder has to be worked
    // out anew at each call; a remembered one would fail at the second case.
    EXPECT_EQ(listing::RecoveryFolder(), c.folder);
  }
  saved_home != nullptr ? ::setenv("HOME", home.c_str(), 1) : ::unsetenv("HOME");
}

TEST(RecoveryFile, WrittenPrivatelyAndOnlyTheDeadWritersFilesAreLeft) {
  packet_test::ScratchDir scratch;
  const std::string folder = scratch.path() + "/state/deeper/tarvik";
  // Both paths are taken before either file, or even the folder, exists, so their being different
  // cannot depend on finding a name already in use.
  const std::string dead = listing::NewRecoveryPath(folder);
  const std::string alive = listing::NewRecoveryPath(folder);
  EXPECT_NE(dead, alive);
  ASSERT_TRUE(listing::WriteRecoveryFile(dead, {DeadWriter(), "/a.job", "Left."}).ok());
  ASSERT_TRUE(listing::WriteRecoveryFile(alive, {RecoveryWriter::ThisProcess(), "/b.job", "Mine."}).ok());
  EXPECT_EQ(ModeOf(dead), 0600u);
  EXPECT_EQ(ModeOf(folder), 0700u);
  // The folders on the way are created by the write as well, and they get the same private mode as
  // the last one.
  EXPECT_EQ(ModeOf(scratch.path() + "/state/deeper"), 0700u);
  // Neither a hidden temporary, nor another file, nor a damaged copy counts.
  packet_test::WriteFile(folder + "/.listing-1-0-1.rec.AbCdEf", listing::EncodeRecovery({DeadWriter(), "", "t"}));
  // This file and the hidden one above hold a complete record of a dead writer, so only their
  // names can rule them out. The next one is the reverse: a fitting name, but contents that stop
  // after the name's length.
  packet_test::WriteFile(folder + "/notes.txt", listing::EncodeRecovery({DeadWriter(), "", "t"}));
  packet_test::WriteFile(folder + "/listing-1-0-2.rec", "Tarvik recovery 1\nwriter 1 2 x\nname 3\n");
  EXPECT_EQ(listing::LeftRecoveryFiles(folder), std::vector<std::string>{dead});
  const std::optional<RecoveryRecord> read = listing::ReadRecoveryFile(dead);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "Left.");
}

class RecoveryTest : public ListingAppTest {
 protected:
  std::string folder() const { return dir + "state/tarvik"; }
  // The listing a.job ("Old text.") open in front.
  listing::TListingEditor* openListing() {
    writeFile("a.job", "Old text.");
    start();
    run();
    // A failed ASSERT inside a helper returns from that helper only, so without this check the
    // function would go on with a program that did not start. Callers must test the result for
    // null.
    if (::testing::Test::HasFatalFailure()) return nullptr;
    listing::TListingWindow* w = listing::OpenListingWindow(dir + "a.job", true);
    return w != nullptr ? static_cast<listing::TListingEditor*>(w->editor) : nullptr;
  }
  // The one copy in the folder, or nothing.
  std::optional<RecoveryRecord> onlyCopy() const {
    // No file, several files and an unreadable file all give nothing, so a caller asserting the
    // result checks at once that exactly one copy exists and that it decodes.
    const std::vector<std::string> names = NamesIn(folder());
    if (names.size() != 1) return std::nullopt;
    return listing::ReadRecoveryFile(folder() + "/" + names[0]);
  }
  void leave(const std::string& name, const std::string& text) const {
    ASSERT_TRUE(listing::WriteRecoveryFile(listing::NewRecoveryPath(folder()), {DeadWriter(), name, text}).ok());
  }
};

TEST_F(RecoveryTest, ACopyTwoSecondsAfterTheLastChangeAndGoneAfterTheSave) {
  listing::TListingEditor* editor = openListing();
  ASSERT_NE(editor, nullptr);
  // Time is passed in, so the test steps through the delay without sleeping. The value returned is
  // the moment the next copy is due, or nothing when none is waiting.
  const listing::RecoveryMillis t = 1'000'000;
  EXPECT_EQ(listing::KeepRecoveryCopies(t), std::nullopt) << "nothing changed";
  screen->typeText("New ");
  run();
  // The delay counts from the call that first sees the change. Seen at t, the copy is due at t +
  // 2000; the second change, seen at t + 1500, moves that to t + 3500, and the call at t + 3499
  // still writes nothing.
  EXPECT_EQ(listing::KeepRecoveryCopies(t), t + 2000);
  screen->typeText("words ");
  run();
  EXPECT_EQ(listing::KeepRecoveryCopies(t + 1500), t + 3500) << "the delay starts again at each change";
  EXPECT_EQ(listing::KeepRecoveryCopies(t + 3499), t + 3500);
  EXPECT_TRUE(NamesIn(folder()).empty());
  EXPECT_EQ(listing::KeepRecoveryCopies(t + 3500), std::nullopt);
  std::optional<RecoveryRecord> copy = onlyCopy();
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->name, dir + "a.job");
  EXPECT_EQ(copy->text, "New words Old text.");
  EXPECT_EQ(copy->writer.pid, ::getpid());
  const std::string path = folder() + "/" + NamesIn(folder())[0];
  const auto written = fs::last_write_time(path);
  // The listing is still unsaved here, but its text is the same as in the copy. Being changed is
  // therefore not enough for another write; the text must have changed since the last one.
  EXPECT_EQ(listing::KeepRecoveryCopies(t + 9000), std::nullopt);
  EXPECT_EQ(fs::last_write_time(path), written) << "nothing changed, nothing written";

  keys({kbF2});
  run();
  EXPECT_EQ(packet_test::ReadFile(dir + "a.job"), "New words Old text.");
  EXPECT_EQ(listing::KeepRecoveryCopies(t + 9001), std::nullopt);
  EXPECT_TRUE(NamesIn(folder()).empty()) << "saved: the copy goes";
}

TEST_F(RecoveryTest, TheCopyGoesWithTheWindowUnlessTheTextIsStillChanged) {
  listing::TListingEditor* editor = openListing();
  ASSERT_NE(editor, nullptr);
  screen->typeText("Dropped ");
  run();
  // Writes without waiting for the two seconds, so no clock value is needed.
  listing::WriteRecoveryCopiesNow();
  ASSERT_TRUE(onlyCopy());
  EXPECT_EQ(onlyCopy()->text, "Dropped Old text.");
  // Closed with No to the save: the changes and their copy go.
  keys({kbAltF3, 'n'});
  run();
  EXPECT_TRUE(NamesIn(folder()).empty());

  // A program that goes down without asking (an exception on its way out)
  // leaves the copy of a changed listing.
  editor = static_cast<listing::TListingEditor*>(listing::OpenListingWindow(dir + "a.job", true)->editor);
  screen->typeText("Kept ");
  run();
  listing::WriteRecoveryCopiesNow();
  app.reset();
  ASSERT_TRUE(onlyCopy());
  // "Dropped " is absent because the No above left the file on disk as it was, and the listing was
  // opened again from there.
  EXPECT_EQ(onlyCopy()->text, "Kept Old text.");
}

TEST_F(RecoveryTest, AFailedCopyIsToldOnceUntilOneSucceeds) {
  // A plain file named state makes it impossible to create state/tarvik below it, which gives the
  // "Not a directory" in the message.
  packet_test::WriteFile(dir + "state", "a file where the folder would be");
  listing::TListingEditor* editor = openListing();
  ASSERT_NE(editor, nullptr);
  captureBoxes();
  const listing::RecoveryMillis t = 1'000'000;
  for (int i = 0; i < 3; ++i) {
    screen->typeText("x");
    run();
    // Each round needs two calls: the first sees the change and starts the delay, the second comes
    // when the copy is due and tries to write it. For i = 1 these are at 1,010,000 and 1,012,000.
    // Three attempts fail, yet only one box may appear.
    listing::KeepRecoveryCopies(t + 10'000 * i);
    listing::KeepRecoveryCopies(t + 10'000 * i + 2000);
  }
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], "No recovery copy of a.job could be written: Not a directory. Save it to keep what was typed.");
  fs::remove(dir + "state");
  screen->typeText("y");
  run();
  listing::KeepRecoveryCopies(t + 100'000);
  listing::KeepRecoveryCopies(t + 102'000);
  ASSERT_TRUE(onlyCopy());
  // The letters typed during the failed attempts are here too, since a copy holds the whole text
  // and not just the latest change.
  EXPECT_EQ(onlyCopy()->text, "xxxyOld text.");
  fs::remove_all(dir + "state");
  packet_test::WriteFile(dir + "state", "in the way again");
  screen->typeText("z");
  run();
  listing::KeepRecoveryCopies(t + 200'000);
  // The success in between ended the silence, so this failure is told again and brings the total
  // to two boxes.
  listing::KeepRecoveryCopies(t + 202'000);
  EXPECT_EQ(boxes.size(), 2u) << "told again after a write that succeeded";
}

TEST_F(RecoveryTest, TheNextStartOffersTheCopiesLeftAndYesOpensThem) {
  writeFile("a.job", "On disk.");
  leave(dir + "a.job", "Recovered a.");
  // No such file exists on disk: a copy must open under its name even when the file itself is
  // gone. The empty name below stands for an untitled listing.
  leave(dir + "gone.job", "Recovered gone.");
  leave("", "Recovered untitled.");
  // A copy of a program still running is never offered.
  ASSERT_TRUE(listing::WriteRecoveryFile(listing::NewRecoveryPath(folder()),
                                         {RecoveryWriter::ThisProcess(), dir + "b.job", "Still open."})
                  .ok());
  // Keys and checks are queued before the start, because the boxes come up while the program is
  // starting. This Enter closes the welcome box, which comes before the offer.
  prepare().pushKey(kbEnter);
  then([this] {
    EXPECT_EQ(topModal(), "Confirm");
    EXPECT_TRUE(screen->contains("3 listings were not saved when")) << shown();
    EXPECT_TRUE(screen->contains("last ended. Open them?")) << shown();
    EXPECT_TRUE(screen->contains("Discard")) << shown();
  });
  screen->pushKey('y');
  startAsScripted();
  run();
  std::vector<std::string> texts;
  for (TWindow* w : visibleWindows()) {
    auto* editor = dynamic_cast<TEditWindow*>(w)->editor;
    EXPECT_TRUE(editor->modified);
    // Name and text are joined so that sorting keeps each pair together and the order of the
    // windows does not matter. The untitled entry comes last because "/" sorts before "=".
    texts.push_back(editor->fileName.str() + "=" + editor->text());
  }
  std::sort(texts.begin(), texts.end());
  EXPECT_EQ(texts, (std::vector<std::string>{dir + "a.job=Recovered a.", dir + "gone.job=Recovered gone.",
                                             "=Recovered untitled."}));
  EXPECT_EQ(packet_test::ReadFile(dir + "a.job"), "On disk.") << "nothing saved before the user says so";
  // Each copy is now this program's: none is left for another start.
  EXPECT_EQ(NamesIn(folder()).size(), 4u);
  // The four files are the three opened copies and the one that was this process's from the
  // beginning. The list is empty because their writer is now running, not because they were
  // removed.
  EXPECT_TRUE(listing::LeftRecoveryFiles(folder()).empty());
}

TEST_F(RecoveryTest, NoKeepsTheCopiesAndDiscardRemovesThem) {
  struct Case {
    const char* answer;
    // Esc must act like No: leaving the box without an answer may not cost the user the copies.
    KeyCode key;
    std::size_t files_after;
  } cases[] = {{"No", 'n', 1}, {"Esc", kbEsc, 1}, {"Discard", 'd', 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // No and Esc leave their copy behind, so without this the next case would find two and the box
    // would not say "1 listing was".
    fs::remove_all(folder());
    leave(dir + "a.job", "Recovered.");
    prepare().pushKey(kbEnter);
    then([this] { EXPECT_TRUE(screen->contains("1 listing was not saved when")) << shown(); });
    screen->pushKey(c.key);
    startAsScripted();
    run();
    EXPECT_TRUE(visibleWindows().empty());
    // Counts copies whose writer is not running, so a kept one has not been taken over by this
    // program and can be offered again at a later start.
    EXPECT_EQ(listing::LeftRecoveryFiles(folder()).size(), c.files_after);
    app.reset();
  }
}

}  // namespace
}  // namespace app::test
