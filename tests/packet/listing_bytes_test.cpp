// Listing files read into the editor's UTF-8 text and written back: every
// kind of file comes back byte for byte, and what the editor's text cannot
// hold in a file's own character set is found before writing.

#include "packet/listing_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace packet {
namespace {

using Encoding = ListingFileFormat::Encoding;

// The two flags tell whether a byte-order mark leads the file and whether lines end with LF alone.
// With both false the bytes start with the text itself and line ends are CR LF.
const ListingFileFormat kUtf8CrLf{Encoding::utf8, false, false};
const ListingFileFormat kUtf8Lf{Encoding::utf8, false, true};
const ListingFileFormat kUtf8Bom{Encoding::utf8, true, false};
const ListingFileFormat kCp437CrLf{Encoding::cp437, false, false};
const ListingFileFormat kCp437Lf{Encoding::cp437, false, true};

// Every byte from 0x80 to 0xFF once.
std::string HighBytes() {
  std::string bytes;
  // The counter is an int because an unsigned char could never pass 0xFF and the loop would not
  // end. In this rising order no lead byte is followed by a continuation byte, so the 128 bytes
  // hold no valid UTF-8 sequence.
  for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(ListingBytes, EveryKindOfFileComesBackByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // the editor's: UTF-8, CR LF
    ListingFileFormat format;
  };
  const std::string kWorld =
      "\u20AC 18/hour \u2013 \u2014 \u201Cnice\u201D \u03B2 \u03BC \u0141\u00F3d\u017A \U0001F600";
  // Some literals are split after a \x escape because the escape takes every hex digit that
  // follows: \x81 directly before "ber" would swallow the b and the e. Strings with zero bytes are
  // given a length, as the constructor from a plain literal stops at the first zero. In the
  // control byte row 12 bytes become 14, since 0xFF turns into U+00A0 and 0x82 into U+00E9, two
  // bytes each in UTF-8.
  const Case cases[] = {
      {"ASCII with CR LF", "Cook wanted.\r\nApply within.\r\n", "Cook wanted.\r\nApply within.\r\n", kUtf8CrLf},
      {"UTF-8 beyond code page 437", kWorld + "\r\n", kWorld + "\r\n", kUtf8CrLf},
      {"UTF-8 with LF alone", "Caf\u00E9\nOpen\n\n", "Caf\u00E9\r\nOpen\r\n\r\n", kUtf8Lf},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "Caf\u00E9\r\n",
       "Caf\u00E9\r\n", kUtf8Bom},
      {"zero bytes", std::string("a\0b\r\n\0", 6), std::string("a\0b\r\n\0", 6), kUtf8CrLf},
      {"a stray byte in UTF-8 stays a byte", "\u20AC5 \u2013 caf\x82 \u2014\r\n", "\u20AC5 \u2013 caf\x82 \u2014\r\n",
       kUtf8CrLf},
      {"a lone CR stays", "a\rb\r\n", "a\rb\r\n", kUtf8CrLf},
      {"no line end at the end", "last line", "last line", kUtf8CrLf},
      {"code page 437 with box drawing and accents",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n",
       "\u2554\u2550\u2557 Caf\u00E9 \u00FC"
       "ber\r\n",
       kCp437CrLf},
      {"code page 437 with LF alone", "Caf\x82\n\n", "Caf\u00E9\r\n\r\n", kCp437Lf},
      {"code page 437 control bytes stay bytes", std::string("\x01\x1A\x1B\x7F\0\t\xFF x\x82\r\n", 12),
       std::string("\x01\x1A\x1B\x7F\0\t\u00A0 x\u00E9\r\n", 14), kCp437CrLf},
      {"every high byte of code page 437", HighBytes() + "\r\n", "", kCp437CrLf},
      {"Latin-1 is code page 437",
       "Caf\xE9 \xFC"
       "ber\r\n",
       "Caf\u0398 \u207F"
       "ber\r\n",
       kCp437CrLf},
      {"a byte-order mark before code page 437 is three characters",
       "\xEF\xBB\xBF"
       "Caf\x82\r\n",
       "\u2229\u2557\u2510Caf\u00E9\r\n", kCp437CrLf},
  };
  for (const Case& c : cases) {
    const ListingFileText read = ReadListingFile(c.bytes);
    // An empty text means that the row states no expected text, as for the 128 high bytes; that
    // row is held by its format and by the bytes written back.
    if (!c.text.empty()) {
      EXPECT_EQ(read.text, c.text) << c.name;
    }
    EXPECT_EQ(read.format, c.format) << c.name;
    EXPECT_FALSE(read.mixedLineEnds()) << c.name;
    // Text just read must hold nothing unwritable, or an unedited file would be reported. This
    // includes the stray 0x82 that stays a raw byte in the UTF-8 text.
    EXPECT_EQ(UnwritableCharacter(read.text, read.format), std::nullopt) << c.name;
    EXPECT_EQ(WriteListingFile(read.text, read.format), c.bytes) << c.name;
  }
}

