// The mailer's reports as the user sees them: error boxes of the application.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "mailer/listing_mailer.h"
#include "packet_test_support.h"
#include "support/scripted_screen.h"
#include "tv/core/commands.h"
#include "tv/core/memory_budget.h"
#include "tv/driver/headless_driver.h"
#include "tv/program/program.h"

namespace mailer {
namespace {

// Runs the mailer inside a whole application on a screen kept in memory and checks the boxes a
// user would get. A box waits for input, so a test first queues a check and the Enter that closes
// the box, and only then makes the call that fails. An empty queue afterwards proves that each
// expected box came up. The memory budget is shared by the process and is therefore reset after
// each test.
class ErrorBoxTest : public ::testing::Test {
 protected:
  ErrorBoxTest() {
    auto driver = std::make_unique<tv::HeadlessDriver>(tv::TPoint{80, 25});
    // The plain pointer is taken before the application becomes the driver's owner; it is good
    // only as long as app_ lives.
    screen_ = driver.get();
    app_ = std::make_unique<tv::TApplication>(std::move(driver), tv::TProgInit{});
  }
  ~ErrorBoxTest() override { tv::MemoryBudget::instance().reset(); }

  // Expects an error box whose text holds each of parts, then closes it with Enter.
  void ExpectErrorBox(std::vector<std::string> parts) {
    // The check runs later, when the box is open, so parts is captured by copy.
    screen_->pushCheck([this, parts] {
      EXPECT_EQ(tv::test::modalTitles(), std::vector<std::string>{"Error"});
      for (const std::string& part : parts) {
        EXPECT_TRUE(screen_->contains(part)) << part << " not in\n" << screen_->screenText();
      }
      EXPECT_TRUE(screen_->contains("OK"));
    });
    screen_->pushKey(tv::kbEnter);
  }

  packet_test::ScratchDir dir_;
  tv::HeadlessDriver* screen_ = nullptr;
  std::unique_ptr<tv::TApplication> app_;
};

TEST_F(ErrorBoxTest, MissingArchiversAtStartUpOneBoxEach) {
  ::setenv("PATH", dir_.path().c_str(), 1);
  ExpectErrorBox({"Required utility zip not found."});
  ExpectErrorBox({"Required utility unzip not found."});
  // The constructor itself looks for the archivers and shows the boxes, zip before unzip, which is
  // why both were queued above.
  const TListingMailer mailer;
  EXPECT_EQ(screen_->pending(), 0u);
}

TEST_F(ErrorBoxTest, NoMessageBufferIsShownAndTheProgramGoesOn) {
  TListingMailer mailer;
  mailer.Settings.UserId = "SAMPLE USER";
  // Short enough for one message, so the refusal can come only from the lack of memory.
  const std::string listing(60000, 'x');
  // Room for the box, not for the message buffer.
  const std::size_t in_use = tv::MemoryBudget::instance().objectBytesInUse();
  // Leaves 32 KiB above what is in use, too little for 60000 characters. The budget counts in
  // paragraphs, hence the division.
  tv::MemoryBudget::instance().setMaxHeapSize(static_cast<std::uint32_t>((in_use + 32 * 1024) / tv::kParagraph));
  ExpectErrorBox({"Unable to allocate memory"});
  mailer.Send(listing.data(), static_cast<std::uint16_t>(listing.size()), nullptr, 0);
  EXPECT_EQ(screen_->pending(), 0u);
  EXPECT_FALSE(mailer.Packet().IsOpen());
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(ErrorBoxTest, FailedPackNamesProgramStatusAndLastLine) {
  packet_test::WriteScript(dir_.path() + "/bin", "zip", "echo 'zip error: disk gone'; exit 15");
  dir_.SetPath(dir_.path() + "/bin");
  TListingMailer mailer;
  mailer.Settings.UserId = "SAMPLE USER";
  const std::string listing = "Bookkeeper needed.\r\n";
  // Given in pieces so that the box may break the line between them.
  ExpectErrorBox({"Cannot update DALVEX.REP: zip ended", "with exit status 15", "disk gone"});
  mailer.Send(listing.data(), static_cast<std::uint16_t>(listing.size()), nullptr, 0);
  EXPECT_EQ(screen_->pending(), 0u);
  // The message stays on disk unpacked when zip fails, so the text is not lost.
  EXPECT_TRUE(std::filesystem::exists("DALVEX.MSG"));
}

}  // namespace
}  // namespace mailer
