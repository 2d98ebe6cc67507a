#include "host/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/cell_style.h"
#include "host/cp437.h"
#include "host/final_screen.h"
#include "host/terminal_signals.h"

namespace kestovar {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;
constexpr int kWhiteOnBlack = 7;  // the combination that curses' default pair stands for

// The plain C locale says nothing about the terminal; the glyphs need a Unicode one.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

int KeyCodeNamed(const char* capability) {
  const char* sequence = tigetstr(capability);
  if (sequence == nullptr || sequence == reinterpret_cast<const char*>(-1)) return -1;
  const int code = key_defined(sequence);
  return code > 0 ? code : -1;
}

// A terminfo string without its padding marks, for writing straight to the terminal.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return "";
  std::string text;
  for (const char* p = value; *p != '\0'; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      while (*p != '\0' && *p != '>') ++p;
      if (*p == '\0') break;
      continue;
    }
    text += *p;
  }
  return text;
}

std::string InLocaleEncoding(char32_t glyph) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  return length == static_cast<std::size_t>(-1) ? "?" : std::string(bytes, length);
}

}  // namespace

TerminalConsole::TerminalConsole() {
  ChooseLocale();
  termios savedModes{};
  tcgetattr(STDIN_FILENO, &savedModes);
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) {
    const char* type = std::getenv("TERM");
    throw std::runtime_error("cannot use the terminal type '" + std::string(type ? type : "") +
                             "'");
  }
  set_term(screen_);
  active_ = true;
  raw();  // Ctrl+C is a key here, not a signal
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMilliseconds);
  modified_ = {KeyCodeNamed("kLFT5"), KeyCodeNamed("kRIT5"), KeyCodeNamed("kEND5")};
  SetUpColours();
  InstallTerminalRestore(savedModes, Capability("sgr0") + Capability("cnorm") +
                                         Capability("rmkx") + Capability("rmcup"));
}

TerminalConsole::~TerminalConsole() {
  if (active_) {
    endwin();
    RemoveTerminalRestore();
  }
  if (screen_ != nullptr) delscreen(screen_);
}

void TerminalConsole::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  const int shades = COLORS >= 16 && COLOR_PAIRS >= 16 * 8 ? 16 : 8;
  if (COLORS < 8 || COLOR_PAIRS < shades * 8) return;
  assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  colours_ = shades;
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < shades; ++foreground) {
      const short pair = PairFor(foreground, background);
      if (pair != 0) init_pair(pair, foreground, background);
    }
  }
}

// Pair 0 is curses' default (white on black); the other combinations follow it in order.
short TerminalConsole::PairFor(int foreground, int background) const {
  const int index = background * colours_ + foreground;
  if (index == kWhiteOnBlack) return 0;
  return static_cast<short>(index < kWhiteOnBlack ? index + 1 : index);
}

bool TerminalConsole::Fits() const {
  return LINES >= ScreenGrid::kRows && COLS >= ScreenGrid::kColumns;
}

void TerminalConsole::DrawCell(int row, int column, const Cell& cell) {
  wchar_t glyph[2] = {static_cast<wchar_t>(Cp437Glyph(cell.character)), L'\0'};
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (colours_ > 0) {
    const CellStyle style = StyleFor(cell.attribute, colours_);
    pair = PairFor(style.foreground, style.background);
    if (style.bold) attributes |= A_BOLD;
    if (style.blink) attributes |= A_BLINK;
  } else {
    // Without colours only brightness, reverse video and blinking can be told apart.
    const int foreground = cell.attribute & 15;
    const int background = (cell.attribute >> 4) & 7;
    if (foreground >= 8) attributes |= A_BOLD;
    if (background != 0) attributes |= A_REVERSE;
    if (cell.attribute & 128) attributes |= A_BLINK;
    if ((foreground & 7) == background) glyph[0] = L' ';
  }
  cchar_t shown;
  setcchar(&shown, glyph, attributes, pair, nullptr);
  // The bottom-right cell cannot advance the curses cursor; it is written all the same.
  mvwadd_wch(stdscr, row - 1, column - 1, &shown);
}

void TerminalConsole::PlaceCursor(const Cursor& cursor) {
  const int visibility = cursor.visible ? 2 : 0;
  if (visibility != cursorVisibility_) {
    if (curs_set(visibility) == ERR && visibility == 2) curs_set(1);
    cursorVisibility_ = visibility;
  }
  leaveok(stdscr, cursor.visible ? FALSE : TRUE);
  if (cursor.visible) wmove(stdscr, cursor.row - 1, cursor.column - 1);
}

void TerminalConsole::DrawTooSmall() {
  if (tooSmallShown_) return;
  werase(stdscr);
  const std::string message = "KESTOVAR needs a terminal of at least 80 x 25 characters; this one is " +
                              std::to_string(COLS) + " x " + std::to_string(LINES) +
                              ". Please enlarge it.";
  mvwaddstr(stdscr, 0, 0, message.c_str());
  curs_set(0);
  cursorVisibility_ = 0;
  wrefresh(stdscr);
  tooSmallShown_ = true;
  drawnValid_ = false;
}

void TerminalConsole::Draw(const ScreenGrid& grid) {
  if (!active_) return;
  if (!Fits()) {
    DrawTooSmall();
    return;
  }
  if (!drawnValid_) werase(stdscr);
  for (int row = 1; row <= ScreenGrid::kRows; ++row) {
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      const Cell& cell = grid.At(row, column);
      Cell& drawn = drawn_[(row - 1) * ScreenGrid::kColumns + (column - 1)];
      if (drawnValid_ && drawn == cell) continue;
      DrawCell(row, column, cell);
      drawn = cell;
    }
  }
  drawnValid_ = true;
  tooSmallShown_ = false;
  PlaceCursor(grid.cursor);
  wrefresh(stdscr);
}

void TerminalConsole::Resized() {
  // curses has taken the new size; repaint everything on the next frame.
  wclear(stdscr);
  drawnValid_ = false;
  tooSmallShown_ = false;
}

Text TerminalConsole::NextKey(int timeoutMilliseconds) {
  wtimeout(stdscr, timeoutMilliseconds);
  for (;;) {
    wint_t value = 0;
    const int kind = wget_wch(stdscr, &value);
    if (kind == ERR) return "";
    const bool isKeyCode = kind == KEY_CODE_YES;
    if (isKeyCode && value == KEY_RESIZE) {
      Resized();
      return "";
    }
    // Keys typed while the screen cannot be seen are not taken.
    if (!Fits()) continue;
    Text key = DecodeKey({isKeyCode, static_cast<std::uint32_t>(value)}, modified_);
    if (!key.empty()) return key;
  }
}

Text TerminalConsole::PollKey(const ScreenGrid& grid) {
  if (!active_) return "";
  // A key that is already waiting is taken without a frame's delay.
  if (Text key = NextKey(0); !key.empty()) return key;
  Draw(grid);
  return NextKey(kFrameMilliseconds);
}

void TerminalConsole::Beep() {
  if (active_) beep();
}

void TerminalConsole::Show(const ScreenGrid& grid) { Draw(grid); }

void TerminalConsole::Finish(const ScreenGrid& grid) {
  if (!active_) return;
  endwin();
  active_ = false;
  RemoveTerminalRestore();
  const std::string text = FinalScreenText(grid, colours_ > 0 ? colours_ : 8, InLocaleEncoding);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kestovar
