#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/terminal/cell_style.h"
#include "host/terminal/glyph_encoding.h"
#include "host/terminal/screen_shadow.h"
#include "platform/screen_grid.h"

namespace kestovar {

// The terminfo strings a frame is written with; parameterised ones in terminfo's notation.
struct TerminalStrings {
  std::string clearScreen;
  std::string cursorAddress;  // cup: row, column from 0
  std::string columnAddress;  // hpa
  std::string rowAddress;     // vpa
  std::string cursorBack;     // cub1
  std::string cursorUp;       // cuu1
  std::string cursorDown;     // cud1
  std::string resetAttributes;
  std::string bold;
  std::string blink;
  std::string reverse;
  std::string setForeground;  // setaf
  std::string setBackground;  // setab
  std::string hideCursor;
  std::string showCursor;
  std::string emphasiseCursor;   // cvvis, shown after showCursor
  std::string blockCursor;       // the cursor style a field is edited with
  int colours = 0;               // 0 (none), 8 or 16
  bool lastCellScrolls = false;  // writing the bottom-right cell scrolls the screen
};

// Turns the cells of a frame into the fewest bytes it can: it knows where the terminal's
// cursor stands and which style it last set, moves by the shortest sequence, sets only the
// parts of a style that change and never resets the style at the end of a frame.
class TerminalWriter {
 public:
  TerminalWriter(TerminalStrings strings, GlyphEncoding glyphs);

  // The bytes that show the cells and then the cursor; repaint clears the screen first.
  std::string Frame(const std::vector<CellUpdate>& updates, const Cursor& cursor, bool repaint);
  // Something else wrote to the terminal: nothing it shows is known any more.
  void Forget();
  // The cursor as the terminal had it before the program, for the end.
  std::string Restore() const;

 private:
  std::string MoveTo(int row, int column) const;
  std::string SetStyle(const CellStyle& style);
  std::string ShowCursor(bool visible);

  TerminalStrings strings_;
  GlyphEncoding glyphs_;
  std::optional<CellStyle> style_;  // the style the terminal is set to, when known
  bool reversed_ = false;
  int row_ = 0;  // where the terminal's cursor stands, 0 when not known
  int column_ = 0;
  std::optional<bool> cursorVisible_;
  bool blockCursorSet_ = false;
};

}  // namespace kestovar
