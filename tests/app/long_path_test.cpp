// Long paths: a listing in a folder whose path runs to 200 characters and
// more goes through the file dialogs, opens, saves and keeps its name whole;
// only what the frame shows is cut, from the left.

#include <filesystem>
#include <string>

#include "app_fixture.h"
#include "tv/editor/edit_window.h"

namespace app::test {
namespace {

using namespace tv;
using packet_test::ReadFile;

TEST_F(ListingAppTest, AListingDeepInLongFoldersOpensEditsAndSaves) {
  // Folders of 40 characters each, the whole path past 200.
  std::string folder = dir;
  while (folder.size() < 200) folder += std::string(39, 'f') + "/";
  std::filesystem::create_directories(folder);
  const std::string path = folder + "welders.job";
  ASSERT_GT(path.size(), 200u);
  packet_test::WriteFile(path, "Welders wanted.\r\n");

  start();
  screen->pushKey(kbF3);
  screen->typeText(path);
  screen->pushKey(kbEnter);
  run();
  ASSERT_EQ(visibleWindows().size(), 1u) << shown();
  TFileEditor* editor = dynamic_cast<TEditWindow*>(visibleWindows()[0])->editor;
  EXPECT_EQ(editor->fileName.str(), path);
  EXPECT_EQ(editor->text(), "Welders wanted.\r\n");
  // The frame shows the end of the path, the file name whole.
  EXPECT_TRUE(screen->contains(" .../" + std::string(39, 'f') + "/welders.job ")) << shown();

  screen->typeText("Night ");
  screen->pushKey(kbF2);
  run();
  EXPECT_EQ(ReadFile(path), "Night Welders wanted.\r\n");
  EXPECT_EQ(ReadFile(folder + "welders.BAK"), "Welders wanted.\r\n");

  // Save as there, by the full path typed.
  keys({kbAltF, 'a'});
  then([&] { EXPECT_EQ(topModal(), "Save file as") << shown(); });
  screen->pushKey(kbCtrlY);  // the line held the old name
  screen->typeText(folder + "nights");
  screen->pushKey(kbEnter);
  run();
  EXPECT_TRUE(tv::test::modalViews().empty()) << shown();
  EXPECT_EQ(ReadFile(folder + "nights.job"), "Night Welders wanted.\r\n");
  EXPECT_EQ(editor->fileName.str(), folder + "nights.job");
}

}  // namespace
}  // namespace app::test
