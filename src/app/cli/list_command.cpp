/*
 * Prints a packet's messages while they are being read, as aligned lines or as one JSON document.
 * RunList picks the packet and gives PrintListing a reader; the reader hands each message to
 * Printer::Message, and Printer::End closes the output once the reader has returned. The base
 * class Printer keeps the order of beginning, messages and end, while the derived classes only add
 * each part's text to text_.
 */
#include "app/cli/list_command.h"

#include <string>

#include "app/cli/json_text.h"
#include "contents/packet_contents.h"
#include "packet/packer_config.h"
#include "text/codepage.h"

namespace cli {

namespace {

std::string Count(std::size_t n) { return std::to_string(n) + (n == 1 ? " message" : " messages"); }

// How a listing is printed: its beginning, which waits for the first message
// (a packet that cannot be read prints nothing), each message, its end.
// Each part is made in text_, then put out whole.
class Printer {
 public:
  Printer(const std::string& packet, tv::Output& out) : packet_(packet), out_(out) {}
  virtual ~Printer() = default;

  void Message(const contents::MessageSummary& m) {
    Begin();
    PrintMessage(m);
    Put();
  }
  void End(const contents::PacketContents& contents) {
    // A packet that was read but holds no messages still gets its beginning from the call below,
    // so the JSON form is a whole document with an empty array.
    if (!contents.read) return;
    Begin();
    PrintEnd(contents);
    Put();
  }

 protected:
  virtual void PrintBegin() = 0;
  virtual void PrintMessage(const contents::MessageSummary& m) = 0;
  virtual void PrintEnd(const contents::PacketContents& contents) = 0;

  // Held by reference, like out_: the caller's objects must outlive the printer, as they do in
  // PrintListing.
  const std::string& packet_;
  std::string text_;
  // Used by JsonPrinter alone, to place commas and to close the array.
  bool any_message_ = false;

 private:
  void Begin() {
    if (begun_) return;
    begun_ = true;
    PrintBegin();
  }
  void Put() {
    out_ << text_;
    // Without this the next part would print again everything before it.
    text_.clear();
  }
  tv::Output& out_;
  bool begun_ = false;
};

// One line of the list, the heading's or a message's: texts in code page 437.
struct Row {
  // These are views, so the texts behind them must last until PrintRow returns. Temporaries made
  // inside the call, such as std::to_string's results, do.
  std::string_view number, date, time, from, to, conference, kind, bytes, first_line;
};

// Each text in UTF-8 after its separator, padded with spaces to its width
// (before it when right-aligned), the last one as it is.
void PrintRow(std::string& o, const Row& r) {
  struct Cell {
    std::string_view before, text;
    std::size_t width;
    bool right;
  };
  const Cell cells[] = {
      {"", r.number, 4, true},   {"  ", r.date, 8, false}, {" ", r.time, 5, false},
      {"  ", r.from, 25, false}, {"  ", r.to, 25, false},  {"  ", r.conference, 4, true},
      {"  ", r.kind, 7, false},  {"  ", r.bytes, 5, true}, {"  ", r.first_line, 0, false},
  };
  for (const Cell& c : cells) {
    o += c.before;
    // The width is measured on the code page 437 bytes, one per character, because the UTF-8 form
    // can take more bytes than columns. The number 12 in width 4 gets 2 spaces; a text longer than
    // its width gets none and is printed whole, moving the rest of its line to the right.
    const std::size_t pad = c.width > c.text.size() ? c.width - c.text.size() : 0;
    if (c.right) o.append(pad, ' ');
    text::appendCp437AsUtf8(o, c.text);
    if (!c.right) o.append(pad, ' ');
  }
  o += '\n';
}

class LinesPrinter : public Printer {
 public:
  using Printer::Printer;

 protected:
  void PrintBegin() override {
    PrintRow(text_, {"#", "Date", "Time", "From", "To", "Conf", "Kind", "Bytes", "First line"});
  }
  void PrintMessage(const contents::MessageSummary& m) override {
    PrintRow(text_, {std::to_string(m.number), m.date, m.time, m.from, m.to, std::to_string(m.conference),
                     m.is_private ? "private" : "public", std::to_string(m.body_bytes), m.first_line});
  }
  void PrintEnd(const contents::PacketContents& contents) override {
    // After damage the count is left out, since it would pass for the packet's full total.
    if (contents.status.ok()) text_ += Count(contents.count) + " in " + packet_ + '\n';
  }
};

class JsonPrinter : public Printer {
 public:
  using Printer::Printer;

 protected:
  void PrintBegin() override { text_ += "{\n  \"packet\": " + JsonString(packet_) + ",\n  \"messages\": ["; }
  void PrintMessage(const contents::MessageSummary& m) override {
    std::string& o = text_;
    // The comma goes before each message but the first, because a message cannot know here whether
    // another will follow.
    o += any_message_ ? ",\n" : "\n";
    any_message_ = true;
    o += "    {\"number\": " + std::to_string(m.number);
    // JsonString expects UTF-8, so code page 437 text is converted first; raw bytes above 0x7F
    // could otherwise come out as U+FFFD.
    o += ", \"date\": " + JsonString(text::cp437ToUtf8(m.date));
    o += ", \"time\": " + JsonString(text::cp437ToUtf8(m.time));
    o += ", \"from\": " + JsonString(text::cp437ToUtf8(m.from));
    o += ", \"to\": " + JsonString(text::cp437ToUtf8(m.to));
    o += ", \"conference\": " + std::to_string(m.conference);
    o += m.is_private ? ", \"public\": false" : ", \"public\": true";
    o += ", \"body_bytes\": " + std::to_string(m.body_bytes);
    o += ", \"first_line\": " + JsonString(text::cp437ToUtf8(m.first_line)) + "}";
  }
  void PrintEnd(const contents::PacketContents& contents) override {
    std::string& o = text_;
    // With no messages the bracket closes on the line that opened it, giving [].
    o += any_message_ ? "\n  ]" : "]";
    o += ",\n  \"count\": " + std::to_string(contents.count);
    if (!contents.status.ok()) o += ",\n  \"error\": " + JsonString(contents.status.text);
    o += "\n}\n";
  }
};

}  // namespace

contents::PacketContents PrintListing(const std::string& packet, bool json, tv::Output& out,
                                      const ContentsReader& read) {
  LinesPrinter lines(packet, out);
  JsonPrinter json_printer(packet, out);
  // The cast gives both branches the common type Printer. The printer not chosen gets no calls and
  // so writes nothing.
  Printer& printer = json ? static_cast<Printer&>(json_printer) : lines;
  const contents::PacketContents contents = read([&](const contents::MessageSummary& m) { printer.Message(m); });
  printer.End(contents);
  return contents;
}

int RunList(const ParsedArguments& args, tv::Output& out, tv::Output& err) {
  std::string packet;
  if (const packet::Status chosen = contents::ChoosePacket(args.operands, 0, packet); !chosen.ok()) {
    err << "tarvik: " << chosen.text << '\n';
    return 1;
  }
  packet::PackerConfig config;
  packet::InitPackerConfig(config);  // a missing unzip is told when the archive is read
  const contents::PacketContents contents = PrintListing(
      packet, args.Has("--json"), out,
      [&](const contents::SummaryVisitor& each) { return contents::ReadPacketContents(packet, config, each); });
  if (contents.status.ok()) return 0;
  err << "tarvik: " << contents.status.text << '\n';
  return 1;
}

}  // namespace cli
