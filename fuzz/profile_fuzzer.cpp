// The profile reader: any file reads without fault; each setting it takes is
// one the delivery dialog would take, its problems come in the order of the
// lines, and what it took, written back and read again, reads the same.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "mailer/delivery_fields.h"
#include "mailer/delivery_profile.h"
#include "mailer/delivery_settings.h"
#include "mailer/spelling_settings.h"

namespace {

namespace fs = std::filesystem;

// The folder of the fuzzing process's own for a run's two profile files, in
// memory where the system has such a place (the profile's write flushes to
// the disk). Each run makes it and removes it whole.
fs::path Folder() {
  std::error_code error;
  const fs::path base = fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
  return base / ("profile_fuzzer." + std::to_string(::getpid()));
}

// Whether a text field holds a value the dialog would take, or its initial one.
bool Acceptable(const mailer::TDeliverySettings& settings) {
  const mailer::TDeliverySettings initial;
  for (const mailer::TextField* field : mailer::kTextFields) {
    const std::string_view held = field->get(settings);
    if (held != field->get(initial) && !mailer::CheckHeldText(*field, held).empty()) return false;
  }
  return settings.SendWhere <= 1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path folder = Folder();
  fs::create_directories(folder);
  const fs::path file = folder / "profile.ini";
  {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  mailer::TDeliverySettings settings;
  mailer::SpellingSettings spelling;
  const std::vector<mailer::ProfileProblem> problems = mailer::LoadProfile(file.string(), settings, &spelling);
  if (!Acceptable(settings)) std::abort();
  int line = 0;
  for (const mailer::ProfileProblem& p : problems) {
    if (p.line > 0 && p.line < line) std::abort();  // out of the order of the lines
    if (p.why.empty()) std::abort();
    line = std::max(line, p.line);
  }

  const fs::path again = folder / "again.ini";
  if (!mailer::SaveProfile(again.string(), settings, spelling).ok()) std::abort();
  mailer::TDeliverySettings reread;
  mailer::SpellingSettings reread_spelling;
  mailer::LoadProfile(again.string(), reread, &reread_spelling);
  if (reread.SendWhere != settings.SendWhere || !(reread_spelling == spelling)) std::abort();
  for (const mailer::TextField* field : mailer::kTextFields) {
    // A value the dialog takes comes back as it was written.
    if (mailer::CheckHeldText(*field, field->get(settings)).empty() &&
        field->get(reread) != field->get(settings)) {
      std::abort();
    }
  }
  fs::remove_all(folder);
  return 0;
}
