#include "listing/save_listing_as.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include "tv/core/commands.h"
#include "tv/dialogs/file_dialog.h"
#include "tv/dialogs/file_path.h"
#include "tv/dialogs/message_box.h"
#include "tv/editor/editor.h"
#include "tv/editor/file_editor.h"
#include "tv/editor/std_editor_dialog.h"
#include "tv/views/view_host.h"

namespace listing {
namespace {

constexpr std::string_view kListingExtension = ".job";
// The dialog starts on every file of the folder; the typed name still gets
// kListingExtension when it has none.
constexpr std::string_view kSaveAsPattern = "*.*";
// The history list of the Save as dialog's name line.
constexpr std::uint8_t kSaveAsHistory = 101;

// Ignores case for the letters a to z only, independent of the locale.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto up = [](char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; };
    if (up(a[i]) != up(b[i])) return false;
  }
  return true;
}

// A dangling link counts: saving would write where it points.
bool nameTaken(const std::string& path) {
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// The file dialog until a name that may be written is chosen; cmCancel, or
// cmOK with name set to it.
std::uint16_t saveListingAs(tv::TFileName& name) {
  std::string start = name.empty() ? std::string(kSaveAsPattern) : name.str();
  for (;;) {
    tv::TFileName chosen(start);
    auto dialog =
        std::make_unique<tv::TFileDialog>(kSaveAsPattern, "Save file as", "~N~ame", tv::fdOKButton, kSaveAsHistory);
    if (tv::TViewHost::instance == nullptr ||
        tv::TViewHost::instance->executeDialog(std::move(dialog), &chosen) == tv::cmCancel) {
      return tv::cmCancel;
    }
    const std::string path = WithListingExtension(chosen.view());
    const std::string shown = tv::namePart(path);
    start = path;
    if (IsPacketFileName(path)) {
      tv::messageBox(tv::formatMessage("%s is a reply packet file; choose another name.", shown),
                     tv::mfError | tv::mfOKButton);
      continue;
    }
    if (nameTaken(path) && tv::messageBox(tv::formatMessage("%s already exists. Write over it?", shown),
                                          tv::mfConfirmation | tv::mfYesButton | tv::mfNoButton) != tv::cmYes) {
      continue;
    }
    name = path;
    return tv::cmOK;
  }
}

}  // namespace

std::string WithListingExtension(std::string_view name) {
  std::string out(name);
  // "notes" becomes "notes.job", while "notes.txt", a path ending in a slash and an empty name
  // stay as they are.
  if (!out.empty() && out.back() != '/' && tv::extensionPart(out).empty()) out += kListingExtension;
  return out;
}

// Checked after the extension is added, so a bare "REP" has become "REP.job" and passes, while
// "x.rep" is refused.
bool IsPacketFileName(std::string_view name) {
  const std::string_view ext = tv::extensionPart(name);
  return sameLetters(ext, ".REP") || sameLetters(ext, ".MSG");
}

std::uint16_t ListingEditorDialog(int dialog, void* info) {
  // For edSaveAs, info must point to a tv::TFileName; it is read as the starting name and receives
  // the chosen one.
  if (dialog == tv::edSaveAs) return saveListingAs(*static_cast<tv::TFileName*>(info));
  return tv::StdEditorDialog(dialog, info);
}

}  // namespace listing
