#pragma once
// TEditor: the view that shows a TGapBuffer and edits it with the keyboard
// and the mouse. The UTF-8 text is shown a character a cell (two for a wide
// one; a byte that is no UTF-8 as kInvalidByteGlyph), tabs expanded to the
// next multiple of kTabSize columns; the marked block is drawn in the
// textSelected role.
//
// The editor is linked to two scroll bars and an indicator that its owner
// (the edit window) owns; it shows them while it is active and hides them
// otherwise. While it is active it also keeps the editing commands enabled as
// they apply (see updateCommands) and disables them again when it stops being
// active.
//
// Questions and error reports go through the EditorDialog hook, so that the
// editor itself never opens a box. An edit refused for want of room while
// more input waits (a burst of keys, a paste) is reported once, after the
// input at hand. A bracketed paste (between cmPasteBegin and cmPasteEnd) is
// whole or absent: when its text does not all fit, what of it went in is
// taken back, and the refusal is reported once. Text typed ahead in a burst
// (a paste from a terminal without paste markers) that holds a line end is
// one undo step too, from the burst's first key to its last.

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tv/core/command_set.h"
#include "tv/core/counted_string.h"
#include "tv/editor/gap_buffer.h"
#include "tv/editor/search_options.h"
#include "tv/views/view.h"

namespace tv {

class TScrollBar;
class TIndicator;

// Requests of the editor dialog, with the info each passes (not owned, valid
// for the call):
inline constexpr int edOutOfMemory = 0;     // nullptr
inline constexpr int edReadError = 1;       // std::string*: the file name
inline constexpr int edWriteError = 2;      // std::string*
inline constexpr int edCreateError = 3;     // std::string*
inline constexpr int edSaveModify = 4;      // std::string*; answer cmYes, cmNo or cmCancel
inline constexpr int edSaveUntitled = 5;    // nullptr; answer cmYes, cmNo or cmCancel
inline constexpr int edSaveAs = 6;          // TFileName*: filled with the name; cmCancel or not
inline constexpr int edFind = 7;            // TFindDialogRec*
inline constexpr int edSearchFailed = 8;    // nullptr
inline constexpr int edReplace = 9;         // TReplaceDialogRec*
inline constexpr int edReplacePrompt = 10;  // const TPoint*: the found text's screen position
// A file that may not be written (read-only): std::string*; answer cmYes
// to save it under another name, cmNo
inline constexpr int edWriteRefused = 20;
// A file saved without the backup asked for: std::string*
inline constexpr int edNoBackup = 21;
// A file changed by another program since it was read or saved:
// std::string*; answer cmYes to write over it, cmNo
inline constexpr int edChangedElsewhere = 22;
// A file no longer than the editor holds whose text is longer (its
// characters or line ends take more bytes in the editor than in the file):
// const TTextTooLong*
inline constexpr int edTextTooLong = 30;
struct TTextTooLong {
  std::string name;
  std::size_t bytes;  // of the text in the editor
};
// A file whose character set lacks a character of the text
// (TFileCodec::unwritable): const TNotWritable*; answer cmYes to save it in
// the character set that keeps every character, anything else not to save
inline constexpr int edNotWritable = 31;
struct TNotWritable {
  std::string name;
  std::string why;  // the codec's sentence
};
inline constexpr int edReplaceDone = 11;  // const int*: how many a prompted replace or a replace all replaced

// The hook: answers a request (cmCancel when it shows nothing).
using TEditorDialog = std::function<std::uint16_t(int dialog, void* info)>;
// The hook until one is set: shows nothing, answers cmCancel.
std::uint16_t defEditorDialog(int dialog, void* info);

// Editor commands (internal range 500..599): what the editing keys do.
inline constexpr Command cmCharLeft = 500;
inline constexpr Command cmCharRight = 501;
inline constexpr Command cmWordLeft = 502;
inline constexpr Command cmWordRight = 503;
inline constexpr Command cmLineStart = 504;
inline constexpr Command cmLineEnd = 505;
inline constexpr Command cmLineUp = 506;
inline constexpr Command cmLineDown = 507;
inline constexpr Command cmPageUp = 508;
inline constexpr Command cmPageDown = 509;
inline constexpr Command cmTextStart = 510;
inline constexpr Command cmTextEnd = 511;
inline constexpr Command cmNewLine = 512;
inline constexpr Command cmBackSpace = 513;
inline constexpr Command cmDelChar = 514;
inline constexpr Command cmDelWord = 515;
inline constexpr Command cmDelStart = 516;
inline constexpr Command cmDelEnd = 517;
inline constexpr Command cmDelLine = 518;
inline constexpr Command cmInsMode = 519;
inline constexpr Command cmStartSelect = 520;
inline constexpr Command cmHideSelect = 521;
inline constexpr Command cmIndentMode = 522;
inline constexpr Command cmEndSelect = 523;
inline constexpr Command cmWindowTop = 524;
inline constexpr Command cmWindowBottom = 525;
inline constexpr Command cmInsertLine = 526;
inline constexpr Command cmTab = 527;
// Broadcast by a file editor whose file name changed: the window's title.
inline constexpr Command cmUpdateTitle = 540;
// The editor's codes, for the program's check that no code is used twice.
inline constexpr std::array kEditorCommands{
    cmCharLeft,  cmCharRight,    cmWordLeft,   cmWordRight, cmLineStart,   cmLineEnd,    cmLineUp,     cmLineDown,
    cmPageUp,    cmPageDown,     cmTextStart,  cmTextEnd,   cmNewLine,     cmBackSpace,  cmDelChar,    cmDelWord,
    cmDelStart,  cmDelEnd,       cmDelLine,    cmInsMode,   cmStartSelect, cmHideSelect, cmIndentMode, cmEndSelect,
    cmWindowTop, cmWindowBottom, cmInsertLine, cmTab,       cmUpdateTitle};

class TEditor : public TView, public TGapBuffer {
 public:
  // The scroll bars and the indicator may be null; they belong to the owner
  // and must outlive the editor (they do: the owner destroys its subviews in
  // front-to-back order and the editor is inserted last). When the text pool
  // cannot give first_size bytes the editor reports edOutOfMemory and is
  // invalid (valid(cmValid) false).
  TEditor(const TRect& bounds, TScrollBar* h_scroll_bar, TScrollBar* v_scroll_bar, TIndicator* indicator,
          std::size_t first_size = kBufFirstSize, std::size_t grow_step = kBufGrowStep);
  ~TEditor() override;

