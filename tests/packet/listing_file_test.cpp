// Listing files as users have them: which files are UTF-8 and which code page
// 437, the text each gives, the stand-ins and their report, and the bytes
// written back.

#include "packet/listing_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace packet {
namespace {

using Encoding = ListingFileFormat::Encoding;

struct FileCase {
  const char* name;
  std::string bytes;
  std::string text;  // UTF-8, CR LF
  ListingFileFormat format;
  std::vector<char32_t> replaced;
  std::size_t replaced_count;
  std::string saved;  // the bytes a save writes of the unchanged text
};

const ListingFileFormat kUtf8CrLf{Encoding::utf8, false, false};
const ListingFileFormat kUtf8Lf{Encoding::utf8, false, true};
const ListingFileFormat kUtf8Bom{Encoding::utf8, true, false};
const ListingFileFormat kCp437CrLf{Encoding::cp437, false, false};
const ListingFileFormat kCp437Lf{Encoding::cp437, false, true};

const std::vector<FileCase>& FileCases() {
  static const std::vector<FileCase> cases = {
      {"ASCII with CR LF",
       "Cook wanted.\r\nApply within.\r\n",
       "Cook wanted.\r\nApply within.\r\n",
       kUtf8CrLf,
       {},
       0,
       "Cook wanted.\r\nApply within.\r\n"},
      {"code page 437 with box drawing and accented bytes",
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n\xC8\xCD\xBC\r\n",
       "\u2554\u2550\u2557 Caf\u00E9 \u00FC"
       "ber\r\n\u255A\u2550\u255D\r\n",
       kCp437CrLf,
       {},
       0,
       "\xC9\xCD\xBB Caf\x82 \x81"
       "ber\r\n\xC8\xCD\xBC\r\n"},
      {"UTF-8 with letters code page 437 has",
       "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n",
       "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n",
       kUtf8CrLf,
       {},
       0,
       "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n"},
      {"UTF-8 with quotes, dashes, euro, ellipsis and an emoji",
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n",
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n",
       kUtf8CrLf,
       {U'\u201C', U'\u201D', U'\u2013', U'\u20AC', U'\u2014', U'\u2026', U'\U0001F600'},
       8,
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n"},
      {"a no-break space is kept",
       "20\u00A0hours\r\n",
       "20\u00A0hours\r\n",
       kUtf8CrLf,
       {U'\u00A0'},
       1,
       "20\u00A0hours\r\n"},
      {"arrows are kept as the text they are",
       "A \u2192 B \u2190 C\r\n",
       "A \u2192 B \u2190 C\r\n",
       kUtf8CrLf,
       {U'\u2192', U'\u2190'},
       2,
       "A \u2192 B \u2190 C\r\n"},
      {"byte-order mark",
       "\xEF\xBB\xBF"
       "Caf\u00E9\r\n",
       "Caf\u00E9\r\n",
       kUtf8Bom,
       {},
       0,
       "\xEF\xBB\xBF"
       "Caf\u00E9\r\n"},
      {"byte-order mark before ASCII", "\xEF\xBB\xBFJob\r\n", "Job\r\n", kUtf8Bom, {}, 0, "\xEF\xBB\xBFJob\r\n"},
      {"invalid UTF-8 (Latin-1) is code page 437",
       "Caf\xE9 \xFC"
       "ber\r\n",
       "Caf\u0398 \u207F"
       "ber\r\n",
       kCp437CrLf,
       {},
       0,
       "Caf\xE9 \xFC"
       "ber\r\n"},
      {"UTF-8 broken at the very end is code page 437 throughout",
       "Caf\u00E9\r\n\xC3",
       "Caf\u251C\u2310\r\n\u251C",
       kCp437CrLf,
       {},
       0,
       "Caf\xC3\xA9\r\n\xC3"},
      {"LF-only UTF-8", "Caf\u00E9\nOpen\n", "Caf\u00E9\r\nOpen\r\n", kUtf8Lf, {}, 0, "Caf\u00E9\nOpen\n"},
      {"LF-only code page 437", "Caf\x82\n\n", "Caf\u00E9\r\n\r\n", kCp437Lf, {}, 0, "Caf\x82\n\n"},
      {"code page 437 with its no-break space and control bytes",
       "a\xFF"
       "b\x01\t\r\n",
       "a\u00A0b\x01\t\r\n",
       kCp437CrLf,
       {},
       0,
       "a\xFF"
       "b\x01\t\r\n"},
      {"mixed, mostly CR LF", "a\r\nb\nc\r\n", "a\r\nb\r\nc\r\n", kUtf8CrLf, {}, 0, "a\r\nb\r\nc\r\n"},
      {"mixed, mostly LF", "a\nb\nc\r\n", "a\r\nb\r\nc\r\n", kUtf8Lf, {}, 0, "a\nb\nc\n"},
      {"a lone CR stays", "lone\rcr\r\n", "lone\rcr\r\n", kUtf8CrLf, {}, 0, "lone\rcr\r\n"},
      {"empty", "", "", kUtf8CrLf, {}, 0, ""},
  };
  return cases;
}

TEST(ListingFile, EachKindOfFileGivesItsTextFormatAndStandIns) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.name);
    const DecodedListing listing = DecodeListingFile(c.bytes);
    EXPECT_EQ(listing.text, c.text);
    EXPECT_EQ(listing.format, c.format);
    EXPECT_EQ(listing.replaced, c.replaced);
    EXPECT_EQ(listing.replaced_count, c.replaced_count);
  }
}

TEST(ListingFile, SavingWritesTheTextBackAsTheFileHadIt) {
  for (const FileCase& c : FileCases()) {
    SCOPED_TRACE(c.name);
    const DecodedListing listing = DecodeListingFile(c.bytes);
    EXPECT_EQ(EncodeListingFile(listing.text, listing.format), c.saved);
  }
}

TEST(ListingFile, EditedTextIsSavedInTheFormatWithOneKindOfLineEnd) {
  struct Case {
    const char* name;
    std::string text;
    ListingFileFormat format;
    std::string saved;
  };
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
    EXPECT_EQ(EncodeListingFile(c.text, c.format), c.saved);
  }
}

TEST(ListingFile, TheNoticeNamesEachCharacterToStandInForOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string notice;
  };
  const Case cases[] = {
      {"none replaced", "Caf\u00E9", ""},
      {"as text", "\u20AC \u201Cx\u201D",
       "3 characters have no code page 437 form and were replaced: \u20AC \u201C \u201D."},
      {"one", "\u20AC", "1 character has no code page 437 form and was replaced: \u20AC."},
      {"counted each time, named once", "\u20AC\u20AC\u20AC",
       "3 characters have no code page 437 form and were replaced: \u20AC."},
      {"a C1 control and a zero-width space by their code points", "a\u009Bb\u200Bc",
       "2 characters have no code page 437 form and were replaced: U+009B U+200B."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ReplacedNotice(DecodeListingFile(c.bytes)), c.notice);
  }
}

}  // namespace
}  // namespace packet
