/*
 * Feeds raw terminal bytes to a decoder and checks the key, mouse, paste and timing events that
 * come out. Bytes go in with feed(), stamped with a time the test chooses, and events are drawn
 * with next() until it has none; no real clock is involved, so a delay is tested exactly by
 * passing later times. waitTime() tells how long until the decoder has something to do by itself,
 * with -1 for nothing pending. Table tests mostly build a fresh decoder per case, while tests
 * about order and time keep the fixture's one and pass times that move forward.
 */
#include "tv/driver/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tv {
namespace {

using Millis = TInputDecoder::Millis;

// The modifier bits expected in controlKeyState; a table row joins them with | when two keys are
// held.
constexpr std::uint16_t kShift = kbLeftShift;
constexpr std::uint16_t kCtrl = kbCtrlShift;
constexpr std::uint16_t kAlt = kbAltShift;

class InputDecoderTest : public ::testing::Test {
 protected:
  // Every event ready at time now.
  std::vector<TEvent> take(Millis now) {
    std::vector<TEvent> events;
    while (auto e = decoder_.next(now)) {
      events.push_back(*e);
      if (e->what == evMouseAuto) break;  // it would come again at once otherwise
    }
    return events;
  }
  std::vector<TEvent> feedAndTake(const std::string& bytes, Millis now) {
    decoder_.feed(bytes, now);
    return take(now);
  }