  // The application's one clipboard editor, or none. Not owned.
  static TEditor* clipboard;
  // The hook for every editor's questions and reports.
  static TEditorDialog EditorDialog;
  // The last search: shared by all editors, so Search again works anywhere.
  static CountedString<kMaxFindStrLen> findStr;
  static CountedString<kMaxReplaceStrLen> replaceStr;
  static std::uint16_t editorFlags;  // ef* bits of the last find or replace

  void draw() override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t state_flag, bool enable) override;
  void changeBounds(const TRect& bounds) override;
  bool valid(std::uint16_t command) override;

  bool isClipboard() const { return clipboard == this; }
  // The commands an active editor looks after (cut, copy, paste, undo, redo,
  // clear, save, save as, find, replace, search again); an application
  // disables them at start, and an editor disables them when it stops being
  // active.
  static TCommandSet editingCommands();

  // Clipboard operations; false when nothing was done (no clipboard, this is
  // the clipboard, nothing marked, or the buffer could not grow).
  bool clipCopy();
  bool clipCut();
  bool clipPaste();
  // Replaces the marked block (or inserts at the cursor) by editor's marked
  // block; marks the inserted text when this is the clipboard.
  bool insertFrom(TEditor* editor);

  // Find, replace and search again with the last settings; see doSearchReplace.
  void find();
  void replace();
  // Searches from the cursor; with efDoReplace replaces (asking first under
  // efPromptOnReplace), and goes on to the end under efReplaceAll.
  void doSearchReplace();
  // Marks the next occurrence of findStr at or after the cursor.
  bool search(std::string_view what, std::uint16_t options);

