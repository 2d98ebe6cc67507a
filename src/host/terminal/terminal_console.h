#pragma once

#include <chrono>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/terminal/cell_style.h"
#include "host/terminal/glyph_encoding.h"
#include "host/terminal/output_pacing.h"
#include "host/terminal/paste_marks.h"
#include "host/terminal/screen_shadow.h"
#include "host/terminal/terminal_writer.h"
#include "platform/host_services.h"
#include "platform/screen_grid.h"

struct screen;  // the curses screen

namespace kestovar {

// The terminal cannot hold the program's screen: unknown to terminfo, or unable to place the
// cursor.
struct TerminalUnusable : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// What the user asks of the terminal.
struct TerminalChoices {
  bool colour = true;  // false: bold, blinking and reverse video only, as without colours
};

// The keyboard, display and speaker of a Linux terminal. curses finds the terminal's strings
// and reads the bytes; the keys are decoded and the frames written here. The grid is shown
// from the top-left corner, at most once a frame; only cells that changed are sent.
class TerminalConsole : public Console {
 public:
  // The shortest time between frames, and how long PollKey waits for input while the grid
  // changes: short enough for a key to show at once, long enough that a polling loop leaves
  // the processor idle.
  static constexpr int kFrameMilliseconds = 40;
  // How long PollKey waits for input while the grid stays as it was at the last poll; a key
  // or a resize still ends the wait at once.
  static constexpr int kStillMilliseconds = 1500;

  // Takes over the terminal on standard input and output; throws TerminalUnusable when it
  // cannot.
  explicit TerminalConsole(const TerminalChoices& choices = {});
  ~TerminalConsole() override;
  TerminalConsole(const TerminalConsole&) = delete;
  TerminalConsole& operator=(const TerminalConsole&) = delete;

  PolledKey PollKey(const ScreenGrid& grid) override;
  void Beep() override;
  void Show(const ScreenGrid& grid) override;
  void Present(const ScreenGrid& grid, Presentation when) override;
  bool Monochrome() const override { return !choices_.colour; }

  // Gives the terminal back and paints the grid on the normal screen, so that the program's
  // last screen stays visible after it ends, and writes lineBelow, if any, under it; the
  // cursor is left on the line after. Further calls do nothing.
  void Finish(const ScreenGrid& grid, const std::string& lineBelow = "");

 private:
  using Clock = std::chrono::steady_clock;

  void Release();
  bool Fits() const;
  bool Changed(const ScreenGrid& grid) const;
  bool FrameDue() const;
  bool LineBusy() const;
  void Draw(const ScreenGrid& grid);
  void DrawTooSmall();
  void Send(const std::string& bytes);
  PolledKey NextKey(int timeoutMilliseconds);
  bool ReadByte(int timeoutMilliseconds);
  void Resized();
  static int ColoursOfTerminal();

  TerminalChoices choices_;
  screen* screen_ = nullptr;
  bool active_ = false;
  int colours_ = 0;  // the terminal's colours as used: 0 (none), 8 or 16
  LineDrawingSet lineDrawing_;
  std::unique_ptr<TerminalWriter> writer_;
  std::string cursorStyleReset_;
  ScreenShadow shadow_;
  Cursor shownCursor_;
  bool drawnValid_ = false;  // the terminal shows the grid, not a message or a cleared screen
  bool tooSmallShown_ = false;
  Clock::time_point started_;      // when the terminal was taken over
  Clock::time_point lastFrame_{};  // the epoch until the first frame
  bool stillSinceLastPoll_ = false;
  int escapeDelay_ = 0;
  bool resized_ = false;
  std::vector<std::uint8_t> pending_;  // bytes read that make no whole key yet
  PasteMarks pastes_;
  std::unique_ptr<OutputPacing> pacing_;
};

}  // namespace kestovar