  TInputDecoder decoder_;
};

std::vector<KeyCode> keyCodes(const std::vector<TEvent>& events) {
  std::vector<KeyCode> codes;
  // Events that are no key become 0xFFFF instead of being skipped, so a list also shows where a
  // paste command or mouse event stood.
  for (const TEvent& e : events) codes.push_back(e.what == evKeyDown ? e.keyDown.keyCode : 0xFFFF);
  return codes;
}

// The characters of the kbCharacter events among events.
std::u32string characters(const std::vector<TEvent>& events) {
  std::u32string typed;
  for (const TEvent& e : events) {
    // ASCII keys carry their character in the key code and are passed over here: feeding the bytes
    // of a sharp s and a z gives just the sharp s.
    if (e.what == evKeyDown && e.keyDown.keyCode == kbCharacter) typed += e.keyDown.character;
  }
  return typed;
}

struct KeyCase {
  const char* name;
  std::string bytes;
  // Where two modifiers compete, Ctrl decides the code and state keeps both: Ctrl+Shift+F5 has the
  // code of Ctrl+F5. Arrows have no code of their own for Shift, so Shift+Up is kbUp with kShift.
  KeyCode code;
  std::uint16_t state;
  char32_t character = 0;  // with kbCharacter
};

// Each sequence gives one key at once, with the code and the modifiers held.
TEST_F(InputDecoderTest, TerminalSequencesGiveTheirKeyCodes) {
  // In the xterm forms the modifier parameter is 1 plus Shift 1, Alt 2 and Ctrl 4, so the 6 in
  // "\x1b[1;6C" is 1 + 5, Ctrl with Shift. A meta byte is the character plus 0x80: 0xF8 is x and
  // 0xB1 is 1. Some literals are split because a hex escape would otherwise take the following f,
  // 1 or 0 as one more digit.
  const KeyCase cases[] = {
      // xterm, tmux, GNOME and Konsole (xterm-style sequences).
      {"F1 SS3", "\x1bOP", kbF1, 0},
      {"F4 SS3", "\x1bOS", kbF4, 0},
      {"F5", "\x1b[15~", kbF5, 0},
      {"F6", "\x1b[17~", kbF6, 0},
      {"F9", "\x1b[20~", kbF9, 0},
      {"F10", "\x1b[21~", kbF10, 0},
      {"F11", "\x1b[23~", kbF11, 0},
      {"F12", "\x1b[24~", kbF12, 0},
      {"Shift+F1", "\x1b[1;2P", kbShiftF1, kShift},
      {"Shift+F6", "\x1b[17;2~", kbShiftF6, kShift},
      {"Shift+F10", "\x1b[21;2~", kbShiftF10, kShift},
      {"Ctrl+F1", "\x1b[1;5P", kbCtrlF1, kCtrl},
      {"Ctrl+F5", "\x1b[15;5~", kbCtrlF5, kCtrl},
      {"Ctrl+F10", "\x1b[21;5~", kbCtrlF10, kCtrl},
      {"Alt+F1", "\x1b[1;3P", kbAltF1, kAlt},
      {"Alt+F3", "\x1b[1;3R", kbAltF3, kAlt},
      {"Alt+F10", "\x1b[21;3~", kbAltF10, kAlt},
      {"Ctrl+Shift+F5 (Ctrl wins)", "\x1b[15;6~", kbCtrlF5, kCtrl | kShift},
      {"Shift+F12", "\x1b[24;2~", 0x8800, kShift},
      {"Shift+F2 old SS3 form", "\x1bO2Q", 0x5500, kShift},
      {"Ctrl+F3 SS3 with parameters", "\x1bO1;5R", 0x6000, kCtrl},
      {"Up", "\x1b[A", kbUp, 0},
      {"Up application mode", "\x1bOA", kbUp, 0},
      {"Down", "\x1b[B", kbDown, 0},
      {"Right", "\x1b[C", kbRight, 0},
      {"Left", "\x1b[D", kbLeft, 0},
      {"Shift+Up", "\x1b[1;2A", kbUp, kShift},
      {"Shift+Right", "\x1b[1;2C", kbRight, kShift},
      {"Ctrl+Left", "\x1b[1;5D", kbCtrlLeft, kCtrl},
      {"Ctrl+Right", "\x1b[1;5C", kbCtrlRight, kCtrl},
      {"Ctrl+Up", "\x1b[1;5A", kbCtrlUp, kCtrl},
      {"Ctrl+Down", "\x1b[1;5B", kbCtrlDown, kCtrl},
      {"Ctrl+Shift+Right", "\x1b[1;6C", kbCtrlRight, kCtrl | kShift},
      {"Alt+Down", "\x1b[1;3B", 0xA000, kAlt},
      {"Home", "\x1b[H", kbHome, 0},
      {"Home application mode", "\x1bOH", kbHome, 0},
      {"End", "\x1b[F", kbEnd, 0},
      {"End application mode", "\x1bOF", kbEnd, 0},
      {"Shift+Home", "\x1b[1;2H", kbHome, kShift},
      {"Shift+End", "\x1b[1;2F", kbEnd, kShift},
      {"Ctrl+Home", "\x1b[1;5H", kbCtrlHome, kCtrl},
      {"Ctrl+End", "\x1b[1;5F", kbCtrlEnd, kCtrl},
      {"PgUp", "\x1b[5~", kbPgUp, 0},
      {"PgDn", "\x1b[6~", kbPgDn, 0},
      {"Shift+PgDn", "\x1b[6;2~", kbPgDn, kShift},
      {"Ctrl+PgUp", "\x1b[5;5~", kbCtrlPgUp, kCtrl},
      {"Ctrl+PgDn", "\x1b[6;5~", kbCtrlPgDn, kCtrl},
      {"Ins", "\x1b[2~", kbIns, 0},
      {"Shift+Ins", "\x1b[2;2~", kbShiftIns, kShift},
      {"Ctrl+Ins", "\x1b[2;5~", kbCtrlIns, kCtrl},
      {"Del", "\x1b[3~", kbDel, 0},
      {"Shift+Del", "\x1b[3;2~", kbShiftDel, kShift},
      {"Ctrl+Del", "\x1b[3;5~", kbCtrlDel, kCtrl},
      {"Shift+Tab", "\x1b[Z", kbShiftTab, kShift},
      {"keypad Enter", "\x1bOM", kbEnter, 0},
      {"keypad plus", "\x1bOk", '+', 0},
      {"keypad 7", "\x1bOw", '7', 0},
      // rxvt.
      {"rxvt F1", "\x1b[11~", kbF1, 0},
      {"rxvt F3", "\x1b[13~", kbF3, 0},
      {"rxvt Ctrl+F5", "\x1b[15^", kbCtrlF5, kCtrl},
      {"rxvt Shift+F6", "\x1b[29~", kbShiftF6, kShift},
      {"rxvt Shift+F10", "\x1b[34~", kbShiftF10, kShift},
      {"rxvt Home", "\x1b[7~", kbHome, 0},
      {"rxvt End", "\x1b[8~", kbEnd, 0},
      {"rxvt Shift+Home", "\x1b[7$", kbHome, kShift},
      {"rxvt Ctrl+End", "\x1b[8^", kbCtrlEnd, kCtrl},
      {"rxvt Shift+Ins", "\x1b[2$", kbShiftIns, kShift},
      {"rxvt Ctrl+Del", "\x1b[3^", kbCtrlDel, kCtrl},
      {"rxvt Ctrl+Shift+Del", "\x1b[3@", kbCtrlDel, kCtrl | kShift},
      {"rxvt Shift+Up", "\x1b[a", kbUp, kShift},
      {"rxvt Shift+Left", "\x1b[d", kbLeft, kShift},
      {"rxvt Ctrl+Left", "\x1bOd", kbCtrlLeft, kCtrl},
      {"rxvt Ctrl+Down", "\x1bOb", kbCtrlDown, kCtrl},
      {"rxvt Alt+Up", "\x1b\x1b[A", 0x9800, kAlt},
      {"rxvt Alt+F3", "\x1b\x1b[13~", kbAltF3, kAlt},
      {"rxvt Alt+F1 SS3", "\x1b\x1bOP", kbAltF1, kAlt},
      // Linux console.
      {"console F1", "\x1b[[A", kbF1, 0},
      {"console F5", "\x1b[[E", kbF5, 0},
      {"console Home", "\x1b[1~", kbHome, 0},
      {"console End", "\x1b[4~", kbEnd, 0},
      {"console Shift+F3", "\x1b[25~", 0x5600, kShift},
      // Alt with letters, digits and the rest: Esc first.
      {"Alt+X", "\x1bx", kbAltX, kAlt},
      {"Alt+Shift+X", "\x1bX", kbAltX, kAlt | kShift},
      {"Alt+F",
       "\x1b"
       "f",
       kbAltF, kAlt},
      {"Alt+T", "\x1bt", kbAltT, kAlt},
      {"Alt+1",
       "\x1b"
       "1",
       kbAlt1, kAlt},
      {"Alt+0",
       "\x1b"
       "0",
       kbAlt0, kAlt},
      {"Alt+Space", "\x1b ", kbAltSpace, kAlt},
      {"Alt+Backspace DEL", "\x1b\x7f", kbAltBack, kAlt},
      {"Alt+Backspace BS", "\x1b\x08", kbAltBack, kAlt},
      {"Alt+minus", "\x1b-", 0x8200, kAlt},
      {"Alt+Enter", "\x1b\r", 0x1C00, kAlt},
      {"Alt+Ctrl+A", "\x1b\x01", kbCtrlA, kAlt | kCtrl},
      {"Alt+sharp s", "\x1b\xc3\x9f", kbCharacter, kAlt, U'\u00DF'},
      // Alt as the eighth bit.
      {"meta Alt+X", "\xf8", kbAltX, kAlt},
      {"meta Alt+1", "\xb1", kbAlt1, kAlt},
      {"meta Alt+Space", "\xa0", kbAltSpace, kAlt},
      // Control bytes.
      {"Ctrl+A", "\x01", kbCtrlA, kCtrl},
      {"Ctrl+Y", "\x19", kbCtrlY, kCtrl},
      {"Ctrl+Z", "\x1a", kbCtrlZ, kCtrl},
      {"Ctrl+backslash", "\x1c", 0x2B1C, kCtrl},
      {"Backspace BS", "\x08", kbBack, 0},
      {"Backspace DEL", "\x7f", kbBack, 0},
      {"Tab", "\t", kbTab, 0},
      {"Enter", "\r", kbEnter, 0},
      {"Ctrl+Enter", "\n", kbCtrlEnter, kCtrl},
      // Typed characters: ASCII as its code, any other as itself.
      {"a", "a", 'a', 0},
      {"space", " ", ' ', 0},
      {"tilde", "~", '~', 0},
      {"sharp s", "\xc3\x9f", kbCharacter, 0, U'\u00DF'},
      {"e acute", "\xc3\xa9", kbCharacter, 0, U'\u00E9'},
      {"box horizontal", "\xe2\x94\x80", kbCharacter, 0, U'\u2500'},
      {"pound", "\xc2\xa3", kbCharacter, 0, U'\u00A3'},
      {"emoji", "\xf0\x9f\x98\x80", kbCharacter, 0, U'\U0001F600'},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TInputDecoder decoder;
    // Fed and read at time 0, so a complete sequence has to come out without any delay. 0xF8 can
    // come at once too, since it begins no UTF-8 character and there is nothing to wait for.
    decoder.feed(c.bytes, 0);
    const auto e = decoder.next(0);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->what, evKeyDown);
    EXPECT_EQ(e->keyDown.keyCode, c.code) << std::hex << e->keyDown.keyCode;
    EXPECT_EQ(e->keyDown.controlKeyState, c.state);
    // Zero unless the code is kbCharacter; ASCII is told by its key code alone.
    EXPECT_EQ(e->keyDown.character, c.character);
    EXPECT_FALSE(decoder.next(0).has_value());
    EXPECT_EQ(decoder.waitTime(0), -1);  // nothing left waiting
  }
}

