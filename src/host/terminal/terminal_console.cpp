#include "host/terminal/terminal_console.h"

#include <curses.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <term.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "host/io/fd_io.h"
#include "host/terminal/cell_style.h"
#include "host/terminal/final_screen.h"
#include "host/terminal/key_decoding.h"
#include "host/terminal/terminal_signals.h"

namespace kestovar {
namespace {

constexpr int kEscapeDelayMilliseconds = 25;
constexpr int kSteadyBlock = 2;  // the cursor style number of a block that does not blink
// Pasted text comes marked, so that it is typed and never obeyed. A terminal without the mode
// ignores a private mode it does not know.
constexpr std::string_view kBracketedPasteOn = "\x1b[?2004h";
constexpr std::string_view kBracketedPasteOff = "\x1b[?2004l";

// The plain C locale says nothing about the terminal; the glyphs need a Unicode one.
void ChooseLocale() {
  std::setlocale(LC_ALL, "");
  if (std::string_view(nl_langinfo(CODESET)) == "ANSI_X3.4-1968") {
    std::setlocale(LC_CTYPE, "C.UTF-8");
  }
}

// A terminfo string without its padding marks, for writing straight to the terminal.
std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr marks a name it lacks by (char*)-1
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

bool Flag(const char* name) { return tigetflag(name) > 0; }

std::string InLocaleEncoding(char32_t glyph) {
  std::mbstate_t state{};
  char bytes[MB_LEN_MAX];
  const std::size_t length = std::wcrtomb(bytes, static_cast<wchar_t>(glyph), &state);
  return length == static_cast<std::size_t>(-1) ? "" : std::string(bytes, length);
}

// What the writer sends to this terminal, from its terminfo entry.
TerminalStrings StringsOfTerminal(int colours) {
  return {
      .clearScreen = Capability("clear"),
      .cursorAddress = Capability("cup"),
      .columnAddress = Capability("hpa"),
      .rowAddress = Capability("vpa"),
      .cursorBack = Capability("cub1"),
      .cursorUp = Capability("cuu1"),
      .cursorDown = Capability("cud1"),
      .resetAttributes = Capability("sgr0"),
      .bold = Capability("bold"),
      .blink = Capability("blink"),
      .reverse = Capability("rev"),
      .setForeground = Capability("setaf"),
      .setBackground = Capability("setab"),
      .hideCursor = Capability("civis"),
      .showCursor = Capability("cnorm"),
      .emphasiseCursor = Capability("cvvis"),
      .blockCursor = {},
      .colours = colours,
      .lastCellScrolls = Flag("am") && !Flag("xenl"),
  };
}

}  // namespace

TerminalConsole::TerminalConsole(const TerminalChoices& choices) : choices_(choices) {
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
  // The bytes come as they are: the keys are decoded here, Alt and unknown ones included.
  keypad(stdscr, FALSE);
  intrflush(stdscr, FALSE);
  if (std::getenv("ESCDELAY") == nullptr) set_escdelay(kEscapeDelayMilliseconds);
  escapeDelay_ = get_escdelay();
  colours_ = choices_.colour ? ColoursOfTerminal() : 0;
  TerminalStrings strings = StringsOfTerminal(colours_);
  // The terminal's own cursor style comes back at the end.
  if (const char* style = tigetstr("Ss");
      // NOLINTNEXTLINE(performance-no-int-to-ptr): tigetstr's (char*)-1, as above
      style != nullptr && style != reinterpret_cast<char*>(-1)) {
    strings.blockCursor = tiparm(style, kSteadyBlock);
    cursorStyleReset_ = Capability("Se");
  }
  lineDrawing_ = {.enter = Capability("smacs"),
                  .enable = Capability("enacs"),
                  .exit = Capability("rmacs"),
                  .pairs = Capability("acsc")};
  writer_ = std::make_unique<TerminalWriter>(std::move(strings),
                                             GlyphEncoding(InLocaleEncoding, lineDrawing_));
  pacing_ = std::make_unique<OutputPacing>(baudrate());
  // curses clears the screen once; from then on it writes nothing unless the size changes.
  wrefresh(stdscr);
  InstallTerminalRestore(savedModes, Capability("sgr0") + Capability("cnorm") + cursorStyleReset_ +
                                         std::string(kBracketedPasteOff) + Capability("rmkx") +
                                         Capability("rmcup"));
  Send(std::string(kBracketedPasteOn));
  started_ = Clock::now();
}

TerminalConsole::~TerminalConsole() {
  if (active_) Release();
  if (screen_ != nullptr) delscreen(screen_);
}

int TerminalConsole::ColoursOfTerminal() {
  if (!has_colors() || start_color() == ERR || COLORS < 8) return 0;
  return COLORS >= 16 ? 16 : 8;
}

bool TerminalConsole::Fits() const {
  return LINES >= ScreenGrid::kRows && COLS >= ScreenGrid::kColumns;
}

void TerminalConsole::Send(const std::string& bytes) {
  if (bytes.empty()) return;
  WriteAll(STDOUT_FILENO, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  pacing_->Sent(bytes.size(), Clock::now());
}

bool TerminalConsole::LineBusy() const {
  int queued = 0;
  if (ioctl(STDOUT_FILENO, TIOCOUTQ, &queued) != 0) queued = 0;
  return pacing_->Busy(Clock::now(), std::chrono::milliseconds(kFrameMilliseconds),
                       static_cast<std::size_t>(std::max(queued, 0)));
}

void TerminalConsole::DrawTooSmall() {
  if (tooSmallShown_) return;
  wclear(stdscr);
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
  wrefresh(stdscr);
  writer_->Forget();
  tooSmallShown_ = true;
  drawnValid_ = false;
}

bool TerminalConsole::Changed(const ScreenGrid& grid) const {
  return !drawnValid_ || !(grid.cursor == shownCursor_) || !shadow_.Holds(grid);
}

bool TerminalConsole::FrameDue() const {
  return Clock::now() - lastFrame_ >= std::chrono::milliseconds(kFrameMilliseconds);
}

void TerminalConsole::Draw(const ScreenGrid& grid) {
  if (!active_) return;
  lastFrame_ = Clock::now();
  if (!Fits()) {
    DrawTooSmall();
    return;
  }
  const bool repaint = !drawnValid_;
  if (repaint) shadow_.Invalidate();
  Send(writer_->Frame(shadow_.Update(grid, colours_ > 0 ? colours_ : 8), grid.cursor, repaint));
  shownCursor_ = grid.cursor;
  drawnValid_ = true;
  tooSmallShown_ = false;
}

void TerminalConsole::Resized() {
  // curses has taken the new size and now clears the screen; every cell is sent again next.
  wclear(stdscr);
  wrefresh(stdscr);
  writer_->Forget();
  drawnValid_ = false;
  tooSmallShown_ = false;
  resized_ = true;
}

bool TerminalConsole::ReadByte(int timeoutMilliseconds) {
  wtimeout(stdscr, timeoutMilliseconds);
  const int value = wgetch(stdscr);
  if (value == ERR) return false;
  if (value == KEY_RESIZE) {
    Resized();
    return false;
  }
  if (value < 0 || value > 255) return false;
  pending_.push_back(static_cast<std::uint8_t>(value));
  return true;
}

PolledKey TerminalConsole::NextKey(int timeoutMilliseconds) {
  resized_ = false;
  for (;;) {
    if (pending_.empty() && !ReadByte(timeoutMilliseconds)) return {};
    DecodedKey decoded = DecodeKey(pending_, true);
    if (decoded.length == 0) {
      // The rest of a sequence follows at once; a key pressed after Esc comes later.
      if (ReadByte(escapeDelay_)) continue;
      if (resized_) return {};
      decoded = DecodeKey(pending_, false);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<long>(decoded.length));
    PolledKey key = pastes_.Mark(decoded);
    // Keys typed while the screen cannot be seen are not taken.
    if (!key.key.empty() && Fits()) return key;
    if (pending_.empty()) return {};
  }
}

PolledKey TerminalConsole::PollKey(const ScreenGrid& grid) {
  if (!active_) return {};
  const bool changed = Changed(grid);
  // A frame that would queue behind earlier output waits for the line, and shows what the
  // grid holds by then.
  const bool paced = changed && LineBusy();
  const bool drawNow = changed && !paced && (FrameDue() || !drawnValid_);
  // Drawing first costs little and spares a second look at the keyboard on every frame; a
  // key that is already waiting still comes back at once.
  if (drawNow) Draw(grid);
  int timeout = kFrameMilliseconds;
  if (changed && !drawNow && !paced) {
    const auto left = std::chrono::milliseconds(kFrameMilliseconds) - (Clock::now() - lastFrame_);
    timeout = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count());
  } else if (!changed && stillSinceLastPoll_) {
    timeout = kStillMilliseconds;
  }
  PolledKey key = NextKey(std::max(timeout, 0));
  if (changed && !drawNow && !paced && key.key.empty()) Draw(grid);
  // The program answers a key on the screen, often only after its next poll (the field
  // editor places the cursor after every poll): that poll waits a frame, not the still pause.
  stillSinceLastPoll_ = !changed && key.key.empty();
  return key;
}

void TerminalConsole::Present(const ScreenGrid& grid, Presentation when) {
  if (!active_ || !Changed(grid)) return;
  // Start-up draws its first screen in steps: the first frame waits for the first key poll,
  // which comes with the whole screen, unless start-up takes longer than a frame.
  if (lastFrame_ == Clock::time_point{} &&
      Clock::now() - started_ < std::chrono::milliseconds(kFrameMilliseconds)) {
    return;
  }
  if (when == Presentation::kWhenDue && drawnValid_ && LineBusy()) return;
  if (!FrameDue() && drawnValid_) {
    if (when == Presentation::kWhenDue) return;
    std::this_thread::sleep_until(lastFrame_ + std::chrono::milliseconds(kFrameMilliseconds));
  }
  Draw(grid);
}

void TerminalConsole::Beep() {
  if (active_) beep();
}

void TerminalConsole::Show(const ScreenGrid& grid) { Draw(grid); }

void TerminalConsole::Release() {
  Send(writer_->Restore() + cursorStyleReset_ + std::string(kBracketedPasteOff));
  endwin();
  active_ = false;
  RemoveTerminalRestore();
}

void TerminalConsole::Finish(const ScreenGrid& grid, const std::string& lineBelow) {
  if (!active_) return;
  Release();
  std::string text = FinalScreenText(grid, colours_, GlyphEncoding(InLocaleEncoding, lineDrawing_));
  if (!lineBelow.empty()) text += lineBelow + "\r\n";
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

}  // namespace kestovar
