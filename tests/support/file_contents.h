#pragma once
// A file's bytes read or written whole, for the tests of every layer: it
// needs nothing of the program, so that the framework's tests use it as the
// packet's and the application's do.

#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace test {

// The file's bytes; empty when it cannot be read.
inline std::string ReadFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// Makes the file hold bytes, and nothing else.
inline void WriteFile(const std::string& name, std::string_view bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace test
