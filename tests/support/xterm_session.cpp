/*
 * Runs a command in a real xterm on a private Xvfb display and drives it with keys, pastes and
 * clicks. The constructor starts the X server, learns its display number, starts the xterm and
 * waits for its window. The other methods build shell lines that Run carries out on that display,
 * aimed at the window found or at the focus it was given.
 */
#include "support/xterm_session.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

constexpr const char* kTitle = "kestovar-test-xterm";

pid_t Spawn(const std::vector<std::string>& argv, int keepOpen = -1) {
  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    // Without this the child would inherit the parent's open files, such as pipe ends. keepOpen is
    // the one descriptor it needs, and -1 matches none.
    for (int fd = 3; fd < 1024; ++fd) {
      if (fd != keepOpen) close(fd);
    }
    std::vector<char*> pointers;
    for (const std::string& word : argv) pointers.push_back(const_cast<char*>(word.c_str()));
    pointers.push_back(nullptr);
    execvp(pointers[0], pointers.data());
    _exit(127);
  }
  return child;
}

void End(pid_t child) {
  // kill takes 0 and negative numbers as groups of processes, and -1 as every process it may
  // signal.
  if (child <= 0) return;
  kill(child, SIGTERM);
  waitpid(child, nullptr, 0);
}

}  // namespace

bool XtermSession::Installed() {
  // The first program not found leaves the loop's shell before the echo, so the output stays
  // empty.
  return CommandOutput(
             "for p in xterm Xvfb xdotool xclip; do command -v $p >/dev/null || exit; "
             "done; echo yes") == "yes\n";
}

XtermSession::XtermSession(const std::string& command) {
  // Xvfb picks a free display itself and names it on the descriptor.
  int names[2];
  if (pipe(names) != 0) throw std::runtime_error("pipe failed");
  server_ = Spawn({"Xvfb", "-displayfd", std::to_string(names[1]), "-screen", "0", "1024x768x24",
                   "-nolisten", "tcp"},
                  names[1]);
  // With the parent's write end closed, the read below returns 0 if Xvfb dies instead of waiting
  // forever.
  close(names[1]);
  char number[32] = {};
  const ssize_t got = read(names[0], number, sizeof number - 1);
  close(names[0]);
  if (got <= 0) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + std::string(number, static_cast<std::size_t>(got));
  while (!display_.empty() && (display_.back() == '\n')) display_.pop_back();
  // env sets the display for this child only. -e must come last, as xterm takes all that follows
  // it as the command.
  terminal_ = Spawn({"env", "DISPLAY=" + display_, "xterm", "-geometry", "80x25", "-fa",
                     "DejaVu Sans Mono", "-fs", "11", "-T", kTitle, "-e", "sh", "-c", command});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (window_.empty() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    window_ = Run("xdotool search --name " + std::string(kTitle) + " | head -1");
    while (!window_.empty() && window_.back() == '\n') window_.pop_back();
  }
  if (window_.empty()) throw std::runtime_error("the xterm never showed its window");
  // No window manager gives the focus; the keys go where it is.
  Run("xdotool windowfocus --sync " + window_);
}

XtermSession::~XtermSession() {
  // The terminal goes first, while its display still exists.
  End(terminal_);
  End(server_);
}

std::string XtermSession::Run(const std::string& command) {
  // Exported, because a prefix assignment would reach only the first command of a pipeline.
  return CommandOutput("export DISPLAY=" + display_ + "; " + command + " 2>/dev/null");
}

void XtermSession::Type(const std::string& text) { Run("xdotool type " + ShellQuoted(text)); }

// Left unquoted, so several xdotool key names may be given, separated by spaces.
void XtermSession::Keys(const std::string& keys) { Run("xdotool key " + keys); }

void XtermSession::Paste(const std::string& text) {
  // xclip stays to serve the selection once, away from the output read here.
  Run("printf %s " + ShellQuoted(text) + " | xclip -selection primary -loops 1 >/dev/null");
  // The middle button pastes the primary selection; shift keeps the click with xterm even when the
  // program has asked for mouse reports.
  Run("xdotool mousemove --window " + window_ + " 100 100 keydown shift click 2 keyup shift");
}

void XtermSession::Click(int x, int y) {
  // x and y are pixels from the window's upper left corner, not character cells.
  Run("xdotool mousemove --window " + window_ + " " + std::to_string(x) + " " + std::to_string(y) +
      " click 1");
}

void XtermSession::Screenshot(const std::filesystem::path& png) {
  Run("import -window " + window_ + " " + ShellQuoted(png.string()));
}

}  // namespace kestovar::testing
