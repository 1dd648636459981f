/*
 * Runs an application on a headless screen and lets tests script what happens in it. makeApp
 * connects a new driver to the scripted screen before handing it to the application. Checks are
 * queued with then and keys with pushKey, so they take effect in script order while a modal view
 * is running. Global editor and history state is cleared around each test.
 */
#include "support/headless_app.h"

#include "tv/controls/history_list.h"
#include "tv/core/memory_budget.h"
#include "tv/editor/editor.h"

namespace tv::test {

void TestApp::handleEvent(TEvent& event) {
  TApplication::handleEvent(event);
  // The base class has had its turn, so a command still present was taken by nothing else.
  if (event.what == evCommand) {
    commands.push_back(event.message.command);
    clearEvent(event);
  }
}

void HeadlessAppTest::SetUp() {
  app.reset();  // before the budget's counts start again
  MemoryBudget::instance().reset();
  clearHistory();
  makeApp();
}

void HeadlessAppTest::TearDown() {
  app.reset();
  // These are static and outlive the application, so they would carry over into the next test.
  TEditor::EditorDialog = defEditorDialog;
  TEditor::clipboard = nullptr;
  clearHistory();
  MemoryBudget::instance().reset();
}

void HeadlessAppTest::makeApp(TPoint size, const TProgInit& init) {
  app.reset();  // one program at a time
  auto driver = std::make_unique<HeadlessDriver>(size);
  attach(*driver);
  app = std::make_unique<TestApp>(std::move(driver), init);
}

TPoint HeadlessAppTest::at(const TView* v, TPoint p) {
  const TView* top = v;
  TPoint local = p;
  // Adds the origins of all views below the outermost one, whose own origin is handled separately
  // because centring may replace it.
  for (; top->owner() != nullptr; top = top->owner()) local += top->origin;
  if (top == TProgram::application) return v->makeGlobal(p);
  const TView* desk = TProgram::deskTop;
  TPoint o = top->origin;
  // A dialog 40 wide on a desktop 80 wide will start at x = 20.
  if ((top->options & ofCenterX) != 0) o.x = (desk->size.x - top->size.x) / 2;
  if ((top->options & ofCenterY) != 0) o.y = (desk->size.y - top->size.y) / 2;
  return local + o + desk->origin;
}

void HeadlessAppTest::expectBox(const std::string& title, std::vector<std::string> texts) {
  // Captures copies, because the step runs after this function has returned. Enter is queued
  // behind it, so the box is still open when checked.
  then([this, title, texts] {
    const std::vector<std::string> titles = modalTitles();
    ASSERT_FALSE(titles.empty());
    EXPECT_EQ(titles.back(), title);
    for (const std::string& text : texts) {
      EXPECT_TRUE(screen->contains(text)) << "missing \"" << text << "\" on\n" << screen->screenText();
    }
  });
  screen->pushKey(kbEnter);
}

void HeadlessAppTest::expectNoBox() {
  then([] { EXPECT_EQ(modalTitles().size(), 1u) << "a box is open"; });
}

}  // namespace tv::test