  // Scrolls so that column x and line y are the view's top left.
  void scrollTo(int x, int y);
  // Enables or disables the editing commands by the state of the text; does
  // nothing unless the editor is active.
  virtual void updateCommands();
  // Brings cursor, scroll bars, indicator and screen in line with the text.
  void update();

  // Reflows to rightMargin the paragraph under the cursor, or every
  // paragraph of the marked block, as one undo step (see reflow.h); the
  // cursor goes to the end of what was reflowed. False when nothing changed.
  bool justify();
  // Reflows, as one undo step, the paragraphs among the whole lines of
  // from..to that hold a line of more than wider_than columns, to rightMargin
  // (or wider_than, when that is less). Returns the end of those lines now.
  std::uint16_t justifyWide(std::uint16_t from, std::uint16_t to, int wider_than);

  // The column that wrapping and Justify fill lines to, and whether a word
  // typed past it moves to a new line of its own (not in a paste).
  int rightMargin = 76;
  bool wrapAsYouType = false;

  // Shows long lines wrapped at the view's width (rows of a line's
  // characters, broken where the next one would not fit) instead of
  // scrolling sideways; the text does not change. The cursor keys, Home and
  // End, the page keys, the mouse and the scroll limits go by rows.
  void setWrappedDisplay(bool wrapped);
  bool wrappedDisplay() const { return wrapped_; }

  // Typing replaces the character under the cursor instead of inserting.
  bool overwrite = false;
  // Enter indents the new line like the one it leaves.
  bool autoIndent = true;
  // Cursor movements mark text (Ctrl+K B until Ctrl+K K).
  bool selecting = false;
  TPoint delta;   // column and line shown at the view's top left
  TPoint limit;   // columns and lines the scroll bars span
  TPoint curPos;  // the cursor's column and line in the text

  TScrollBar* hScrollBar;
  TScrollBar* vScrollBar;
  TIndicator* indicator;

 protected:
  // Reports edOutOfMemory when an edit was refused; gives ok back.
  bool checkEdit(bool ok);

 private:
  // What a change is, for the undo steps: a run of typing or of deleting
  // is one step (typing up to the start of the next word), anything else a
  // step of its own.
  enum class EditKind { typing, deleting, other };
  void startEdit(EditKind kind);
  void beginPaste();
  void endPaste();
  // A typed key or line end: notes the burst it may begin or go on with.
  void typedAhead(bool line_end);
  void endBurst();
  // Restores the spaces that the burst's wraps made line ends of.
  void unwrapBurst();
  // Tells of a refused edit: at once, or once after the input at hand.
  void reportOutOfMemory();
  void convertKey(TEvent& event);
  bool doCommand(Command command);
  void typeChar(char32_t c);
  // After a character typed at the cursor: the word before it moves to a
  // line of its own when the cursor went past the margin.
  void wrapTypedWord();
  // Replaces the whole lines from..to by reflowed, one undo step; the
  // cursor goes after them. False when nothing changed.
  bool replaceLines(std::uint16_t from, std::uint16_t to, const std::string& reflowed);
  void newLine();
  void moveCursor(std::uint16_t p);
  void handleMouse(TEvent& event);
  std::uint16_t positionAt(TPoint local) const;
  // Unless the view was scrolled on purpose (track_ cleared), scrolls it to
  // show the cursor; wrapped, gives the cursor's row on the view (size.y
  // when it is not on it).
  void trackCursor();
  int trackCursorRow(std::uint16_t cursor_row);