// Reports and sequences that are no key leave nothing, and what follows them
// is decoded as usual.
TEST_F(InputDecoderTest, UnknownSequencesAreDropped) {
  struct Case {
    const char* name;
    // Built by length where the byte is zero, as a string made from a literal would end at it.
    std::string bytes;
    std::vector<KeyCode> before_q;
  };
  // A control byte inside a sequence ends it and still counts as a key, so "\x1b[1;\x01" loses its
  // first four bytes and gives Ctrl+A.
  const Case cases[] = {
      {"device attributes report", "\x1b[?1;2c", {}},
      {"window size report", "\x1b[8;50;132t", {}},
      {"unknown tilde key", "\x1b[99~", {}},
      {"keypad centre", "\x1b[E", {}},
      {"sideways wheel", "\x1b[<66;1;1M", {}},
      {"Ctrl+Space", std::string(1, '\0'), {}},
      {"continuation byte of no letter or digit", "\x80", {}},
      {"sequence broken by a control byte", "\x1b[1;\x01", {kbCtrlA}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInputDecoder decoder;
    // The q shows that the decoder found the right end of the dropped bytes: stopping early would
    // type some of them, stopping late would lose the q.
    decoder.feed(c.bytes + "q", 0);
    std::vector<KeyCode> codes;
    while (auto e = decoder.next(0)) codes.push_back(e->keyDown.keyCode);
    std::vector<KeyCode> expected = c.before_q;
    expected.push_back('q');
    EXPECT_EQ(codes, expected);
  }
}

TEST_F(InputDecoderTest, SequencesSplitAcrossReadsAndRunsOfKeys) {
  // A sequence without its final byte gives nothing yet; the rest arriving at 10 completes it to
  // "\x1b[1;5D", which is Ctrl+Left.
  decoder_.feed("\x1b[1", 0);
  EXPECT_TRUE(take(5).empty());
  EXPECT_EQ(keyCodes(feedAndTake(";5D", 10)), std::vector<KeyCode>{kbCtrlLeft});

  // 0xC3 begins a two-byte UTF-8 character, so it is held back until 0x9F completes the sharp s.
  decoder_.feed("\xc3", 20);
  EXPECT_TRUE(take(25).empty());
  EXPECT_EQ(characters(feedAndTake("\x9f", 30)), U"\u00DF");

  EXPECT_EQ(keyCodes(feedAndTake("\x1b[A\x1b[Bx\x1bOP\x1bx\xc3\x9fz", 40)),
            (std::vector<KeyCode>{kbUp, kbDown, 'x', kbF1, kbAltX, kbCharacter, 'z'}));
  // A meta byte that looks like a UTF-8 lead is Alt when no continuation follows.
  EXPECT_EQ(keyCodes(feedAndTake("\xe1"
                                 "b",
                                 50)),
            (std::vector<KeyCode>{kbAltA, 'b'}));
}

// A slow link may cut a sequence with a pause longer than the Esc delay;
// past "Esc [" it waits longer, so that its rest is not typed into the text.
TEST_F(InputDecoderTest, ASequenceCutByASlowLinkWaitsForItsRest) {
  struct Case {
    const char* name;
    std::string head, tail;
    std::uint16_t what;
    KeyCode code;
  };
  const Case cases[] = {
      {"Ctrl+Left", "\x1b[1", ";5D", evKeyDown, kbCtrlLeft},
      {"Shift+F6", "\x1b[17;", "2~", evKeyDown, kbShiftF6},
      {"Alt+F1 (rxvt)", "\x1b\x1b[1", "1~", evKeyDown, kbAltF1},
      {"mouse wheel", "\x1b[<64;10;", "5M", evMouseWheel, 0},
  };
  Millis t = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    decoder_.feed(c.head, t);
    // Once a byte follows "Esc [" the longer delay applies, counted from the feed; a lone Esc
    // would be given out after kEscDelay.
    EXPECT_EQ(decoder_.waitTime(t), TInputDecoder::kSequenceDelay);
    EXPECT_TRUE(take(t + TInputDecoder::kEscDelay + 100).empty());
    const std::vector<TEvent> events = feedAndTake(c.tail, t + TInputDecoder::kSequenceDelay - 1);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].what, c.what);
    if (c.what == evKeyDown) {
      EXPECT_EQ(events[0].keyDown.keyCode, c.code);
    }
    // Moves the next case away from the times of this one, as all share the fixture's decoder.
    t += 10000;
  }
  // A fragment whose rest never comes is dropped in the end; keys go on.
  decoder_.feed("\x1b[1;5", t);
  EXPECT_TRUE(take(t + TInputDecoder::kSequenceDelay - 1).empty());
  // At the limit itself the fragment goes without a trace: no Esc, and no "1;5" typed as text.
  EXPECT_TRUE(take(t + TInputDecoder::kSequenceDelay).empty());
  EXPECT_EQ(keyCodes(feedAndTake("x", t + TInputDecoder::kSequenceDelay + 1)), std::vector<KeyCode>{'x'});
}

