/*
 * Opens a listing window filled from the user's template file or, when there is none, from the
 * text below. The user's file goes through the ordinary opening of a listing and then loses its
 * name; the program's text is put into an untitled window that was opened empty.
 */
#include "listing/listing_template.h"

#include <filesystem>
#include <system_error>

#include "listing/listing_window.h"
#include "listing/open_listing.h"
#include "mailer/delivery_profile.h"
#include "tv/editor/editor.h"
#include "tv/editor/file_editor.h"

namespace listing {

namespace {

constexpr std::string_view kProgramTemplate =
    "Title:\r\n"
    "[The job in a few words, for example: Bookkeeper, part-time]\r\n"
    "\r\n"
    "Employer:\r\n"
    "[Who is hiring: the firm's name, or the person's for a private post]\r\n"
    "\r\n"
    "Place:\r\n"
    "[The town or district where the work is done, or \"from home\"]\r\n"
    "\r\n"
    "Pay:\r\n"
    "[An hourly rate, a yearly salary or a range, and how often it is paid]\r\n"
    "\r\n"
    "Hours:\r\n"
    "[Full-time or part-time, the days and times, evenings or weekends]\r\n"
    "\r\n"
    "The work:\r\n"
    "[What the job involves from day to day, in a few sentences]\r\n"
    "\r\n"
    "Who should apply:\r\n"
    "[The skills, experience, papers or licences the job needs]\r\n"
    "\r\n"
    "How to apply:\r\n"
    "[Whom to call or write to, what to send, and by which date]\r\n";

// A lookup that fails counts as no file: the error_code form of exists returns false instead of
// throwing.
bool IsFile(const std::string& path) {
  std::error_code error;
  return !path.empty() && std::filesystem::exists(path, error);
}

}  // namespace

std::string_view ProgramTemplate() { return kProgramTemplate; }

std::string UserTemplatePath() { return mailer::ConfigFilePath("template.job"); }

TListingWindow* NewFromTemplate() {
  const std::string user = UserTemplatePath();
  const bool from_user = IsFile(user);
  TListingWindow* window = OpenListingWindow(from_user ? user : std::string(), true);
  // A user's template that is there but cannot be opened ends the command; the program's text does
  // not take its place.
  if (window == nullptr) return nullptr;
  tv::TFileEditor* editor = window->editor;
  if (from_user) {
    // The template stays as it is: the listing made from it has no name yet.
    editor->fileName = "";
    // The window was opened under the template's name, so its title has to follow the emptied one.
    message(window, tv::evBroadcast, tv::cmUpdateTitle, nullptr);
  } else if (!editor->setText(kProgramTemplate)) {
    // The window stays open and is returned even when the text found no room.
    tv::TEditor::EditorDialog(tv::edOutOfMemory, nullptr);
  }
  editor->update();
  return window;
}

}  // namespace listing
