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
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "host/cell_style.h"
#include "host/final_screen.h"
#include "host/terminal_signals.h"

namespace kestovar {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;
constexpr int kSteadyBlock = 2;   // the cursor style number of a block that does not blink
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
  const char* type = std::getenv("TERM");
  const std::string typeName = type != nullptr ? type : "";
  if (screen_ == nullptr) throw TerminalUnusable("unknown terminal type '" + typeName + "'");
  set_term(screen_);
  active_ = true;
  if (Capability("cup").empty()) {
    endwin();
    active_ = false;
    throw TerminalUnusable("the terminal type '" + typeName + "' cannot place the cursor");
  }
  raw();  // Ctrl+C is a key here, not a signal
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  intrflush(stdscr, FALSE);
  leaveok(stdscr, TRUE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMilliseconds);
  modified_ = {KeyCodeNamed("kLFT5"), KeyCodeNamed("kRIT5"), KeyCodeNamed("kEND5")};
  SetUpColours();
  // The terminal's own cursor style comes back at the end.
  if (const char* style = tigetstr("Ss");
      style != nullptr && style != reinterpret_cast<char*>(-1)) {
    blockCursor_ = tiparm(style, kSteadyBlock);
    cursorStyleReset_ = Capability("Se");
  }
  InstallTerminalRestore(savedModes, Capability("sgr0") + Capability("cnorm") + cursorStyleReset_ +
                                         Capability("rmkx") + Capability("rmcup"));
}

TerminalConsole::~TerminalConsole() {
  if (active_) Release();
  if (screen_ != nullptr) delscreen(screen_);
}

void TerminalConsole::SetUpColours() {
  if (!has_colors() || start_color() == ERR) return;
  const int shades = COLORS >= 16 && COLOR_PAIRS >= 16 * 8 ? 16 : 8;
  if (COLORS < 8 || COLOR_PAIRS < shades * 8) return;
  colours_ = shades;
  // Every combination has a pair of its own when there are enough; otherwise curses' default
  // pair 0 has to stand for white on black. Pair 0 costs more bytes whenever curses returns
  // to it at the end of an update.
  sharedDefaultPair_ = COLOR_PAIRS <= shades * 8;
  if (sharedDefaultPair_) {
    assume_default_colors(COLOR_WHITE, COLOR_BLACK);
  } else {
    use_default_colors();
  }
  for (int background = 0; background < 8; ++background) {
    for (int foreground = 0; foreground < shades; ++foreground) {
      const short pair = PairFor(foreground, background);
      if (pair != 0) init_pair(pair, foreground, background);
    }
  }
}

short TerminalConsole::PairFor(int foreground, int background) const {
  const int index = background * colours_ + foreground;
  if (!sharedDefaultPair_) return static_cast<short>(index + 1);
  if (index == kWhiteOnBlack) return 0;
  return static_cast<short>(index < kWhiteOnBlack ? index + 1 : index);
}

bool TerminalConsole::Fits() const {
  return LINES >= ScreenGrid::kRows && COLS >= ScreenGrid::kColumns;
}

void TerminalConsole::DrawCell(int row, int column, const Appearance& shown) {
  const wchar_t glyph[2] = {static_cast<wchar_t>(shown.glyph), L'\0'};
  const CellStyle& style = shown.style;
  attr_t attributes = A_NORMAL;
  short pair = 0;
  if (style.bold) attributes |= A_BOLD;
  if (style.blink) attributes |= A_BLINK;
  if (colours_ > 0) {
    pair = PairFor(style.foreground, style.background);
  } else if (style.background != 0) {
    // Without colours a coloured background can only be shown as reverse video.
    attributes |= A_REVERSE;
  }
  cchar_t cell;
  setcchar(&cell, glyph, attributes, pair, nullptr);
  // The bottom-right cell cannot advance the curses cursor; it is written all the same.
  mvwadd_wch(stdscr, row - 1, column - 1, &cell);
}

void TerminalConsole::PlaceCursor(const Cursor& cursor) {
  const int visibility = cursor.visible ? 2 : 0;
  if (visibility != cursorVisibility_) {
    // Some terminals' "very visible" only changes a visible cursor: show it plainly first.
    if (visibility == 2) curs_set(1);
    curs_set(visibility);
    cursorVisibility_ = visibility;
  }
  if (cursor.visible && !blockCursorSet_ && !blockCursor_.empty()) {
    putp(blockCursor_.c_str());
    blockCursorSet_ = true;
  }
  leaveok(stdscr, cursor.visible ? FALSE : TRUE);
  if (cursor.visible) wmove(stdscr, cursor.row - 1, cursor.column - 1);
}

void TerminalConsole::DrawTooSmall() {
  if (tooSmallShown_) return;
  werase(stdscr);
  const std::string message =
      "KESTOVAR needs a terminal of at least 80 x 25 characters; this one is " +
      std::to_string(COLS) + " x " + std::to_string(LINES) + ". Please enlarge it.";
  int row = 0;
  std::string line;
  std::istringstream words(message);
  for (std::string word; words >> word;) {
    if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > COLS) {
      mvwaddstr(stdscr, row++, 0, line.c_str());
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  mvwaddstr(stdscr, row, 0, line.c_str());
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
  if (!drawnValid_) {
    werase(stdscr);
    shadow_.Invalidate();
  }
  for (const CellUpdate& update : shadow_.Update(grid, colours_ > 0 ? colours_ : 8)) {
    DrawCell(update.row, update.column, update.shown);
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
  // Drawing first costs little and spares a second look at the keyboard on every frame; a
  // key that is already waiting still comes back at once.
  Draw(grid);
  return NextKey(kFrameMilliseconds);
}

void TerminalConsole::Beep() {
  if (active_) beep();
}

void TerminalConsole::Show(const ScreenGrid& grid) { Draw(grid); }

void TerminalConsole::Release() {
  if (blockCursorSet_ && !cursorStyleReset_.empty()) putp(cursorStyleReset_.c_str());
  endwin();
  active_ = false;
  RemoveTerminalRestore();
}

void TerminalConsole::Finish(const ScreenGrid& grid) {
  if (!active_) return;
  Release();
  const std::string text = FinalScreenText(grid, colours_ > 0 ? colours_ : 8, InLocaleEncoding);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kestovar
