#include "cli_test_support.h"

#include <pthread.h>
#include <signal.h>

#include <gtest/gtest.h>

#include "app/cli/command_line.h"
#include "packet/packer_config.h"
#include "packet_test_support.h"
#include "text/codepage.h"
#include "tv/core/output.h"

namespace cli_test {

CliRun RunCli(const std::vector<std::string>& words) {
  std::vector<std::string> storage = {"tarvik"};
  storage.insert(storage.end(), words.begin(), words.end());
  // The pointers lead into the strings of storage, so they are taken only once it is complete; a
  // later insertion could move the strings and leave them dangling.
  std::vector<char*> argv;
  for (std::string& w : storage) argv.push_back(w.data());
  tv::Output out, err;
  CliRun run;
  // A send leaves the ending signals held for the program's exit; the test
  // process goes on, so it gets its own mask and file-size action back.
  sigset_t mask;
  ::pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  // With no new action or mask given, these calls only read the current ones. Both are read before
  // the run and put back after it, so one test's send can't affect the next.
  struct sigaction file_size {};
  ::sigaction(SIGXFSZ, nullptr, &file_size);
  cli::ScreenStart screen;
  run.status = cli::RunCommandLine(argv, out, err, screen, packet_test::FixedTime);
  run.screen_profile = screen.profile;
  ::sigaction(SIGXFSZ, &file_size, nullptr);
  ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);
  run.out = out.text();
  run.err = err.text();
  return run;
}

std::string LoggingArchivers(const std::string& dir, const std::string& log) {
  for (const char* program : {"zip", "unzip"}) {
    const std::string real = packet::SearchPath(program, packet_test::kSystemPath);
    EXPECT_FALSE(real.empty()) << program << " is not installed";
    packet_test::WriteScript(dir, program,
                             "echo " + std::string(program) + " >> '" + log + "'\nexec '" + real + "' \"$@\"");
  }
  return dir;
}

// JSON ---------------------------------------------------------------------

const JsonValue& JsonValue::operator[](const std::string& key) const {
  // Static, so the returned reference stays valid after the call. It holds null, so a further
  // lookup on it reports one more failure instead of reading a member that isn't there.
  static const JsonValue missing;
  const auto* object = std::get_if<Object>(&value);
  if (object == nullptr || object->count(key) == 0) {
    ADD_FAILURE() << "no member " << key;
    return missing;
  }
  return object->at(key);
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  static const JsonValue missing;
  const auto* array = std::get_if<Array>(&value);
  if (array == nullptr || index >= array->size()) {
    ADD_FAILURE() << "no element " << index;
    return missing;
  }
  return (*array)[index];
}

// Counts elements or members; strings, numbers and the other plain values give 0.
std::size_t JsonValue::size() const {
  if (const auto* a = std::get_if<Array>(&value)) return a->size();
  if (const auto* o = std::get_if<Object>(&value)) return o->size();
  return 0;
}

namespace {

// Recursive descent over the grammar of RFC 8259; false on the first error.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Anything but white space after the value is an error, so "1 2" fails although "1" was read.
  bool Document(JsonValue& v) {
    Space();
    if (!Value(v)) return false;
    Space();
    return pos_ == text_.size();
  }

