#pragma once
// The three dialogs that tell the user what the program is: grey dialogs
// centred on the desktop with centred static texts and a default "O~k~"
// button. Each runs modally through the application's dialog runner (which
// refuses it when memory is low) and is gone when it returns; how it ended
// makes no difference.

namespace app {

// "Welcome to Tarvik", 40 x 16: shown once at every start-up.
void ShowWelcome();
// "About Tarvik", 40 x 14: the program's name and version.
void ShowAbout();
// "What Tarvik Does", 50 x 19: the service, the way a listing travels (with
// the service's telephone number) and the two keys that matter.
void ShowHelpInfo();

}  // namespace app
