// Runs the main menu and a still prompt on a real terminal (a pseudo-terminal) and prints what
// waiting costs: the processor time while the menu waits, the bytes sent to the terminal per
// marker step against the whole screen, the wake-ups a second, how long a key takes to
// reach the program, and how long a cursor move in the field editor takes to reach the
// terminal.
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "control/main_menu.h"
#include "control/start_up.h"
#include "directory/drive_status.h"
#include "host/terminal/terminal_console.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/field_editor.h"

namespace {

using namespace kestovar;
using Clock = std::chrono::steady_clock;

struct Stop {};

long long Now() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
      .count();
}

// Counts the polls of the real terminal (each one a wake-up of the program) and stops the
// run after a number of them, after a time, or at the first key, telling the parent through
// a pipe.
class CountingConsole : public Console {
 public:
  CountingConsole(TerminalConsole& inner, long limit, long readyAfter, int report,
                  Clock::duration runFor, bool stopAtKey)
      : inner_(inner),
        limit_(limit),
        readyAfter_(readyAfter),
        report_(report),
        stopAt_(Clock::now() + runFor),
        stopAtKey_(stopAtKey) {}
  PolledKey PollKey(const ScreenGrid& grid) override {
    if (++polls_ == readyAfter_) Send("ready\n");
    PolledKey key = inner_.PollKey(grid);
    // The first poll has drawn the whole screen by now.
    if (polls_ == 1) Send("drawn\n");
    if (!key.key.empty() && stopAtKey_) {
      Send("key " + std::to_string(Now()) + "\n");
      throw Stop{};
    }
    if (polls_ >= limit_ || Clock::now() >= stopAt_) throw Stop{};
    return key;
  }
  void Beep() override {}
  void Show(const ScreenGrid& grid) override { inner_.Show(grid); }
  long polls() const { return polls_; }

 private:
  void Send(const std::string& line) {
    if (write(report_, line.data(), line.size()) < 0) std::_Exit(3);
  }
  TerminalConsole& inner_;
  long limit_, readyAfter_;
  int report_;
  Clock::time_point stopAt_;
  bool stopAtKey_;
  long polls_ = 0;
};

// The main menu, whose marker moves, the drive error screen, where nothing does, or the label
// name's field, whose cursor moves at a key.
enum class Screen { kMainMenu, kStillPrompt, kField };

struct Run {
  Screen screen = Screen::kMainMenu;
  long polls = 1000000;
  Clock::duration runFor = std::chrono::hours(1);
  bool sendKey = false;
  bool firstFrameOnly = false;  // stop after the first frame, and let it be counted alone
  // Right in the field once the terminal waits on it as a still screen; the time until the
  // terminal receives the cursor's move is noted.
  bool sendRight = false;
};

[[noreturn]] void RunInChild(const Run& run, long readyAfter, int report) {
  setenv("TERM", "xterm-256color", 1);
  TerminalConsole terminal;
  CountingConsole console(terminal, run.polls, readyAfter, report, run.runFor,
                          run.screen != Screen::kField);
  testing::NoDrives drives;
  testing::MemoryPrinters printers;
  testing::FixedMachine machine;
  Platform platform(HostServices{console, drives, printers, machine});
  Program program(platform);
  ProgramState state;
  SetStartUpConstants(program, state);
  state.parameters.settings.MonitorParam = "C";
  program.marker.text = " ";
  ChooseColorScheme(state.parameters.settings.MonitorParam, program.colours);
  try {
    if (run.screen == Screen::kMainMenu) {
      MainMenu(program, state);
    } else if (run.screen == Screen::kField) {
      EditField(program, 16 * 80 + 29, 21, false);
    } else {
      DriveErrorScreen(program);
    }
  } catch (const Stop&) {
  }
  if (run.firstFrameOnly) std::this_thread::sleep_for(std::chrono::milliseconds(500));
  terminal.Finish(platform.Grid());
  const std::string line = "polls " + std::to_string(console.polls()) + "\n";
  if (write(report, line.data(), line.size()) < 0) std::_Exit(3);
  std::_Exit(0);
}

struct RunResult {
  long long bytes = 0;
  long long firstFrameBytes = 0;  // up to the end of the first frame, the terminal's set-up too
  double wallSeconds = 0;
  double cpuSeconds = 0;
  long polls = 0;
  std::vector<long long> keyLatencies;
  long long cursorLatency = -1;  // nanoseconds from Right to the cursor's move
};