TEST_F(InputDecoderTest, LoneEscReactsAfterTheShortDelay) {
  decoder_.feed("\x1b", 100);
  EXPECT_TRUE(take(100).empty());
  // The wait counts down from the time of the feed, so 10 later it is 10 shorter.
  EXPECT_EQ(decoder_.waitTime(100), TInputDecoder::kEscDelay);
  EXPECT_EQ(decoder_.waitTime(110), TInputDecoder::kEscDelay - 10);
  EXPECT_TRUE(take(100 + TInputDecoder::kEscDelay - 1).empty());
  EXPECT_EQ(keyCodes(take(100 + TInputDecoder::kEscDelay)), std::vector<KeyCode>{kbEsc});
  EXPECT_EQ(decoder_.waitTime(200), -1);

  // The rest of a sequence within the delay makes it a sequence, not Esc.
  decoder_.feed("\x1b", 200);
  EXPECT_EQ(keyCodes(feedAndTake("[A", 200 + TInputDecoder::kEscDelay - 1)), std::vector<KeyCode>{kbUp});

  // Esc O and Esc [ alone are Alt+O and Alt+[; two Escs are two Esc keys.
  decoder_.feed("\x1bO", 300);
  EXPECT_EQ(keyCodes(take(400)), std::vector<KeyCode>{kbAltO});
  decoder_.feed("\x1b[", 500);
  // Bare "Esc [" is given out as a key by 100 later, while one more byte behind it would bring the
  // longer sequence delay.
  EXPECT_EQ(keyCodes(take(600)), std::vector<KeyCode>{0x1A00});
  decoder_.feed("\x1b\x1b", 700);
  // Two Escs are held at first because rxvt sends Alt with a function or arrow key that way:
  // "\x1b\x1b[A" is Alt+Up.
  EXPECT_TRUE(take(710).empty());
  EXPECT_EQ(keyCodes(take(800)), (std::vector<KeyCode>{kbEsc, kbEsc}));

  // A UTF-8 lead left alone is a meta key (0xC3: Alt+C).
  decoder_.feed("\xc3", 900);
  // 0xC3 - 0x80 = 0x43, the letter C.
  EXPECT_EQ(keyCodes(take(1000)), std::vector<KeyCode>{kbAltC});
}

