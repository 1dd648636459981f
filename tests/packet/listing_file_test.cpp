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

// One row serves both directions: decoding bytes must give text, format and replaced, and encoding
// that text must give saved. The last differs from bytes where characters were replaced or line
// ends were mixed.
struct FileCase {
  const char* name;
  std::string bytes;
  std::string text;  // code page 437, CR LF
  ListingFileFormat format;
  // Each replaced character is listed once, in order of first appearance, while replaced_count
  // counts every occurrence. The row with two euro signs has seven entries and a count of 8.
  std::vector<char32_t> replaced;
  std::size_t replaced_count;
  std::string saved;  // the bytes a save writes of the unchanged text
};

// The two flags after the encoding are the byte-order mark and line ends of LF alone.
const ListingFileFormat kUtf8CrLf{Encoding::utf8, false, false};
const ListingFileFormat kUtf8Lf{Encoding::utf8, false, true};
const ListingFileFormat kUtf8Bom{Encoding::utf8, true, false};
const ListingFileFormat kCp437CrLf{Encoding::cp437, false, false};
const ListingFileFormat kCp437Lf{Encoding::cp437, false, true};

const std::vector<FileCase>& FileCases() {
  static const std::vector<FileCase> cases = {
      {"ASCII with CR LF", "Cook wanted.\r\nApply within.\r\n", "Cook wanted.\r\nApply within.\r\n", kUtf8CrLf,
       {}, 0, "Cook wanted.\r\nApply within.\r\n"},
      {"code page 437 with box drawing and accented bytes", "\xC9\xCD\xBB Caf\x82 \x81" "ber\r\n\xC8\xCD\xBC\r\n",
       "\xC9\xCD\xBB Caf\x82 \x81" "ber\r\n\xC8\xCD\xBC\r\n", kCp437CrLf, {}, 0,
       "\xC9\xCD\xBB Caf\x82 \x81" "ber\r\n\xC8\xCD\xBC\r\n"},
      {"UTF-8 with letters code page 437 has", "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n",
       "Caf\x82 M\x81ller, Stra\xE1" "e\r\n", kUtf8CrLf, {}, 0, "Caf\u00E9 M\u00FCller, Stra\u00DFe\r\n"},
      {"UTF-8 with quotes, dashes, euro, ellipsis and an emoji",
       "\u201Cfresh\u201D \u2013 \u20AC5 \u2014 \u20AC9\u2026 \U0001F600\r\n",
       "\"fresh\" - EUR5 - EUR9... ?\r\n", kUtf8CrLf,
       {U'\u201C', U'\u201D', U'\u2013', U'\u20AC', U'\u2014', U'\u2026', U'\U0001F600'}, 8,
       "\"fresh\" - EUR5 - EUR9... ?\r\n"},
      {"a no-break space is a space", "20\u00A0hours\r\n", "20 hours\r\n", kUtf8CrLf, {U'\u00A0'}, 1,
       "20 hours\r\n"},
      {"arrows are text, not the control bytes that show them", "A \u2192 B \u2190 C\r\n", "A -> B <- C\r\n",
       kUtf8CrLf, {U'\u2192', U'\u2190'}, 2, "A -> B <- C\r\n"},
      {"byte-order mark", "\xEF\xBB\xBF" "Caf\u00E9\r\n", "Caf\x82\r\n", kUtf8Bom, {}, 0,
       "\xEF\xBB\xBF" "Caf\u00E9\r\n"},
      {"byte-order mark before ASCII", "\xEF\xBB\xBFJob\r\n", "Job\r\n", kUtf8Bom, {}, 0, "\xEF\xBB\xBFJob\r\n"},
      {"invalid UTF-8 (Latin-1) is code page 437", "Caf\xE9 \xFC" "ber\r\n", "Caf\xE9 \xFC" "ber\r\n",
       kCp437CrLf, {}, 0, "Caf\xE9 \xFC" "ber\r\n"},
      {"UTF-8 broken at the very end is code page 437 throughout", "Caf\u00E9\r\n\xC3",
       "Caf\xC3\xA9\r\n\xC3", kCp437CrLf, {}, 0, "Caf\xC3\xA9\r\n\xC3"},
      {"LF-only UTF-8", "Caf\u00E9\nOpen\n", "Caf\x82\r\nOpen\r\n", kUtf8Lf, {}, 0, "Caf\u00E9\nOpen\n"},
      {"LF-only code page 437", "Caf\x82\n\n", "Caf\x82\r\n\r\n", kCp437Lf, {}, 0, "Caf\x82\n\n"},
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
      {"new file: UTF-8 with CR LF", "Caf\x82\r\n\xC9\xCD\xBB\r\n", kNewListingFormat,
       "Caf\u00E9\r\n\u2554\u2550\u2557\r\n"},
      {"code page 437 keeps its bytes", "Caf\x82\r\n", kCp437CrLf, "Caf\x82\r\n"},
      {"LF file: every line end LF", "a\r\nb\nc\r\n", kCp437Lf, "a\nb\nc\n"},
      {"CR LF file: a lone LF gets its CR", "a\nb\r\n", kUtf8CrLf, "a\r\nb\r\n"},
      {"byte-order mark first", "x", kUtf8Bom, "\xEF\xBB\xBFx"},
      {"the no-break space byte of a UTF-8 file", "a\xFF" "b", kUtf8CrLf, "a\u00A0b"},
      {"control bytes stay themselves", "a\tb\x01", kUtf8CrLf, "a\tb\x01"},
  };
  // Encoding is not the exact reverse of decoding. Byte \xFF becomes U+00A0 in a UTF-8 file,
  // although reading U+00A0 gives an ordinary space. Byte \x01 is written as itself and not as the
  // symbol that code page 437 shows for it.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(EncodeListingFile(c.text, c.format), c.saved);
  }
}

TEST(ListingFile, TheNoticeNamesEachReplacedCharacterOnce) {
  struct Case {
    const char* name;
    std::string bytes;
    CharacterNames names;
    std::string notice;
  };
  const Case cases[] = {
      {"none replaced", "Caf\u00E9", CharacterNames::text, ""},
      {"as text", "\u20AC \u201Cx\u201D", CharacterNames::text,
       "3 characters have no code page 437 form and were replaced: \u20AC \u201C \u201D."},
      {"one", "\u20AC", CharacterNames::text, "1 character has no code page 437 form and was replaced: \u20AC."},
      {"counted each time, named once", "\u20AC\u20AC\u20AC", CharacterNames::text,
       "3 characters have no code page 437 form and were replaced: \u20AC."},
      {"a C1 control and a zero-width space by their code points", "a\u009Bb\u200Bc", CharacterNames::text,
       "2 characters have no code page 437 form and were replaced: U+009B U+200B."},
      {"code points for a screen", "\u20AC \u201Cx\u201D \U0001F600", CharacterNames::code_points,
       "4 characters have no code page 437 form and were replaced: U+20AC U+201C U+201D U+1F600."},
      {"a screen names the first four", "\u2013\u2014\u2018\u2019\u201C", CharacterNames::code_points,
       "5 characters have no code page 437 form and were replaced: U+2013 U+2014 U+2018 U+2019 and 1 more."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The number and the verb follow the count of occurrences, the list follows the distinct
    // characters: three euro signs give "3 characters" and one name. Characters that cannot be
    // seen appear as code points even when text is asked for. The code point form stops after four
    // names, so five characters end in "and 1 more".
    EXPECT_EQ(ReplacedNotice(DecodeListingFile(c.bytes), c.names), c.notice);
  }
}

}  // namespace
}  // namespace packet
