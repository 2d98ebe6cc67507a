/*
 * Starts a command with fork and execve, polls until it has reached the state a test wants, and
 * ends it by a signal. What needs memory is prepared before the fork; the child then redirects its
 * output, resets its signals and executes. The methods share pid_, which is positive until a wait
 * has collected the child and -1 afterwards, so that no signal goes to a number the system may
 * have given away again.
 */
#include "support/background_command.h"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/unnamed_files.h"

extern char** environ;

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The test's environment with HOME the folder and no XDG_DATA_HOME: made before the fork,
// since the child may only make async-signal-safe calls.
std::vector<std::string> Environment(const fs::path& folder) {
  std::vector<std::string> variables{"HOME=" + folder.string()};
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string entry = *variable;
    // An inherited HOME is dropped, since two entries of one name would leave open which of them
    // the command sees.
    if (!entry.starts_with("HOME=") && !entry.starts_with("XDG_DATA_HOME=")) {
      variables.push_back(entry);
    }
  }
  return variables;
}

// The pointers lead into strings, which must outlive them unchanged. execve needs the null at the
// end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
  std::vector<char*> pointers;
  for (std::string& text : strings) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

}  // namespace

BackgroundCommand::BackgroundCommand(const std::vector<std::string>& argv, const fs::path& folder,
                                     Errors errors, int ignored)
    : folder_(folder) {
  std::vector<std::string> arguments = argv;
  std::vector<std::string> variables = Environment(folder);
  const std::vector<char*> argumentPointers = Pointers(arguments);
  const std::vector<char*> variablePointers = Pointers(variables);
  const std::string report = (folder / "report").string();
  const std::string errorFile = (folder / "errors").string();
  std::string terminalName;
  if (errors == Errors::kStalledTerminal) {
    terminal_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (terminal_ < 0 || ::grantpt(terminal_) != 0 || ::unlockpt(terminal_) != 0) {
      throw std::runtime_error("no terminal for the command");
    }
    winsize size{};
    size.ws_row = 24;
    size.ws_col = 200;
    ::ioctl(terminal_, TIOCSWINSZ, &size);
    // Copied at once, because ptsname returns a buffer that its next call may overwrite.
    terminalName = ::ptsname(terminal_);
  }
  pid_ = ::fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    // dup2 clears close-on-exec on the copies, so descriptors 1 and 2 survive execve while these
    // originals close.
    const int out = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    const int err = terminalName.empty()
                        ? ::open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644)
                        : ::open(terminalName.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (out < 0 || err < 0 || ::dup2(out, STDOUT_FILENO) < 0 || ::dup2(err, STDERR_FILENO) < 0 ||
        ::chdir(folder_.c_str()) != 0) {
      ::_exit(127);
    }
    // An ignored signal stays ignored across execve, so the defaults are set explicitly. The
    // default 0 for ignored matches no signal.
    for (int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE}) {
      ::signal(number, number == ignored ? SIG_IGN : SIG_DFL);
    }
    sigset_t none;
    ::sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    ::execve(argumentPointers[0], argumentPointers.data(), variablePointers.data());
    ::_exit(127);
  }
}

BackgroundCommand::~BackgroundCommand() {
  if (pid_ > 0) EndWith(SIGKILL);
  if (terminal_ >= 0) ::close(terminal_);
}

bool BackgroundCommand::WaitUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
  while (std::chrono::steady_clock::now() < deadline) {
    // Asked before waitpid, so a condition met by a command that has just ended still counts. Once
    // the end is collected here the status is gone, and EndWith returns -1.
    if (done()) return true;
    int status = 0;
    if (::waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

bool BackgroundCommand::WaitForName(const std::function<bool(const std::string&)>& wanted) {
  return WaitUntil([&] {
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_, error)) {
      if (wanted(entry.path().filename().string())) return true;
    }
    return false;
  });
}

bool BackgroundCommand::WaitForUnnamedFiles(int count) {
  return WaitUntil([&] { return UnnamedFilesOpen(pid_, folder_) >= count; });
}

void BackgroundCommand::Send(int signalNumber) {
  if (pid_ > 0) ::kill(pid_, signalNumber);
}

// Blocks until the command ends, which a signal it ignores may not bring about. The result is the
// raw wait status, to be read with WIFSIGNALED and WTERMSIG.
int BackgroundCommand::EndWith(int signalNumber) {
  if (pid_ <= 0) return -1;
  Send(signalNumber);
  int status = 0;
  while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
  return status;
}

}  // namespace kestovar::testing
