// The floor under BM_MemoryVsNano: the least a program on the shared C++
// runtime and terminfo has resident with its terminal set up. It does what
// every such program does before its first screen (the locale's character
// type, the terminfo entry, a std::string), writes the clear string so that
// the benchmark sees it is ready, and waits.
#include <term.h>
#include <unistd.h>

#include <clocale>
#include <string>

int main() {
  std::setlocale(LC_CTYPE, "");
  int error = 0;
  if (setupterm(nullptr, STDOUT_FILENO, &error) != 0) return 1;
  const char* clear = tigetstr("clear");
  const std::string frame = clear != nullptr && clear != reinterpret_cast<char*>(-1) ? clear : "\n";
  if (::write(STDOUT_FILENO, frame.data(), frame.size()) < 0) return 1;
  ::pause();
  return 0;
}