// Pasted text is typed text between the paste's two commands.
TEST_F(InputDecoderTest, BracketedPasteIsTypedText) {
  // CR LF makes one Enter, and the bare LF further on is Enter as well, where outside a paste LF
  // is Ctrl+Enter.
  decoder_.feed("\x1b[200~Hi\r\n\xc3\x9f\t", 0);
  // An Esc inside the paste is dropped and the x behind it typed, not taken as Alt+X.
  decoder_.feed(
      "\xe2\x82\xac\x1b"
      "x\n",
      1);
  // The end marker split over reads, with a pause longer than the Esc delay.
  decoder_.feed("-\x1b[20", 2);
  const std::vector<TEvent> pasted = take(500);
  // 0xFFFF is the paste's opening command. The minus comes out at once while "\x1b[20" is held, as
  // it could begin the end marker.
  EXPECT_EQ(keyCodes(pasted),
            (std::vector<KeyCode>{0xFFFF, 'H', 'i', kbEnter, kbCharacter, kbTab, kbCharacter, 'x', kbEnter, '-'}));
  EXPECT_EQ(characters(pasted), U"\u00DF\u20AC");
  ASSERT_FALSE(pasted.empty());
  EXPECT_EQ(pasted[0].what, evCommand);
  EXPECT_EQ(pasted[0].message.command, cmPasteBegin);
  EXPECT_EQ(decoder_.waitTime(500), -1);  // inside a paste nothing times out
  // "1~" completes the held bytes to "\x1b[201~"; after that Esc x is Alt+X again.
  const std::vector<TEvent> after = feedAndTake("1~\x1bx", 600);
  EXPECT_EQ(keyCodes(after), (std::vector<KeyCode>{0xFFFF, kbAltX}));
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0].what, evCommand);
  EXPECT_EQ(after[0].message.command, cmPasteEnd);
}

