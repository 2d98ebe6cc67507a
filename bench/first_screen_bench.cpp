// The time from start to the first screen on a pseudo-terminal: the program's version line and
// its opening credits, against a bare curses program that shows one line. Each is started afresh
// many times; the median is printed, as a figure, not a test.
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kStarts = 21;

// Milliseconds from the start of the command until the terminal has received each text, in
// their order; -1 for one it never receives within five seconds.
std::vector<double> MillisecondsUntil(const std::vector<std::string>& command,
                                      const std::vector<std::string>& texts) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) std::exit(1);
  if (child == 0) {
    std::vector<char*> argv;
    for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    std::_Exit(127);
  }
  std::string received;
  std::vector<double> elapsed(texts.size(), -1);
  char buffer[4096];
  while (elapsed.back() < 0) {
    pollfd fd{master, POLLIN, 0};
    if (::poll(&fd, 1, 5000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    received.append(buffer, n);
    const double now = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    for (std::size_t k = 0; k < texts.size(); ++k) {
      if (elapsed[k] < 0 && received.find(texts[k]) != std::string::npos) elapsed[k] = now;
    }
  }
  kill(child, SIGKILL);
  waitpid(child, nullptr, 0);
  close(master);
  return elapsed;
}

double Median(std::vector<double> times) {
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

// The median of each text's time over many starts, and of the time from the first text to
// the last.
struct Medians {
  std::vector<double> until;
  double firstToLast;
};

struct Subject {
  std::vector<std::string> command;
  std::vector<std::string> texts;
};

// The subjects take turns at every start, so that a machine busy for a while slows them all.
std::vector<Medians> MediansOver(const std::vector<Subject>& subjects) {
  std::vector<std::vector<std::vector<double>>> times(subjects.size());
  std::vector<std::vector<double>> gaps(subjects.size());
  for (std::size_t s = 0; s < subjects.size(); ++s) times[s].resize(subjects[s].texts.size());
  for (int i = 0; i < kStarts; ++i) {
    for (std::size_t s = 0; s < subjects.size(); ++s) {
      const std::vector<double> start = MillisecondsUntil(subjects[s].command, subjects[s].texts);
      for (std::size_t k = 0; k < start.size(); ++k) times[s][k].push_back(start[k]);
      gaps[s].push_back(start.back() - start.front());
    }
  }
  std::vector<Medians> medians;
  for (std::size_t s = 0; s < subjects.size(); ++s) {
    medians.push_back({{}, Median(gaps[s])});
    for (const auto& each : times[s]) medians.back().until.push_back(Median(each));
  }
  return medians;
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
  MillisecondsUntil({program, "--drive", demo}, {"Press"});
  std::vector<Subject> subjects = {
      {{program, "--drive", demo}, {"Ver 1.16", "Press"}},
      {{KESTOVAR_BINARY_DIR "/bench/kestovar_bare_curses"}, {"Press"}}};
  if (argc > 1) subjects.push_back({{argv[1], "--drive", demo}, {"Ver 1.16", "Press"}});
  const std::vector<Medians> medians = MediansOver(subjects);
  const Medians& ours = medians[0];
  const double bare = medians[1].until[0];
  std::printf("first screen on a terminal, median of %d starts\n", kStarts);
  std::printf("  the program's version line:    %.1f ms\n", ours.until[0]);
  std::printf("  the program's opening credits: %.1f ms (%.1f ms after the version line)\n",
              ours.until[1], ours.firstToLast);
  std::printf("  a bare curses program's line:  %.1f ms\n", bare);
  std::printf("  ratio of the credits to it:    %.1f (goal: at most 2)\n", ours.until[1] / bare);
  if (argc > 1) {
    std::printf("  %s's credits: %.1f ms, ratio %.1f\n", argv[1], medians[2].until[1],
                medians[2].until[1] / bare);
  }
  fs::remove_all(home);
  return 0;
}
