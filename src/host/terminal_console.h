#pragma once

#include <array>

#include "host/key_decoding.h"
#include "platform/host_services.h"
#include "platform/screen_grid.h"

struct screen;  // the curses screen

namespace kestovar {

// The keyboard, display and speaker of a Linux terminal, through curses. The grid is shown
// from the top-left corner; only cells that changed since the last frame are sent.
class TerminalConsole : public Console {
 public:
  // How long PollKey waits for input once the grid is drawn: short enough for a key to show
  // at once, long enough that a polling loop leaves the processor idle.
  static constexpr int kFrameMilliseconds = 30;

  // Takes over the terminal on standard input and output; throws std::runtime_error when it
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
  bool Fits() const;
  void Draw(const ScreenGrid& grid);
  void DrawTooSmall();
  void DrawCell(int row, int column, const Cell& cell);
  void PlaceCursor(const Cursor& cursor);
  Text NextKey(int timeoutMilliseconds);
  void Resized();
  void SetUpColours();
  short PairFor(int foreground, int background) const;

  screen* screen_ = nullptr;
  bool active_ = false;
  int colours_ = 0;        // the terminal's colours as used: 0 (none), 8 or 16
  ModifiedKeyCodes modified_;
  std::array<Cell, ScreenGrid::kRows * ScreenGrid::kColumns> drawn_{};
  bool drawnValid_ = false;  // drawn_ is what the terminal shows
  bool tooSmallShown_ = false;
  int cursorVisibility_ = -1;
};

}  // namespace kestovar