// A typed or pasted character comes as the character it is, whatever code
// page 437 has for it: nothing is stood in for.
TEST_F(InputDecoderTest, TypedAndPastedCharactersComeAsTheyAre) {
  struct Case {
    const char* name;
    std::string bytes;
    std::u32string typed;
  };
  const Case cases[] = {
      {"euro", "\u20AC", U"\u20AC"},
      {"quotes and dashes", "\u201C\u201D\u2013\u2014", U"\u201C\u201D\u2013\u2014"},
      {"no-break space", "\u00A0", U"\u00A0"},
      {"emoji", "\U0001F600", U"\U0001F600"},
      {"CJK", "\u65E5\u672C", U"\u65E5\u672C"},
      {"a letter and its combining accent", "e\u0301", U"e\u0301"},
      {"arrows (the glyphs of control bytes)", "\u2190\u2192", U"\u2190\u2192"},
      {"sharp s and beta", "\u00DF\u03B2", U"\u00DF\u03B2"},
  };
  // Both ways must give the same characters, so each row runs once bare and once between the paste
  // markers.
  for (const bool pasted : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (pasted ? ", pasted" : ", typed"));
      TInputDecoder decoder;
      decoder.feed(pasted ? "\x1b[200~" + c.bytes + "\x1b[201~" : c.bytes, 0);
      std::u32string typed;
      while (auto e = decoder.next(0)) {
        if (e->what == evCommand) continue;  // the paste's beginning and end
        EXPECT_EQ(e->keyDown.controlKeyState, 0);
        // typedChar() serves both forms a character comes in: in "e" with its combining accent,
        // the e is an ASCII key code and the accent a kbCharacter.
        typed += e->keyDown.typedChar();
      }
      EXPECT_EQ(typed, c.typed);
    }
  }
}

// Mouse reports: ----------------------------------------------------------

std::string sgr(int code, int column, int row, char final = 'M') {
  // An SGR mouse report: M ends a press or move and m a release, and columns and rows count from
  // 1. In the code, 4 is Shift, 8 Alt, 16 Ctrl, 32 movement and 64 the wheel, added to the button
  // number: 81 = 64 + 16 + 1 is wheel down with Ctrl.
  return "\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) + final;
}

