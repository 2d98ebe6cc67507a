/*
 * Feeds byte streams to the interpreter and compares the glyphs, the paper position and the count
 * of skipped commands with expected values. Glyphs are first turned into short text, so that a
 * printout is checked as a list of strings. Positions are in 1/120 inch across and 1/2160 inch
 * down: a pica character is 12 wide and a line of 1/6 inch is 360 deep. A table covers single
 * streams; the later tests cover wrapping, state kept between streams and arbitrary bytes.
 */
#include "escp/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar::escp {
namespace {

// A glyph as "code column,line width" and its styles: c condensed, l elite, E emphasized,
// D double-strike, W double-wide, I italic, U underline, Q letter quality, ^ super, _ sub.
std::string Describe(const Glyph& glyph) {
  // The code is written as a raw character, so the text of an underlined blank begins with two
  // spaces: its own and the separator.
  std::string text = std::string(1, static_cast<char>(glyph.code)) + " " +
                     std::to_string(glyph.column) + "," + std::to_string(glyph.line) + " " +
                     std::to_string(glyph.width);
  const Style& s = glyph.style;
  // The flags are added in a fixed order that expected texts must follow: condensed and emphasized
  // give "cE", not "Ec". Without flags there is no trailing space.
  std::string flags;
  if (s.condensed) flags += 'c';
  if (s.elite) flags += 'l';
  if (s.emphasized) flags += 'E';
  if (s.doubleStrike) flags += 'D';
  if (s.doubleWide) flags += 'W';
  if (s.italic) flags += 'I';
  if (s.underline) flags += 'U';
  if (s.letterQuality) flags += 'Q';
  if (s.script == Script::kSuper) flags += '^';
  if (s.script == Script::kSub) flags += '_';
  return flags.empty() ? text : text + " " + flags;
}

std::vector<std::string> Describe(const Printout& printout) {
  std::vector<std::string> lines;
  for (const Glyph& glyph : printout.glyphs) lines.push_back(Describe(glyph));
  return lines;
}

Printout InterpretText(const std::string& bytes, int type) {
  // The explicit size keeps zero bytes in the stream, where they serve as parameters, as in ESC !
  // 0.
  return Interpret({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, type);
}

// These are strings, not literals, so that + can join them to the literals beside them.
const std::string E = "\x1b";
const std::string SI = "\x0f";
const std::string DC2 = "\x12";

struct Case {
  const char* what;
  std::string bytes;
  int type;
  std::vector<std::string> glyphs;
  // A case that leaves out the last two values expects the paper not to have moved and nothing to
  // be skipped.
  std::int64_t paperEnd = 0;
  int skipped = 0;
};

TEST(Interpreter, BytesBecomeGlyphsAtTheirPlaces) {
  // Some literals are split after a hex escape, because "\x04A" would be read as the single byte
  // 4A. A zero byte is added as a char, since a plain literal turned into a string ends at it.
  // Line positions follow from the unit of ESC 3: 18/216 inch is 18 * 10 = 180, 18/144 inch is 18
  // * 15 = 270, and 15/180 inch is 15 * 12 = 180.
  const Case cases[] = {
      {"pica: 10 to the inch", "AB", 1, {"A 0,0 12", "B 12,0 12"}},
      {"SI condensed at 120/7 to the inch, DC2 back to pica",
       SI + "AB" + DC2 + "C",
       1,
       {"A 0,0 7 c", "B 7,0 7 c", "C 14,0 12"}},
      {"ESC ! 4 is condensed, ESC ! 0 cancels it",
       E + "!\x04" + "A" + E + "!" + '\0' + "B",
       4,
       {"A 0,0 7 c", "B 7,0 12"}},
      {"ESC ! cancels the SI condensed and ESC E it does not select",
       SI + E + "E" + E +
           "!\x01"
           "A",
       1,
       {"A 0,0 10 l"}},
      {"ESC ! bits: emphasized, double-strike, double-wide, italic, underline",
       E + "!\xf8" + "A",
       1,
       {"A 0,0 24 EDWIU"}},
      {"ESC ! condensed elite", E + "!\x05" + "AB", 4, {"A 0,0 6 cl", "B 6,0 6 cl"}},
      {"superscript keeps the pitch; ESC T ends it; ESC S 1 is subscript",
       E + "S0A" + E + "TB" + E + "S\x01" + "C",
       1,
       {"A 0,0 12 ^", "B 12,0 12", "C 24,0 12 _"}},
      {"9-pin: emphasized wins over condensed, which comes back after ESC F",
       SI + E + "EA" + E + "FB",
       1,
       {"A 0,0 12 E", "B 12,0 7 c"}},
      {"24-pin: emphasized and condensed combine", SI + E + "EA", 4, {"A 0,0 7 cE"}},
      {"double-strike on and off", E + "GA" + E + "HB", 2, {"A 0,0 12 D", "B 12,0 12"}},
      {"draft and letter quality",
       E + "x1A" + E + "x" + '\0' + "B",
       4,
       {"A 0,0 12 Q", "B 12,0 12"}},
      {"type 1: ESC 3 in 1/216 inch",
       E + "3\x12" + "A\r\nB\r\n",
       1,
       {"A 0,0 12", "B 0,180 12"},
       360},
      {"type 2: ESC 3 in 1/144 inch",
       E + "3\x12" + "A\r\nB\r\n",
       2,
       {"A 0,0 12", "B 0,270 12"},
       540},
      {"type 3: as type 1", E + "3\x12" + "A\nB", 3, {"A 0,0 12", "B 12,180 12"}, 180},
      {"type 4: ESC 3 in 1/180 inch", E + "3\x0f" + "A\r\nB", 4, {"A 0,0 12", "B 0,180 12"}, 180},
      {"before any ESC 3 a line is 1/6 inch", "A\r\nB", 1, {"A 0,0 12", "B 0,360 12"}, 360},
      {"CR without LF prints over the same line",
       "AB\rC",
       1,
       {"A 0,0 12", "B 12,0 12", "C 0,0 12"}},
      {"LF without CR keeps the column", "AB\nC", 1, {"A 0,0 12", "B 12,0 12", "C 24,360 12"}, 360},
      {"a blank moves the head and leaves no mark unless underlined",
       "A B" + E + "!\x80" + " ",
       1,
       {"A 0,0 12", "B 24,0 12", "  36,0 12 U"}},
      {"codes 0 and 26 print nothing and are no warning",
       std::string("A\0\x1a"
                   "B",
                   4),
       1,
       {"A 0,0 12", "B 12,0 12"}},
      {"a truncated ESC at the end", "A" + E, 1, {"A 0,0 12"}, 0, 1},
      {"a command cut short before its parameter", "A" + E + "3", 1, {"A 0,0 12"}, 0, 1},
      {"unknown commands are skipped whole and counted",
       E + "@" + E + "K\x02" + '\0' + "xy" + E + "C" + '\0' + "\x05" + E + "D\x08\x10" + '\0' + E +
           "(c\x02" + '\0' + "zz" + E + "*\x21\x01" + '\0' + "qqq" + "A",
       1,
       {"A 0,0 12"},
       0,
       6},
      {"an unknown command byte costs only itself",
       E + "zA\x07\x0c" + "B",
       1,
       {"A 0,0 12", "B 12,0 12"},
       0,
       3},
      {"ESC S and ESC x with other values change nothing",
       E + "S5A" + E + "x7B",
       1,
       {"A 0,0 12", "B 12,0 12"},
       0,
       2},
      {"a line exactly one label down",
       E + "3\x12" + std::string(12, '\n') + "A",
       1,
       {"A 0,2160 12"},
       2160},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Printout printout = InterpretText(c.bytes, c.type);
    EXPECT_EQ(Describe(printout), c.glyphs);
    EXPECT_EQ(printout.paperEnd, c.paperEnd);
    EXPECT_EQ(printout.skippedCommands, c.skipped);
    for (const Glyph& glyph : printout.glyphs) EXPECT_EQ(glyph.pins, c.type == 4 ? 24 : 9);
  }
}

TEST(Interpreter, ALineThatPassesTheCarriageGoesOnTheNextLine) {
  // The carriage is 960 wide and holds 80 pica characters: the 80th starts at 79 * 12 = 948 and
  // ends at 960, so the 81st goes to column 0, one line of 360 down.
  const Printout printout = InterpretText(std::string(81, 'W'), 1);
  ASSERT_EQ(printout.glyphs.size(), 81u);
  EXPECT_EQ(Describe(printout.glyphs[79]), "W 948,0 12");
  EXPECT_EQ(Describe(printout.glyphs[80]), "W 0,360 12");
}

// A real printer keeps its modes and paper position from one label's stream to the next, and
// the unit of ESC 3 is that of the type printing now.
TEST(Interpreter, ModesAndPaperCarryOverFromOneStreamToTheNext) {
  std::vector<Glyph> glyphs;
  struct Collect : GlyphSink {
    std::vector<Glyph>& out;
    explicit Collect(std::vector<Glyph>& o) : out(o) {}
    void Place(const Glyph& glyph) override { out.push_back(glyph); }
  } sink(glyphs);
  Interpreter printer(sink, 1);
  const std::string first = SI + E + "S0" + E + "3\x12" + "A\r\n" + E;  // ends inside a command
  printer.Feed({reinterpret_cast<const std::uint8_t*>(first.data()), first.size()});
  // Ending the stream settles the lone ESC, which counts as skipped. The B that opens the next
  // stream is then printed, not taken for its command byte.
  printer.EndOfStream();
  EXPECT_EQ(printer.SkippedCommands(), 1);
  printer.SetPrinterType(2);
  const std::string second = "B\r\nC";
  printer.Feed({reinterpret_cast<const std::uint8_t*>(second.data()), second.size()});
  ASSERT_EQ(glyphs.size(), 3u);
  EXPECT_EQ(Describe(glyphs[1]), "B 0,180 7 c^");
  // What carries over is the number 18 given to ESC 3, not a distance: the first feed was 18 * 10
  // = 180 on type 1, the second is 18 * 15 = 270 on type 2, which makes 450.
  EXPECT_EQ(Describe(glyphs[2]), "C 0,450 7 c^");
  printer.FeedPaperTo(2160);
  printer.FeedPaperTo(1000);  // never back
  EXPECT_EQ(printer.PaperPosition(), 2160);
}

TEST(Interpreter, AnyBytesEndWithoutFailing) {
  std::string bytes;
  unsigned seed = 12345;
  for (int i = 0; i < 200000; ++i) {
    // Unsigned arithmetic wraps, so the fixed seed gives the same bytes on each run. They are
    // taken from bit 16 up because the low bits of such a generator repeat after short periods.
    seed = seed * 1103515245 + 12345;
    bytes.push_back(static_cast<char>(seed >> 16));
  }
  // The shorter prefixes end the stream at other points, where a command may still be waiting for
  // its parameters.
  for (std::size_t cut : {bytes.size(), std::size_t{1}, std::size_t{2}, std::size_t{7777}}) {
    const Printout printout = InterpretText(bytes.substr(0, cut), 1);
    EXPECT_GE(printout.paperEnd, 0);
    for (const Glyph& glyph : printout.glyphs) {
      EXPECT_GE(glyph.column, 0);
      EXPECT_LE(glyph.column + glyph.width, 960);
    }
  }
}

}  // namespace
}  // namespace kestovar::escp
