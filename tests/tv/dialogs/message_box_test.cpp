#include "tv/dialogs/message_box.h"

#include <gtest/gtest.h>

#include <memory>

#include "tv/driver/headless_driver.h"
#include "tv/views/program.h"

namespace tv {
namespace {

TEST(MessageBoxSmoke, EnterPressesDefault) {
  auto d = std::make_unique<HeadlessDriver>(TPoint{80, 25});
  HeadlessDriver* screen = d.get();
  TApplication app(std::move(d), TProgInit{});
  screen->pushCheck([&] { std::printf("%s", screen->screenText().c_str()); });
  screen->pushKey(kbEnter);
  EXPECT_EQ(messageBox("Hello there", mfError | mfOKButton), cmOK);
}

}  // namespace
}  // namespace tv