TEST_F(InputDecoderTest, MousePressDragAndRelease) {
  // Left press, two moves with the button down (32 + 0), and the release in the cell of the last
  // move.
  auto events = feedAndTake(sgr(0, 10, 5) + sgr(32, 11, 5) + sgr(32, 12, 6) + sgr(0, 12, 6, 'm'), 0);
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].what, evMouseDown);
  // Column 10, row 5 of the report is {9, 4}, as events count from 0.
  EXPECT_EQ(events[0].mouse.where, (TPoint{9, 4}));
  EXPECT_EQ(events[0].mouse.buttons, mbLeftButton);
  EXPECT_EQ(events[0].mouse.eventFlags, 0);
  for (int i : {1, 2}) {
    EXPECT_EQ(events[i].what, evMouseMove);
    EXPECT_EQ(events[i].mouse.buttons, mbLeftButton);
    EXPECT_EQ(events[i].mouse.eventFlags, meMouseMoved);
  }
  EXPECT_EQ(events[2].mouse.where, (TPoint{11, 5}));
  EXPECT_EQ(events[3].what, evMouseUp);
  EXPECT_EQ(events[3].mouse.where, (TPoint{11, 5}));
  EXPECT_EQ(events[3].mouse.buttons, 0);
  EXPECT_EQ(decoder_.waitTime(0), -1);  // nothing held, so no auto-repeat
}

TEST_F(InputDecoderTest, MouseButtonsModifiersAndWheel) {
  struct Case {
    const char* name;
    std::string bytes;
    std::uint16_t what;
    std::uint8_t buttons;
    std::uint8_t wheel;
    std::uint16_t state;
  };
  // In the old encoding each value is a byte with 32 added, and positions count from 1: 33 + 9 is
  // column 10, which becomes x 9.
  const Case cases[] = {
      {"right press", sgr(2, 1, 1), evMouseDown, mbRightButton, 0, 0},
      {"middle press", sgr(1, 1, 1), evMouseDown, mbMiddleButton, 0, 0},
      {"Shift+click", sgr(4, 1, 1), evMouseDown, mbLeftButton, 0, kShift},
      {"Alt+click", sgr(8, 1, 1), evMouseDown, mbLeftButton, 0, kAlt},
      {"Ctrl+click", sgr(16, 1, 1), evMouseDown, mbLeftButton, 0, kCtrl},
      {"wheel up", sgr(64, 1, 1), evMouseWheel, 0, mwUp, 0},
      {"wheel down", sgr(65, 1, 1), evMouseWheel, 0, mwDown, 0},
      {"Ctrl+wheel down", sgr(81, 1, 1), evMouseWheel, 0, mwDown, kCtrl},
      {"old encoding press", std::string("\x1b[M") + char(32) + char(33 + 9) + char(33 + 4), evMouseDown, mbLeftButton,
       0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInputDecoder decoder;
    decoder.feed(c.bytes, 0);
    const auto e = decoder.next(0);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->what, c.what);
    EXPECT_EQ(e->mouse.buttons, c.buttons);
    EXPECT_EQ(e->mouse.wheel, c.wheel);
    EXPECT_EQ(e->mouse.controlKeyState, c.state);
  }
  // The old encoding's release names no button and lets go of all.
  decoder_.feed(std::string("\x1b[M") + char(32) + char(33 + 9) + char(33 + 4), 0);
  // 35 is 32 + 3, and 3 is the release code.
  decoder_.feed(std::string("\x1b[M") + char(35) + char(33 + 9) + char(33 + 4), 0);
  const auto events = take(0);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].mouse.where, (TPoint{9, 4}));
  EXPECT_EQ(events[1].what, evMouseUp);
  EXPECT_EQ(events[1].mouse.buttons, 0);
}

