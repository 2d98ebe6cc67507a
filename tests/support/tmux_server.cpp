#include "support/tmux_server.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdio>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace kestovar::testing {

std::string CommandOutput(const std::string& command) {
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run: " + command);
  std::string output;
  std::array<char, 4096> buffer;
  while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) {
    output.append(buffer.data(), n);
  }
  ::pclose(pipe);
  return output;
}

namespace {

std::atomic<int> serverCount{0};

// The pane's title once the shell has seen its command end.
constexpr const char* kExitedTitle = "kestovar-test-exited";

}  // namespace

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the string, adds an escaped
  // quote and opens it again: it's becomes 'it'\''s'.
  for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

bool TmuxServer::Installed() {
  return CommandOutput("command -v tmux >/dev/null 2>&1 && echo yes") == "yes\n";
}

TmuxServer::TmuxServer()
    : name_("kestovar-test-" + std::to_string(::getpid()) + "-" + std::to_string(serverCount++)),
      config_(std::filesystem::temp_directory_path() / (name_ + ".conf")),
      statusFile_(std::filesystem::temp_directory_path() / (name_ + ".status")) {
  // Without the status line all 25 rows belong to the program. A pane that remains after exit
  // keeps its last screen and status readable, and the empty format keeps tmux's own notice off
  // that screen. The file must exist before the first tmux call starts the server.
  std::ofstream(config_) << "set -g status off\n"
                            "set -g default-size 80x25\n"
                            "set -g remain-on-exit on\n"
                            "set -g remain-on-exit-format ''\n"
                            "set -g default-terminal tmux-256color\n";
}

TmuxServer::~TmuxServer() {
  std::error_code ignored;
  // Thrown out of a destructor, a failure to run tmux would end every test at once.
  try {
    // The path is asked for first, since a killed server cannot answer. An error message comes
    // back in the same string, so only an answer starting with a slash is used as a path.
    const std::string socket = Tmux("display-message -p '#{socket_path}'");
    Tmux("kill-server");
    // kill-server may leave the socket file behind.
    if (socket.starts_with("/")) {
      std::filesystem::remove(socket.substr(0, socket.find('\n')), ignored);
    }
  } catch (const std::exception& failure) {
    ADD_FAILURE() << "tmux could not be ended: " << failure.what();
  }
  std::filesystem::remove(config_, ignored);
  std::filesystem::remove(statusFile_, ignored);
}

std::string TmuxServer::Tmux(const std::string& arguments) {
  return CommandOutput("tmux -L " + name_ + " -f " + ShellQuoted(config_.string()) + " " +
                       arguments + " 2>&1");
}

void TmuxServer::Start(const std::string& command) {
  // tmux drops what it has not yet read of the pane's output when the pane's process ends,
  // and now and then it never learns the exit status. So the shell around the command keeps
  // the status in a file, then sets the pane's title, which tmux takes only after every byte
  // the command wrote, and stays until the server is killed.
  const std::string line = "(" + command + "); s=$?; echo $s > " +
                           ShellQuoted(statusFile_.string()) + "; printf '\\033]2;%s\\033\\\\' " +
                           kExitedTitle + "; exec sleep 3600";
  const std::string output = Tmux("new-session -d -x 80 -y 25 -s test " + ShellQuoted(line));
  if (!output.empty()) throw std::runtime_error("tmux new-session: " + output);
}

std::string TmuxServer::Capture() { return Tmux("capture-pane -p -t test"); }

std::string TmuxServer::CaptureWithAttributes() { return Tmux("capture-pane -p -e -t test"); }

std::string TmuxServer::WaitFor(const std::function<bool(const std::string&)>& done,
                                std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    std::string text = Capture();
    // At the deadline the last capture is returned all the same, so the caller must test it again.
    if (done(text) || std::chrono::steady_clock::now() > deadline) return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TmuxServer::SendKeys(const std::string& keys, bool literal) {
  // Keys go in unquoted, so the shell splits "Left Left" into two key names; literal text has to
  // come quoted already.
  Tmux(std::string("send-keys -t test ") + (literal ? "-l " : "") + keys);
}

void TmuxServer::SendBytes(const std::string& hexadecimal) {
  Tmux("send-keys -t test -H " + hexadecimal);
}

void TmuxServer::Paste(const std::string& text) {
  // Without -r, tmux turns each line end of a buffer into a carriage return, as a terminal does.
  const std::string output = Tmux("set-buffer -b kestovar-paste -- " + ShellQuoted(text) +
                                  " \\; paste-buffer -p -d -b kestovar-paste -t test");
  if (!output.empty()) throw std::runtime_error("tmux paste-buffer: " + output);
}

std::optional<int> TmuxServer::DeadStatus() {
  if (!Tmux("display-message -p -t test '#{pane_title}'").starts_with(kExitedTitle)) {
    return std::nullopt;
  }
  std::string kept;
  std::ifstream(statusFile_) >> kept;
  if (kept.empty()) return std::nullopt;
  return std::stoi(kept);
}

std::optional<int> TmuxServer::WaitForExit(std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  for (;;) {
    if (const std::optional<int> status = DeadStatus()) return status;
    if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void TmuxServer::RecordOutput(const std::filesystem::path& file) {
  // Two shells read this: the outer quoting is for the one that starts tmux, the inner for the one
  // that tmux starts to run cat.
  Tmux("pipe-pane -o -t test " + ShellQuoted("cat >> " + ShellQuoted(file.string())));
}

TmuxServer::CursorCell TmuxServer::Cursor() {
  const std::string output = Tmux("display-message -p -t test '#{cursor_y} #{cursor_x}'");
  CursorCell cell;
  if (std::sscanf(output.c_str(), "%d %d", &cell.row, &cell.column) != 2) {
    throw std::runtime_error("tmux display-message: " + output);
  }
  // tmux counts cells from 0 and ScreenText from 1, so "0 0" becomes row 1, column 1.
  ++cell.row;
  ++cell.column;
  return cell;
}

bool TmuxServer::AlternateScreen() {
  return Tmux("display-message -p -t test '#{alternate_on}'").starts_with("1");
}

bool TmuxServer::CursorShown() {
  return Tmux("display-message -p -t test '#{cursor_flag}'").starts_with("1");
}

}  // namespace kestovar::testing