  // The layout: what the screen's rows show. Unwrapped a row is a whole
  // line, shifted by delta.x; wrapped, each of a line's rows holds the
  // characters that fit the view's width. A row is named by the position it
  // starts at. Drawing, the cursor, the mouse, the page moves and the scroll
  // limits all go through these.
  std::uint16_t rowOf(std::uint16_t p) const;  // the row that shows p
  std::uint16_t rowEnd(std::uint16_t row) const;
  // The same for a row that begins at the line's column col, in the line
  // that ends at line_end; end_col (when given) receives the column where
  // it ends.
  std::uint16_t rowEndFrom(std::uint16_t row, int col, std::uint16_t line_end, int* end_col) const;
  // A walk down the rows that carries what each step needs (the row's
  // column, its line's end, its own end and the column there), so that a
  // step costs only the next row's characters.
  struct RowWalk {
    std::uint16_t row;
    int col;
    std::uint16_t line_end;
    std::uint16_t end;
    int end_col;
  };
  RowWalk rowWalk(std::uint16_t row) const;
  // The next row, or false at the text's last one.
  bool stepDown(RowWalk& walk) const;
  // The rows from top down to row (size.y at most, when it is that far or
  // above top).
  int rowsDownTo(std::uint16_t top, std::uint16_t row) const;
  int rowColumn(std::uint16_t row) const;  // the line's column the row begins at
  std::optional<std::uint16_t> nextRow(std::uint16_t row) const;
  // Whether the row from row to next (columns wide) is its line's last and
  // fills the view's width: the line's end then begins a row of its own,
  // which holds nothing but the cursor.
  bool fillsLastRow(std::uint16_t row, std::uint16_t next, std::uint16_t line_end, int columns) const;
  std::optional<std::uint16_t> prevRow(std::uint16_t row) const;
  // row moved by count rows (as far as the text goes).
  std::uint16_t rowsFrom(std::uint16_t row, int count) const;
  // The position of column col of row (counted from the row's start).
  std::uint16_t positionInRow(std::uint16_t row, int col) const;
  // p moved by count rows, keeping its column in its row.
  std::uint16_t rowMove(std::uint16_t p, int count) const;
  // The row on the view's top line, and the lowest one it may be.
  std::uint16_t topRow() const;
  std::uint16_t lastTopRow() const;
  void setTopRow(std::uint16_t row);
  // The top row moved by count rows, no lower than the last screenful.
  void scrollRows(int count);

  // Wrapped, the vertical scroll bar counts rows: the rows of each line are
  // kept (counted again only for the lines an edit changed) so that the
  // bar's range costs a sum, not a layout of the whole text.
  void linesChanged(int first, int removed, int added) override;
  void forgetRowCounts();
  int rowsOfLine(std::uint16_t line_start) const;
  void countRows();  // every line whose rows are not known
  int rowCount();
  // The index among the text's rows of row, and the row of an index.
  int rowIndex(std::uint16_t row);
  std::uint16_t rowAtIndex(int index);

  int key_state_ = 0;  // 0, or 'Q' / 'K' while a Ctrl+Q / Ctrl+K prefix waits
  EditKind last_edit_ = EditKind::other;
  bool track_ = true;            // the next update scrolls the cursor into view
  bool extend_ = false;          // the command being run came with Shift held
  bool from_key_ = false;        // the command being run came from a key
  bool pasting_ = false;         // between cmPasteBegin and cmPasteEnd
  bool paste_refused_ = false;   // an edit of the paste was refused: the rest is dropped
  bool paste_kept_undo_ = true;  // canUndo before the paste (the paste records its step anyway)
  bool in_burst_ = false;        // typing while more input waits
  bool burst_grouped_ = false;   // the burst held a line end: its changes are one step
  std::size_t burst_mark_ = 0;   // the undo history's mark where the burst began
  struct BurstWrap {
    std::uint16_t at;    // the line end the wrap put in
    std::string spaces;  // what it stood in for
  };
  std::vector<BurstWrap> burst_wraps_;    // the burst's wraps, in the order made
  bool wrapped_ = false;                  // see setWrappedDisplay
  std::uint16_t top_ = 0;                 // wrapped: the row on the view's top line
  std::vector<std::uint16_t> line_rows_;  // wrapped: the rows of each line; 0: not counted
  int rows_counted_ = 0;                  // the sum of line_rows_
  int uncounted_from_ = 0;                // the lines from .. to-1 hold every 0 of line_rows_
  int uncounted_to_ = 0;
  int rows_above_line_ = 0;  // the rows of the lines above this line
  int rows_above_ = 0;
};

}  // namespace tv
