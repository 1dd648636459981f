#pragma once
// Reflowing paragraphs to a right margin, on UTF-8 text with CR LF line
// ends. A paragraph is a run of lines without a blank one; a line that
// begins with a space or a tab, or with a list mark ("-", "*", or a number
// and ".", followed by a space or the line's end) begins a paragraph of its
// own. A paragraph's words are filled into lines of at most margin columns
// (a word wider than that has a line of its own), keeping the first line's
// indent and list mark; the lines after it begin at the left edge, so that
// reflowing again changes nothing. Blank lines stay as they are.

#include <string>
#include <string_view>

namespace tv {

// Whether line (without its line end) begins a paragraph, and whether it
// is blank (spaces and tabs alone).
bool beginsParagraph(std::string_view line);
bool isBlankLine(std::string_view line);

// lines: whole lines, each but perhaps the last ending in CR LF. Returns
// them with every paragraph filled to margin columns (with only_wider_than,
// only each paragraph that has a line of more columns than that); a last
// line without a line end stays without one.
std::string reflowLines(std::string_view lines, int margin, int only_wider_than = 0);

// How many of text's lines show in more than columns.
int countWideLines(std::string_view text, int columns);

// The columns line shows in, tabs to the next multiple of 8.
int lineColumns(std::string_view line);

}  // namespace tv
