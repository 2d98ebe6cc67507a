// The time from start until a pseudo-terminal shows the program's whole credits screen (goal:
// within one 40 ms frame), and until it shows the version line, against a bare curses program
// that shows one line. What the terminal shows is what libvterm makes of the bytes received.
// Each is started afresh many times; the median is printed, as a figure, not a test.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "first_screen/emulated_screen.h"

namespace {

using kestovar::bench::EmulatedScreen;
using kestovar::bench::ShownCell;
using Clock = std::chrono::steady_clock;
constexpr int kStarts = 21;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A command started on a pseudo-terminal of 80 x 25, ended when this is.
class Started {
 public:
  explicit Started(const std::vector<std::string>& command) : start_(Clock::now()) {
    winsize size{};
    size.ws_row = EmulatedScreen::kRows;
    size.ws_col = EmulatedScreen::kColumns;
    child_ = forkpty(&master_, nullptr, nullptr, &size);
    if (child_ < 0) std::exit(1);
    if (child_ == 0) {
      std::vector<char*> argv;
      for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      std::_Exit(127);
    }
  }
  ~Started() {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    close(master_);
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;

  Clock::time_point Start() const { return start_; }

  // Feeds what the terminal receives into the screen until `done` holds after a read or
  // `until` milliseconds from the start have passed; false for the latter.
  bool ShowUntil(EmulatedScreen& screen, double until, const std::function<bool()>& done) {
    char buffer[4096];
    for (;;) {
      const double left = until - MillisecondsSince(start_);
      pollfd fd{master_, POLLIN, 0};
      if (left <= 0 || ::poll(&fd, 1, static_cast<int>(left) + 1) <= 0) return false;
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) return false;
      screen.Feed({buffer, static_cast<std::size_t>(n)});
      if (done()) return true;
    }
  }

 private:
  Clock::time_point start_;
  pid_t child_ = -1;
  int master_ = -1;
};

struct Subject {
  std::vector<std::string> command;
  // The cells in which the whole screen may differ from the settled one: the waiting marker's
  // gap, two cells that move along the credits' frame.
  std::size_t movingCells;
};

// The screen once the subject waits for a key, without its moving marker: of two moments far
// enough apart for the marker's gap to have moved on, each cell where the gap is not.
std::vector<ShownCell> SettledScreen(const Subject& subject) {
  Started started(subject.command);
  EmulatedScreen screen;
  started.ShowUntil(screen, 600, [] { return false; });
  const std::vector<ShownCell> early = screen.Cells();
  started.ShowUntil(screen, 1000, [] { return false; });
  std::vector<ShownCell> settled = screen.Cells();
  for (std::size_t i = 0; i < settled.size(); ++i) {
    if (settled[i].Blank()) settled[i] = early[i];
  }
  return settled;
}

bool Shows(const EmulatedScreen& screen, const std::vector<ShownCell>& settled,
           std::size_t movingCells) {
  const std::vector<ShownCell> cells = screen.Cells();
  std::size_t differing = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) differing += cells[i] == settled[i] ? 0 : 1;
  return differing <= movingCells;
}

// Milliseconds from the start until the terminal shows the first row beginning with
// `firstRow`, and until it shows the whole settled screen; -1 for what it never shows within
// five seconds.
struct Times {
  double firstRow;
  double whole;
};

Times TimesOf(const Subject& subject, const std::string& firstRow,
              const std::vector<ShownCell>& settled) {
  Started started(subject.command);
  EmulatedScreen screen;
  Times times{-1, -1};
  started.ShowUntil(screen, 5000, [&] {
    if (times.firstRow < 0 && screen.RowText(0).starts_with(firstRow)) {
      times.firstRow = MillisecondsSince(started.Start());
    }
    if (Shows(screen, settled, subject.movingCells)) {
      times.whole = MillisecondsSince(started.Start());
      return true;
    }
    return false;
  });
  return times;
}

// The median, a start that never showed it counting as the slowest; "never" when most did not.
std::string Median(std::vector<double> times) {
  for (double& time : times) time = time < 0 ? 1e9 : time;
  std::sort(times.begin(), times.end());
  const double median = times[times.size() / 2];
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", median);
  return median < 1e9 ? text : "never";
}

}  // namespace

// kestovar_first_screen_bench [OTHER]: OTHER, another build of the program, is measured beside
// this one (the figures before and after a change).
int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  // A data folder of the run's own, seeded by the first start, so that the program finds its
  // parameter file and shows its credits.
  std::string home = (fs::temp_directory_path() / "kestovar-bench-XXXXXX").string();
  if (mkdtemp(home.data()) == nullptr) return 1;
  setenv("XDG_DATA_HOME", home.c_str(), 1);

  const std::string program = KESTOVAR_BINARY_DIR "/kestovar";
  const std::string demo = "A=" KESTOVAR_SOURCE_DIR "/data/demo-diskette";
  std::vector<Subject> subjects = {{{program, "--drive", demo}, 2},
                                   {{KESTOVAR_BINARY_DIR "/bench/kestovar_bare_curses"}, 0}};
  if (argc > 1) subjects.push_back({{argv[1], "--drive", demo}, 2});
  SettledScreen(subjects[0]);  // seeds the data folder
  std::vector<std::vector<ShownCell>> settled;
  for (const Subject& subject : subjects) settled.push_back(SettledScreen(subject));
  EmulatedScreen blank;
  if (settled[0] == blank.Cells()) {
    std::printf("the program showed nothing on the terminal\n");
    return 1;
  }

  // The subjects take turns at every start, so that a machine busy for a while slows them all.
  std::vector<std::vector<double>> versionLines(subjects.size()), wholes(subjects.size());
  for (int i = 0; i < kStarts; ++i) {
    for (std::size_t s = 0; s < subjects.size(); ++s) {
      const Times times = TimesOf(subjects[s], "Ver 1.16", settled[s]);
      versionLines[s].push_back(times.firstRow);
      wholes[s].push_back(times.whole);
    }
  }
  std::printf("first screen on a terminal, median of %d starts\n", kStarts);
  std::printf("  the program's version line:         %s\n", Median(versionLines[0]).c_str());
  std::printf("  the program's whole credits screen: %s (goal: within 40 ms)\n",
              Median(wholes[0]).c_str());
  std::printf("  a bare curses program's screen:     %s\n", Median(wholes[1]).c_str());
  if (argc > 1) {
    std::printf("  %s's whole credits screen: %s\n", argv[1], Median(wholes[2]).c_str());
  }
  fs::remove_all(home);
  return 0;
}