 private:
  void Space() {
    while (pos_ < text_.size() && std::string_view(" \t\r\n").find(text_[pos_]) != std::string_view::npos) ++pos_;
  }
  // Skips white space even when c doesn't follow; c itself is consumed only on a match.
  bool Eat(char c) {
    Space();
    if (pos_ < text_.size() && text_[pos_] == c) return ++pos_, true;
    return false;
  }
  // Leaves the position alone on a mismatch, so Value can try one word after another. It skips no
  // space, which the second half of a surrogate pair relies on.
  bool Word(std::string_view w) {
    if (text_.substr(pos_, w.size()) != w) return false;
    pos_ += w.size();
    return true;
  }
  bool Value(JsonValue& v) {
    Space();
    if (pos_ >= text_.size()) return false;
    const char c = text_[pos_];
    if (c == '{') return Object(v);
    if (c == '[') return Array(v);
    if (c == '"') {
      std::string s;
      if (!String(s)) return false;
      v.value = std::move(s);
      return true;
    }
    if (Word("true")) return v.value = true, true;
    if (Word("false")) return v.value = false, true;
    if (Word("null")) return v.value = nullptr, true;
    // Whatever is left must be a number; a stray character fails there for want of digits.
    return Number(v);
  }
  bool Object(JsonValue& v) {
    ++pos_;
    JsonValue::Object members;
    if (!Eat('}')) {
      do {
        Space();
        std::string key;
        // String skips its first character unchecked, so the quote is tested here. After a comma
        // the loop demands another member, so {"a":1,} is refused.
        if (pos_ >= text_.size() || text_[pos_] != '"' || !String(key) || !Eat(':')) return false;
        // Parsed straight into the map, so when a key occurs twice the later value replaces the
        // earlier.
        if (!Value(members[key])) return false;
      } while (Eat(','));
      if (!Eat('}')) return false;
    }
    v.value = std::move(members);
    return true;
  }
  bool Array(JsonValue& v) {
    ++pos_;
    JsonValue::Array items;
    if (!Eat(']')) {
      do {
        items.emplace_back();
        if (!Value(items.back())) return false;
      } while (Eat(','));
      if (!Eat(']')) return false;
    }
    v.value = std::move(items);
    return true;
  }
  bool Hex4(char32_t& cp) {
    if (pos_ + 4 > text_.size()) return false;
    cp = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[pos_++];
      const int d = std::isdigit(static_cast<unsigned char>(h)) ? h - '0'
                    : (h >= 'a' && h <= 'f')                    ? h - 'a' + 10
                    : (h >= 'A' && h <= 'F')                    ? h - 'A' + 10
                                                                : -1;
      if (d < 0) return false;
      // For 00e9 cp goes 0, 0, 14 and then 14 * 16 + 9 = 233.
      cp = cp * 16 + static_cast<char32_t>(d);
    }
    return true;
  }
  bool String(std::string& s) {
    ++pos_;
    while (pos_ < text_.size()) {
      const auto c = static_cast<unsigned char>(text_[pos_]);
      if (c == '"') return ++pos_, true;
      // Control characters are accepted only in escaped form.
      if (c < 0x20) return false;
      if (c != '\\') {
        const text::Utf8Char u = text::decodeUtf8(text_.substr(pos_));
        if (u.status != text::Utf8Char::Status::ok) return false;
        s.append(text_.substr(pos_, u.length));
        pos_ += u.length;
        continue;
      }
      if (++pos_ >= text_.size()) return false;
      const char e = text_[pos_++];
      // The two strings run in parallel: n is at index 5 of the first, and the line feed at index
      // 5 of the second.
      const std::string_view simple = "\"\\/bfnrt", meaning = "\"\\/\b\f\n\r\t";
      if (const std::size_t at = simple.find(e); at != std::string_view::npos) {
        s.push_back(meaning[at]);
      } else if (e == 'u') {
        char32_t cp = 0;
        if (!Hex4(cp)) return false;
        if (cp >= 0xD800 && cp < 0xDC00) {
          char32_t low = 0;
          if (!Word("\\u") || !Hex4(low) || low < 0xDC00 || low >= 0xE000) return false;
          cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
        } else if (cp >= 0xDC00 && cp < 0xE000) {
          return false;
        }
        text::appendUtf8(s, cp);
      } else {
        return false;
      }
    }
    return false;
  }
  bool Number(JsonValue& v) {
    const std::size_t start = pos_;
    if (pos_ < text_.size() && text_[pos_] == '-') ++pos_;
    auto digits = [&] {
      const std::size_t from = pos_;
      while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
      return pos_ - from;
    };
    const std::size_t int_start = pos_;
    const std::size_t n = digits();
    // A leading zero must stand alone: 0 and -0.5 pass, 01 doesn't.
    if (n == 0 || (n > 1 && text_[int_start] == '0')) return false;
    if (pos_ < text_.size() && text_[pos_] == '.') {
      ++pos_;
      if (digits() == 0) return false;
    }
    if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
      ++pos_;
      if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
      if (digits() == 0) return false;
    }
    v.value = std::stod(std::string(text_.substr(start, pos_ - start)));
    return true;
  }

  std::string_view text_;
  // Never goes past the end of text_, which substr needs in order not to throw.
  std::size_t pos_ = 0;
};

}  // namespace

std::optional<JsonValue> ParseJson(std::string_view text) {
  JsonValue v;
  if (!JsonReader(text).Document(v)) return std::nullopt;
  return v;
}

}  // namespace cli_test