TEST(ListingBytes, MixedLineEndsAreWrittenAsTheMostCommonAndTold) {
  struct Case {
    std::string bytes;
    ListingFileFormat format;
    std::string saved;
    std::string told;
  };
  // CR LF wins a tie: one line end of each kind gives kUtf8CrLf, while LF alone needs the larger
  // count, as with 2 against 1.
  const Case cases[] = {
      {"a\r\nb\nc\r\n", kUtf8CrLf, "a\r\nb\r\nc\r\n",
       "Its lines end both with CR LF (2) and with LF alone (1); it will be saved with CR LF throughout."},
      {"a\nb\r\nc\n", kUtf8Lf, "a\nb\nc\n",
       "Its lines end both with CR LF (1) and with LF alone (2); it will be saved with LF alone "
       "throughout."},
      {"a\nb\r\n", kUtf8CrLf, "a\r\nb\r\n",
       "Its lines end both with CR LF (1) and with LF alone (1); it will be saved with CR LF throughout."},
      {"Caf\x82\nb\r\nc\n", kCp437Lf, "Caf\x82\nb\nc\n",
       "Its lines end both with CR LF (1) and with LF alone (2); it will be saved with LF alone "
       "throughout."},
      {"a\nb\n", kUtf8Lf, "a\nb\n", ""},
  };
  for (const Case& c : cases) {
    const ListingFileText read = ReadListingFile(c.bytes);
    EXPECT_EQ(read.format, c.format) << c.bytes;
    EXPECT_EQ(WriteListingFile(read.text, read.format), c.saved) << c.bytes;
    EXPECT_EQ(MixedLineEndsSentence(read), c.told) << c.bytes;
  }
}

TEST(ListingBytes, EditedTextIsWrittenInTheFilesCharacterSet) {
  struct Case {
    const char* name;
    std::string text;
    ListingFileFormat format;
    std::string bytes;
    std::optional<char32_t> unwritable;
  };
  const Case cases[] = {
      {"typed letters code page 437 has", "na\u00EFve \u03B2 \u03BC \u00A0\n", kCp437CrLf,
       "na\x8Bve \xE1 \xE6 \xFF\r\n", std::nullopt},
      {"a typed euro has no code page 437 form", "5 \u20AC \u2013", kCp437CrLf, "5 EUR -", U'\u20AC'},
      {"an arrow is not the Esc byte that shows it", "A \u2190 B", kCp437CrLf, "A <- B", U'\u2190'},
      {"UTF-8 holds everything", "5 \u20AC \U0001F600\n", kUtf8Lf, "5 \u20AC \U0001F600\n", std::nullopt},
      {"LF alone in the text is written as the format's", "a\nb\r\n", kUtf8CrLf, "a\r\nb\r\n", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UnwritableCharacter(c.text, c.format), c.unwritable) << c.name;
    EXPECT_EQ(WriteListingFile(c.text, c.format), c.bytes) << c.name;
  }
}

TEST(ListingBytes, TheLimitsOfAFileAndOfItsText) {
  // The result is the argument plus 3; a byte-order mark takes 3 bytes in a file and none in the
  // text read from it.
  EXPECT_EQ(MaxListingBytes(65520), 65523u);
  // A code page 437 file grows in the editor: 40,000 box-drawing bytes take
  // three bytes each.
  const ListingFileText read = ReadListingFile(std::string(40000, '\xCD'));
  EXPECT_EQ(read.format.encoding, Encoding::cp437);
  EXPECT_EQ(read.text.size(), 120000u);
}

}  // namespace
}  // namespace packet
