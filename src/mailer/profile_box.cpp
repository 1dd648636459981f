/*
 * Gathers the problems found in a profile into one message, so the user answers a single box
 * however many there are.
 */
#include "mailer/profile_box.h"

#include <string>

#include "tv/dialogs/message_box.h"

namespace mailer {

void ShowProfileProblems(std::string_view file, const std::vector<ProfileProblem>& problems) {
  if (problems.empty()) return;
  std::string text = "Parts of the profile " + std::string(file) +
                     " were not used; those settings keep their defaults until OK in the delivery dialog "
                     "saves the profile anew.";
  // The file name passed is empty because the opening sentence already gives it.
  for (const ProfileProblem& p : problems) text.append("\n").append(DescribeProfileProblem({}, p));
  tv::messageBoxFitted(text, tv::mfInformation | tv::mfOKButton);
}

}  // namespace mailer
