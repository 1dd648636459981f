// Listing files as users have them: which files are UTF-8 and which code
// page 437, the editor's text of each, and the bytes written back: every kind
// of file comes back byte for byte, and what the editor's text cannot hold in
// a file's own character set is found before writing.

#include "packet/listing_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace packet {
namespace {

using Encoding = ListingFileFormat::Encoding;

// kUtf8CrLf is also the expected format of plain ASCII and of an empty file, which hold nothing
// that would tell the two encodings apart.
const ListingFileFormat kUtf8CrLf{Encoding::utf8, false, false};
const ListingFileFormat kUtf8Lf{Encoding::utf8, false, true};
const ListingFileFormat kUtf8Bom{Encoding::utf8, true, false};
const ListingFileFormat kCp437CrLf{Encoding::cp437, false, false};
const ListingFileFormat kCp437Lf{Encoding::cp437, false, true};

// One row drives two tests: reading bytes must give text and format, and writing what was read
// must give saved. The two byte strings differ just where a file mixes its line ends:
// "a\nb\nc\r\n" has LF alone twice and CR LF once, so it is saved as "a\nb\nc\n".
struct FileCase {
  const char* name;
  std::string bytes;
  std::string text;  // UTF-8, CR LF
  ListingFileFormat format;
  std::string saved;  // the bytes a save writes of the unchanged text
};

const std::vector<FileCase>& FileCases() {
  // The encoding is chosen for the file as a whole. In the row broken at its very end, one good
  // two-byte sequence stands beside one stray 0xC3 and the choice is code page 437, so the earlier
  // bytes C3 A9 are also read as two characters, U+251C and U+2310. The table is a local static,
  // built on the first call and then shared by reference.
  static const std::vector<FileCase> cases = {
      {"ASCII with CR LF", "Cook wanted.\r\nApply within.\r\n", "Cook wanted.\r\nApply within.\r\n", kUtf8CrLf,
       "Cook wanted.\r\nApply within.\r\n"},
      {"code page 437 with box drawing and accented bytes",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n\xC8\xCD\xBC\r\n",
       "\u2554\u2550\u2557 Caf\u00E9 \u00FC"
       "ber\r\n\u255A\u2550\u255D\r\n",
       kCp437CrLf,
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n\xC8\xCD\xBC\r\n"},
      {"UTF-8 with letters code page 437 has", "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n",
       "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n", kUtf8CrLf, "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n"},
      {"UTF-8 with quotes, dashes, euro, ellipsis and an emoji",
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n",
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n", kUtf8CrLf,
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n"},
      {"a no-break space is kept", "20\u00A0hours\r\n", "20\u00A0hours\r\n", kUtf8CrLf, "20\u00A0hours\r\n"},
      {"arrows are kept as the text they are", "A \u2192 B \u2190 C\r\n", "A \u2192 B \u2190 C\r\n", kUtf8CrLf,
       "A \u2192 B \u2190 C\r\n"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "Caf\u00E9\r\n",
       "Caf\u00E9\r\n", kUtf8Bom,
       "\xEF\xBB\xBF"
       "Caf\u00E9\r\n"},
      {"byte-order mark before ASCII", "\xEF\xBB\xBFJob\r\n", "Job\r\n", kUtf8Bom, "\xEF\xBB\xBFJob\r\n"},
      {"invalid UTF-8 (Latin-1) is code page 437",
       "Caf\xE9 \xFC"
       "ber\r\n",
       "Caf\u0398 \u207F"
       "ber\r\n",
       kCp437CrLf,
       "Caf\xE9 \xFC"
       "ber\r\n"},
      {"UTF-8 broken at the very end is code page 437 throughout", "Caf\u00E9\r\n\xC3", "Caf\u251C\u2310\r\n\u251C",
       kCp437CrLf, "Caf\xC3\xA9\r\n\xC3"},
      {"LF-only UTF-8", "Caf\u00E9\nOpen\n", "Caf\u00E9\r\nOpen\r\n", kUtf8Lf, "Caf\u00E9\nOpen\n"},
      {"LF-only code page 437", "Caf\x82\n\n", "Caf\u00E9\r\n\r\n", kCp437Lf, "Caf\x82\n\n"},
      {"code page 437 with its no-break space and control bytes",
       "a\xFF"
       "b\x01\t\r\n",
       "a\u00A0b\x01\t\r\n", kCp437CrLf,
       "a\xFF"
       "b\x01\t\r\n"},
      {"mixed, mostly CR LF", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n", kUtf8CrLf, "a\r\nb\r\nc\r\n"},
      {"mixed, mostly LF", "a\nb\nc\r\n", "a\r\nb\r\nc\r\n", kUtf8Lf, "a\nb\nc\n"},
      {"a lone CR stays", "lone\rcr\r\n", "lone\rcr\r\n", kUtf8CrLf, "lone\rcr\r\n"},
      {"empty", "", "", kUtf8CrLf, ""},
  };
  return cases;
}

TEST(ListingFile, EachKindOfFileGivesItsTextAndFormat) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.name);
    const ListingFileText read = ReadListingFile(c.bytes);
    EXPECT_EQ(read.text, c.text);
    EXPECT_EQ(read.format, c.format);
  }
}

TEST(ListingFile, SavingWritesTheTextBackAsTheFileHadIt) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.name);
    const ListingFileText read = ReadListingFile(c.bytes);
    // The format comes from reading and not from the row, so the two calls are checked as the pair
    // that opening and saving an unchanged file needs.
    EXPECT_EQ(WriteListingFile(read.text, read.format), c.saved);
  }
}

