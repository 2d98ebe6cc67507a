#include "host/terminal/terminal_console.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace kestovar {
namespace {

using Clock = std::chrono::steady_clock;

void Write(ScreenGrid& grid, int row, const std::string& text) {
  grid.cursor.row = row;
  grid.cursor.column = 1;
  for (const char c : text) grid.WriteCode(static_cast<unsigned char>(c), [] {});
}

// Start-up shows its version line, opens its files (each open presents the screen before it
// waits) and draws the credits, then polls: the first frame on the terminal is the whole
// screen, not the version line a frame before it.
TEST(TerminalConsole, TheFirstFrameWaitsForTheWholeFirstScreen) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  ASSERT_GE(child, 0);
  if (child == 0) {
    setenv("TERM", "xterm-256color", 1);
    TerminalConsole console;
    ScreenGrid grid;
    Write(grid, 1, "Ver 1.16");
    console.Present(grid, Presentation::kBeforeWaiting);
    // Work that takes a while, such as reading the parameter file from a slow drive.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Write(grid, 23, "Press any key");
    console.PollKey(grid);
    console.Finish(grid);
    std::_Exit(0);
  }
  std::string received;
  Clock::time_point versionAt{}, screenAt{};
  char buffer[4096];
  for (;;) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 10000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, static_cast<std::size_t>(n));
    if (versionAt == Clock::time_point{} && received.find("Ver 1.16") != std::string::npos) {
      versionAt = Clock::now();
    }
    if (received.find("Press any key") != std::string::npos) {
      screenAt = Clock::now();
      break;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  ASSERT_NE(screenAt, Clock::time_point{}) << received;
  // The version line came with the rest, not 300 ms before it.
  EXPECT_LT(screenAt - versionAt, std::chrono::milliseconds(150));
}

}  // namespace
}  // namespace kestovar
