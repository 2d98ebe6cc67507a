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

Medians MediansOver(const std::vector<std::string>& command,
                    const std::vector<std::string>& texts) {
  std::vector<std::vector<double>> times(texts.size());
  std::vector<double> gaps;
  for (int i = 0; i < kStarts; ++i) {
    const std::vector<double> start = MillisecondsUntil(command, texts);
    for (std::size_t k = 0; k < texts.size(); ++k) times[k].push_back(start[k]);
    gaps.push_back(start.back() - start.front());
  }
  Medians medians{{}, Median(gaps)};
  for (const auto& each : times) medians.until.push_back(Median(each));
  return medians;
}

}  // namespace

int main() {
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
  const Medians ours = MediansOver({program, "--drive", demo}, {"Ver 1.16", "Press"});
  const double bare =
      MediansOver({KESTOVAR_BINARY_DIR "/bench/kestovar_bare_curses"}, {"Press"}).until[0];
  std::printf("first screen on a terminal, median of %d starts\n", kStarts);
  std::printf("  the program's version line:    %.1f ms\n", ours.until[0]);
  std::printf("  the program's opening credits: %.1f ms (%.1f ms after the version line)\n",
              ours.until[1], ours.firstToLast);
  std::printf("  a bare curses program's line:  %.1f ms\n", bare);
  std::printf("  ratio of the credits to it:    %.1f (goal: at most 2)\n", ours.until[1] / bare);
  fs::remove_all(home);
  return 0;
}