TEST_F(InputDecoderTest, DoubleClickIsASecondPressInTheSameCellSoonAfter) {
  struct Case {
    const char* name;
    std::string second;
    Millis at;
    bool is_double;
  };
  // The limit itself still counts, one tick more does not. Another cell or button starts a new
  // click however soon it comes.
  const Case cases[] = {
      {"same cell in time", sgr(0, 5, 5), 200, true},
      {"same cell, a slower hand", sgr(0, 5, 5), 450, true},
      {"same cell at the limit", sgr(0, 5, 5), TInputDecoder::kDoubleClickTime, true},
      {"too late", sgr(0, 5, 5), TInputDecoder::kDoubleClickTime + 1, false},
      {"other cell", sgr(0, 6, 5), 100, false},
      {"other button", sgr(2, 5, 5), 100, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TInputDecoder decoder;
    decoder.feed(sgr(0, 5, 5) + sgr(0, 5, 5, 'm'), 0);
    while (decoder.next(0)) {
    }
    decoder.feed(c.second, c.at);
    const auto e = decoder.next(c.at);
    ASSERT_TRUE(e.has_value());
    EXPECT_EQ(e->what, evMouseDown);
    EXPECT_EQ(e->mouse.eventFlags == meDoubleClick, c.is_double);
  }
  // A third quick press starts afresh rather than making another double click.
  for (Millis t : {0, 100, 200}) {
    decoder_.feed(sgr(0, 5, 5) + sgr(0, 5, 5, 'm'), t);
    const auto events = take(t);
    ASSERT_EQ(events.size(), 2u);
    // Just the press at 100 is double. The one at 200 is as close to its forerunner, but that
    // press already belongs to a pair.
    EXPECT_EQ(events[0].mouse.eventFlags == meDoubleClick, t == 100) << t;
  }
}

TEST_F(InputDecoderTest, HeldButtonRepeatsUntilReleased) {
  const Millis delay = TInputDecoder::kAutoRepeatDelay;
  const Millis interval = TInputDecoder::kAutoRepeatInterval;
  ASSERT_EQ(feedAndTake(sgr(0, 3, 4), 0).size(), 1u);
  // The first repeat waits for kAutoRepeatDelay, those after it for kAutoRepeatInterval.
  EXPECT_EQ(decoder_.waitTime(0), delay);
  EXPECT_TRUE(take(delay - 1).empty());
  auto events = take(delay);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, evMouseAuto);
  EXPECT_EQ(events[0].mouse.where, (TPoint{2, 3}));
  EXPECT_EQ(events[0].mouse.buttons, mbLeftButton);
  EXPECT_EQ(decoder_.waitTime(delay), interval);
  EXPECT_TRUE(take(delay + interval - 1).empty());
  EXPECT_EQ(take(delay + interval).size(), 1u);

  // A key press (any other event) puts the next repeat off by an interval.
  const Millis t = delay + interval + 10;
  EXPECT_EQ(keyCodes(feedAndTake("a", t)), std::vector<KeyCode>{'a'});
  // Without the key the repeat would be due at delay + 2 * interval, which is 10 before t +
  // interval, so a repeat that was not put off would show up here.
  EXPECT_TRUE(take(t + interval - 1).empty());
  events = take(t + interval);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, evMouseAuto);

  // Dragging moves where the repeats happen; the release ends them.
  events = feedAndTake(sgr(32, 8, 9), t + 200);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].what, evMouseMove);
  events = take(t + 200 + interval);
  ASSERT_EQ(events.size(), 1u);
  // Repeats follow the pointer: column 8, row 9 is {7, 8}, no longer the {2, 3} of the press.
  EXPECT_EQ(events[0].mouse.where, (TPoint{7, 8}));
  EXPECT_EQ(feedAndTake(sgr(0, 8, 9, 'm'), t + 400).size(), 1u);
  EXPECT_TRUE(take(t + 10000).empty());
  EXPECT_EQ(decoder_.waitTime(t + 10000), -1);
}

TEST_F(InputDecoderTest, ResetForgetsHeldButtonsAndPendingBytes) {
  // Leaves a held left button, which would repeat, and the start of a sequence, which would wait
  // for its rest.
  decoder_.feed(sgr(0, 1, 1) + "\x1b[1", 0);
  decoder_.reset();
  EXPECT_TRUE(take(10000).empty());
  EXPECT_EQ(decoder_.waitTime(10000), -1);
  // Joined to "\x1b[1" these bytes would be Shift+Up; with nothing pending they are three typed
  // characters.
  EXPECT_EQ(keyCodes(feedAndTake(";2A", 10000)), (std::vector<KeyCode>{';', '2', 'A'}));
}

}  // namespace
}  // namespace tv