// The text is given directly instead of being read, so it can hold what reading would have
// changed, such as an LF without its CR.
TEST(ListingFile, EditedTextIsSavedInTheFormatWithOneKindOfLineEnd) {
  struct Case {
    const char* name;
    std::string text;
    ListingFileFormat format;
    std::string saved;
  };
  // A byte that is not part of valid UTF-8 passes through, so "a\xE9" "b" keeps its three bytes
  // even in a code page 437 file. An LF gets a CR only when none stands before it; otherwise a CR
  // LF in the text would become CR CR LF. In an LF file the CR of each CR LF is dropped.
  const Case cases[] = {
      {"new file: UTF-8 with CR LF", "Caf\u00E9\r\n\u2554\u2550\u2557\r\n", kNewListingFormat,
       "Caf\u00E9\r\n\u2554\u2550\u2557\r\n"},
      {"code page 437: each character as its byte", "Caf\u00E9\r\n\u2554", kCp437CrLf, "Caf\x82\r\n\xC9"},
      {"code page 437: a character it lacks as its stand-in", "\u20AC5 \u201Cx\u201D", kCp437CrLf, "EUR5 \"x\""},
      {"code page 437: a byte that is no UTF-8 as itself",
       "a\xE9"
       "b",
       kCp437CrLf,
       "a\xE9"
       "b"},
      {"LF file: every line end LF", "a\r\nb\nc\r\n", kCp437Lf, "a\nb\nc\n"},
      {"CR LF file: a lone LF gets its CR", "a\nb\r\n", kUtf8CrLf, "a\r\nb\r\n"},
      {"byte-order mark first", "x", kUtf8Bom, "\xEF\xBB\xBFx"},
      {"a byte that is no UTF-8 stays itself in a UTF-8 file",
       "a\xFF"
       "b",
       kUtf8CrLf,
       "a\xFF"
       "b"},
      {"control bytes stay themselves", "a\tb\x01", kUtf8CrLf, "a\tb\x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WriteListingFile(c.text, c.format), c.saved);
  }
}

// Every byte from 0x80 to 0xFF once.
std::string HighBytes() {
  std::string bytes;
  // The cast keeps the byte's bits even where char is signed: 0x80 is then the value -128, but
  // still the byte 0x80.
  for (int b = 0x80; b <= 0xFF; ++b) bytes.push_back(static_cast<char>(b));
  return bytes;
}

TEST(ListingFile, EveryKindOfFileComesBackByteForByte) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;  // the editor's: UTF-8, CR LF
    ListingFileFormat format;
  };
  const std::string kWorld =
      "\u20AC 18/hour \u2013 \u2014 \u201Cnice\u201D \u03B2 \u03BC \u0141\u00F3d\u017A \U0001F600";
  // Two rows show how a stray byte tips the choice of encoding. With three valid multi-byte
  // characters beside one stray 0x82 the file stays UTF-8. Where the byte-order mark is the one
  // valid sequence beside one 0x82, the file is code page 437, and the mark is kept in the text as
  // U+2229 U+2557 U+2510 so that saving writes EF BB BF back.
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
    if (!c.text.empty()) {
      EXPECT_EQ(read.text, c.text) << c.name;
    }
    EXPECT_EQ(read.format, c.format) << c.name;
    // None of these rows may count as mixed, not even the one with a lone CR: that CR is text and
    // not a line end.
    EXPECT_FALSE(read.mixedLineEnds()) << c.name;
    EXPECT_EQ(UnwritableCharacter(read.text, read.format), std::nullopt) << c.name;
    EXPECT_EQ(WriteListingFile(read.text, read.format), c.bytes) << c.name;
  }
}

