#pragma once
// A headless application for framework tests: an 80 x 25 (or any) screen,
// outOfMemory() counted instead of shown, the memory limits restored after
// each test.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "tv/core/memory_budget.h"
#include "tv/driver/headless_driver.h"
#include "tv/views/desktop.h"
#include "tv/views/program.h"

namespace tv::testing {

class TestApp : public TApplication {
 public:
  TestApp(std::unique_ptr<HeadlessDriver> driver, const TProgInit& init)
      : TApplication(std::move(driver), init) {}
  void outOfMemory() override { ++out_of_memory; }
  int out_of_memory = 0;
};

class HeadlessAppTest : public ::testing::Test {
 protected:
  void SetUp() override { makeApp(); }
  void TearDown() override {
    app.reset();
    MemoryBudget::instance().setMaxHeapSize(kDefaultMaxHeapSize);
    MemoryBudget::instance().setTextPoolSize(kDefaultTextPoolSize);
  }

  void makeApp(TPoint size = {80, 25}, const TProgInit& init = {}) {
    app.reset();
    auto d = std::make_unique<HeadlessDriver>(size);
    screen = d.get();
    app = std::make_unique<TestApp>(std::move(d), init);
  }

  // Repaints and flushes, so that the screen shows the views as they are.
  void show() { app->refresh(); }
  // The screen as text, for failure messages.
  // Not "\n" + text: GCC 12 warns falsely (-Wrestrict) on that at -O3.
  std::string shown() const { return screen->screenText().insert(0, 1, '\n'); }

  HeadlessDriver* screen = nullptr;
  std::unique_ptr<TestApp> app;
};

}  // namespace tv::testing
