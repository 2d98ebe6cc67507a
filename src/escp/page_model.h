#pragma once

#include <cstdint>
#include <vector>

// What an ESC/P printer puts on the paper: characters at their places, in the styles they were
// printed in.
namespace kestovar::escp {

// Across the line in 1/120 inch, the finest step of the print head's characters; down the
// paper in 1/2160 inch, a whole number of units of every printer type's line spacing.
inline constexpr int kColumnUnitsPerInch = 120;
inline constexpr int kPaperUnitsPerInch = 2160;

// The character space of one line: 9 dots of 1/72 inch, capitals on the upper seven.
inline constexpr int kCharacterSpaceHeight = kPaperUnitsPerInch * 9 / 72;

enum class Script : std::uint8_t { kNone, kSuper, kSub };

// The modes a character was printed in, after the printer has resolved their conflicts.
struct Style {
  bool condensed = false;
  bool elite = false;
  bool emphasized = false;
  bool doubleStrike = false;
  bool doubleWide = false;
  bool italic = false;
  bool underline = false;
  bool letterQuality = false;
  Script script = Script::kNone;

  friend bool operator==(const Style&, const Style&) = default;
};

struct Glyph {
  std::uint8_t code = 0;    // the printer's character code
  std::int64_t column = 0;  // left edge, 1/120 inch right of the print head's home
  std::int64_t line = 0;    // top of the character space, 1/2160 inch down from the start
  int width = 0;            // the pitch it was printed at, 1/120 inch
  int pins = 9;             // 9 or 24: the head that printed it
  Style style;

  friend bool operator==(const Glyph&, const Glyph&) = default;
};

// Capitals stand on the upper seven dots of the space; descenders reach its bottom.
inline constexpr int kCapitalHeight = kPaperUnitsPerInch * 7 / 72;

// Super- and subscript are two thirds high, the superscript in the upper part of the space,
// the subscript in the lower. Depths below the character's line, in paper units:
int BaselineDepth(const Style& style);
int CapitalHeight(const Style& style);
int InkDepth(const Style& style);

// A whole stream, interpreted.
struct Printout {
  std::vector<Glyph> glyphs;
  std::int64_t paperEnd = 0;  // how far the stream moved the paper
  int skippedCommands = 0;    // commands and codes that print nothing here
};

}  // namespace kestovar::escp