// With sendKey: after the child says it is ready, type "C" and note when.
RunResult RunScreen(const Run& run) {
  const bool sendKey = run.sendKey || run.sendRight;
  int report[2];
  if (pipe(report) != 0) std::exit(1);
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const auto start = Clock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) std::exit(1);
  if (child == 0) {
    close(report[0]);
    // The field waits still from its fourth poll on.
    RunInChild(run, run.sendRight ? 4 : sendKey ? 20 : -1, report[1]);
  }
  close(report[1]);
  RunResult result;
  std::string messages;
  long long keySent = 0;
  char buffer[4096];
  for (bool open = true; open;) {
    pollfd fds[2] = {{master, POLLIN, 0}, {report[0], POLLIN, 0}};
    // A still screen may send nothing for seconds.
    if (::poll(fds, 2, 15000) <= 0) break;
    if (fds[0].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) open = false;
      if (n > 0) result.bytes += n;
      if (n > 0 && run.sendRight && keySent != 0 && result.cursorLatency < 0) {
        result.cursorLatency = Now() - keySent;
      }
    }
    if (fds[1].revents & (POLLIN | POLLHUP)) {
      const ssize_t n = read(report[0], buffer, sizeof buffer);
      if (n > 0) messages.append(buffer, n);
      if (run.firstFrameOnly && result.firstFrameBytes == 0 &&
          messages.find("drawn") != std::string::npos) {
        // The frame is in the terminal's buffer already: take what is left of it.
        while (::poll(fds, 1, 100) > 0 && (fds[0].revents & POLLIN)) {
          const ssize_t left = read(master, buffer, sizeof buffer);
          if (left <= 0) break;
          result.bytes += left;
        }
        result.firstFrameBytes = result.bytes;
      }
      if (sendKey && keySent == 0 && messages.find("ready") != std::string::npos) {
        keySent = Now();
        const std::string key = run.sendRight ? "\x1b[C" : "C";
        if (write(master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) {
          std::exit(1);
        }
      }
    }
  }
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  result.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  result.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  const auto pollsAt = messages.find("polls ");
  if (pollsAt != std::string::npos) result.polls = std::stol(messages.substr(pollsAt + 6));
  const auto keyAt = messages.find("key ");
  if (keyAt != std::string::npos && keySent != 0) {
    result.keyLatencies.push_back(std::stoll(messages.substr(keyAt + 4)) - keySent);
  }
  close(master);
  close(report[0]);
  return result;
}

}  // namespace

// Wake-ups a second once the screen has settled: the difference of a short and a long run.
double WakeUpsPerSecond(Screen screen) {
  using std::chrono::seconds;
  const RunResult shortRun = RunScreen({.screen = screen, .runFor = seconds(2)});
  const RunResult longRun = RunScreen({.screen = screen, .runFor = seconds(6)});
  return (longRun.polls - shortRun.polls) / (longRun.wallSeconds - shortRun.wallSeconds);
}

int main() {
  const RunResult shortRun = RunScreen({.polls = 100});
  const RunResult longRun = RunScreen({.polls = 700});
  const double steps = static_cast<double>(longRun.polls - shortRun.polls);
  const double idleWall = longRun.wallSeconds - shortRun.wallSeconds;
  const double idleCpu = longRun.cpuSeconds - shortRun.cpuSeconds;
  std::printf("main menu waiting on a terminal (frame %d ms)\n",
              TerminalConsole::kFrameMilliseconds);
  std::printf("  marker steps per second:     %.1f\n", steps / idleWall);
  std::printf("  bytes to the terminal/step:  %.1f (goal: at most 20)\n",
              (longRun.bytes - shortRun.bytes) / steps);
  std::printf("  processor while waiting:     %.2f %% of one core (goal: under 1 %%)\n",
              100.0 * idleCpu / idleWall);
  // What each step would cost if every frame were sent whole.
  std::printf("  bytes of the whole menu, first frame (with the terminal's set-up): %lld\n",
              RunScreen({.polls = 1, .firstFrameOnly = true}).firstFrameBytes);
  long long worst = 0, total = 0;
  int keys = 0;
  for (int i = 0; i < 10; ++i) {
    for (long long latency : RunScreen({.polls = 100000, .sendKey = true}).keyLatencies) {
      worst = std::max(worst, latency);
      total += latency;
      ++keys;
    }
  }
  if (keys > 0) {
    std::printf("  key to program, mean / worst: %.1f / %.1f ms over %d keys (frame %d ms)\n",
                total / 1e6 / keys, worst / 1e6, keys, TerminalConsole::kFrameMilliseconds);
  }
  long long worstMove = 0;
  double totalMove = 0;
  int moves = 0;
  for (int i = 0; i < 5; ++i) {
    const RunResult field =
        RunScreen({.screen = Screen::kField, .runFor = std::chrono::seconds(3), .sendRight = true});
    if (field.cursorLatency < 0) continue;
    worstMove = std::max(worstMove, field.cursorLatency);
    totalMove += static_cast<double>(field.cursorLatency);
    ++moves;
  }
  if (moves > 0) {
    std::printf(
        "  Right in a still field to the cursor's move, mean / worst: %.1f / %.1f ms "
        "(goal: under 100)\n",
        totalMove / 1e6 / moves, worstMove / 1e6);
  }
  std::printf("  wake-ups a second, main menu: %.1f (the marker: one step a frame)\n",
              WakeUpsPerSecond(Screen::kMainMenu));
  std::printf("  wake-ups a second, still prompt: %.1f (goal: at most 1)\n",
              WakeUpsPerSecond(Screen::kStillPrompt));
  return 0;
}
