#pragma once
// The real application on a headless screen, in a temporary working folder
// of its own with PATH set to the system's folders (both restored
// afterwards), with the memory budget and the history lists reset around
// each test.
//
// Script the start first (the welcome dialog waits for a key), or let
// start() close the welcome dialog with Enter.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/listing_app.h"
#include "packet/packer_config.h"
#include "packet_test_support.h"
#include "support/scripted_screen.h"
#include "tv/controls/history_list.h"
#include "tv/core/memory_budget.h"
#include "tv/dialogs/message_box.h"
#include "tv/driver/headless_driver.h"
#include "tv/editor/editor.h"
#include "tv/views/desktop.h"
#include "tv/views/window.h"

namespace app::test {

class ListingAppTest : public ::testing::Test, public tv::test::ScriptedScreen {
 protected:
  void SetUp() override { tv::MemoryBudget::instance().reset(); }
  // The program goes before the folder (scratch, a member) is left.
  void TearDown() override {
    app.reset();
    pending_.reset();
    tv::setMessageBoxHandler({});
    tv::clearHistory();
    tv::MemoryBudget::instance().reset();
  }

  // The screen of the program about to start, for scripting its start.
  tv::HeadlessDriver& prepare(tv::TPoint size = {80, 25}) {
    if (!pending_) {
      pending_ = std::make_unique<tv::HeadlessDriver>(size);
      attach(*pending_);
    }
    return *screen;
  }
  // Starts the program; the welcome dialog is closed with Enter.
  void start(tv::TPoint size = {80, 25}) {
    prepare(size).pushKey(tv::kbEnter);
    startAsScripted();
  }
  // Starts the program with nothing added to the script.
  void startAsScripted() {
    prepare();
    app.emplace(std::move(pending_), profile);
  }

  void keys(std::initializer_list<tv::KeyCode> codes) { screen->pushKeys(codes); }
  // Handles everything scripted so far.
  void run() { app->processPendingEvents(); }

  // The desktop's windows, front first, hidden ones included.
  std::vector<tv::TWindow*> windows() const {
    std::vector<tv::TWindow*> out;
    for (tv::TView* v : tv::TProgram::deskTop->subviews()) {
      if (auto* w = dynamic_cast<tv::TWindow*>(v)) out.push_back(w);
    }
    return out;
  }
  std::vector<tv::TWindow*> visibleWindows() const {
    std::vector<tv::TWindow*> out;
    for (tv::TWindow* w : windows()) {
      if (w->getState(tv::sfVisible)) out.push_back(w);
    }
    return out;
  }

  // From now on message boxes are not shown but recorded in boxes (their
  // texts), each answered with OK.
  void captureBoxes() {
    tv::setMessageBoxHandler([this](std::string_view text, std::uint16_t) {
      boxes.emplace_back(text);
      return tv::cmOK;
    });
  }
  std::vector<std::string> boxes;

  void writeFile(const std::string& name, const std::string& bytes) const { packet_test::WriteFile(dir + name, bytes); }
  // PATH holds only the folder bin, with links to the archivers named.
  void archiversOnPath(const std::vector<std::string>& names) const {
    const std::string bin = dir + "bin";
    std::filesystem::create_directories(bin);
    for (const std::string& name : names) {
      std::filesystem::create_symlink(packet::SearchPath(name, packet_test::kSystemPath), bin + "/" + name);
    }
    ::setenv("PATH", bin.c_str(), 1);
  }

  packet_test::ScratchDir scratch;         // made current; PATH: the system's folders
  std::string dir = scratch.path() + "/";  // the working folder, ending in "/"
  std::string profile;                     // the profile file the program starts with; none by default
  std::optional<TListingApp> app;          // not on the object heap, as in main

 private:
  std::unique_ptr<tv::HeadlessDriver> pending_;
};

}  // namespace app::test