TEST(ListingFile, MixedLineEndsAreWrittenAsTheMostCommonAndTold) {
  struct Case {
    std::string bytes;
    ListingFileFormat format;
    std::string saved;
    std::string told;
  };
  // The LF inside a CR LF is not counted again as LF alone: "a\nb\r\nc\n" gives CR LF 1 and LF
  // alone 2. The code page 437 row shows the same count and choice for the other encoding.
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
    // The sentence needs the counts kept from reading, because the text itself has CR LF
    // throughout by then. It is empty when the file has one kind of line end.
    EXPECT_EQ(MixedLineEndsSentence(read), c.told) << c.bytes;
  }
}

TEST(ListingFile, EditedTextIsWrittenInTheFilesCharacterSet) {
  struct Case {
    const char* name;
    std::string text;
    ListingFileFormat format;
    std::string bytes;
    std::optional<char32_t> unwritable;
  };
  // Control bytes are read as themselves, so a 0x1B written for U+2190 would come back as Esc and
  // not as the arrow. The arrow is therefore reported and written as "<-".
  const Case cases[] = {
      {"typed letters code page 437 has", "na\u00EFve \u00DF \u00B5 \u00A0\n", kCp437CrLf,
       "na\x8Bve \xE1 \xE6 \xFF\r\n", std::nullopt},
      // It would come back as the sharp s and the micro sign that the bytes show.
      {"a Greek beta and mu are not the bytes that look like them", "\u03B2 \u03BC", kCp437CrLf, "\xE1 \xE6",
       U'\u03B2'},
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

TEST(ListingFile, TheLimitsOfAFileAndOfItsText) {
  // A file may be 3 bytes longer than the 65,520 given, which is the room a byte-order mark takes;
  // reading leaves the mark out of the text.
  EXPECT_EQ(MaxListingFileSize(65520), 65523u);
  // A code page 437 file grows in the editor: 40,000 box-drawing bytes take
  // three bytes each.
  const ListingFileText read = ReadListingFile(std::string(40000, '\xCD'));
  // 0xCD opens a two-byte UTF-8 sequence, but here another 0xCD or the end of the file follows it,
  // so no sequence is valid.
  EXPECT_EQ(read.format.encoding, Encoding::cp437);
  // The 40,000 bytes are well under the 65,523 above, yet their text is over 65,520. A file within
  // its limit can thus give a text beyond its own, so the text has to be measured after reading.
  EXPECT_EQ(read.text.size(), 120000u);
}

}  // namespace
}  // namespace packet
