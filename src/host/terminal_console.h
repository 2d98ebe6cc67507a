#pragma once

#include <stdexcept>
#include <string>

#include "host/cell_style.h"
#include "host/key_decoding.h"
#include "host/screen_shadow.h"
#include "platform/host_services.h"
#include "platform/screen_grid.h"

struct screen;  // the curses screen

namespace kestovar {

// The terminal cannot hold the program's screen: unknown to terminfo, or unable to place the
// cursor.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The keyboard, display and speaker of a Linux terminal, through curses. The grid is shown
// from the top-left corner; only cells that changed since the last frame are sent.
class TerminalConsole : public Console {
 public:
  // How long PollKey waits for input once the grid is drawn: short enough for a key to show
  // at once, long enough that a polling loop leaves the processor idle.
  static constexpr int kFrameMilliseconds = 40;

  // Takes over the terminal on standard input and output; throws TerminalUnusable when it
  // cannot.
  TerminalConsole();
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  Text PollKey(const ScreenGrid& grid) override;
  void Beep() override;
  void Show(const ScreenGrid& grid) override;

  // Gives the terminal back and paints the grid on the normal screen, so that the program's
  // last screen stays visible after it ends. Further calls do nothing.
  void Finish(const ScreenGrid& grid);

 private:
  void Release();
  bool Fits() const;
  void Draw(const ScreenGrid& grid);
  void DrawTooSmall();
  void DrawCell(int row, int column, const Appearance& shown);
  void PlaceCursor(const Cursor& cursor);
  Text NextKey(int timeoutMilliseconds);
  void Resized();
  void SetUpColours();
  short PairFor(int foreground, int background) const;

  screen* screen_ = nullptr;
  bool active_ = false;
  int colours_ = 0;  // the terminal's colours as used: 0 (none), 8 or 16
  bool sharedDefaultPair_ = false;
  ModifiedKeyCodes modified_;
  ScreenShadow shadow_;
  bool drawnValid_ = false;  // the terminal shows the grid, not a message or a cleared screen
  bool tooSmallShown_ = false;
  int cursorVisibility_ = -1;
  std::string blockCursor_;  // how to make the cursor a block, where the terminal can
  std::string cursorStyleReset_;
  bool blockCursorSet_ = false;
};

}  // namespace kestovar
