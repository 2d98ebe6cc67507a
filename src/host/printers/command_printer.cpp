#include "host/printers/command_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string_view>

#include "files/signals_held.h"
#include "files/unique_fd.h"
#include "host/io/command_groups.h"
#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "host/printers/printer_note.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

class SpawnActions {
 public:
  SpawnActions() { ::posix_spawn_file_actions_init(&actions_); }
  ~SpawnActions() { ::posix_spawn_file_actions_destroy(&actions_); }
  SpawnActions(const SpawnActions&) = delete;
  SpawnActions& operator=(const SpawnActions&) = delete;
  posix_spawn_file_actions_t* Get() { return &actions_; }

 private:
  posix_spawn_file_actions_t actions_;
};

class SpawnAttributes {
 public:
  SpawnAttributes() { ::posix_spawnattr_init(&attributes_); }
  ~SpawnAttributes() { ::posix_spawnattr_destroy(&attributes_); }
  SpawnAttributes(const SpawnAttributes&) = delete;
  SpawnAttributes& operator=(const SpawnAttributes&) = delete;
  posix_spawnattr_t* Get() { return &attributes_; }

 private:
  posix_spawnattr_t attributes_;
};

int OpenProcessFd(pid_t process) { return static_cast<int>(::syscall(SYS_pidfd_open, process, 0)); }

// How much of the end of the command's standard error is read for its last line.
constexpr off_t kErrorTail = 200;

// A line of the command's text without its escape sequences, tabs as blanks, and without
// blanks at either end.
std::string PlainLine(std::string_view line) {
  std::string text;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '[') {
      for (i += 2; i < line.size() && (line[i] < 0x40 || line[i] > 0x7E); ++i) {
      }
      continue;
    }
    text.push_back(line[i] == '\t' ? ' ' : line[i]);
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The last line with text in the end of what the command wrote on its standard error, as one
// line of the screen: control characters and characters code page 437 lacks as '?', and a
// line too long for the screen cut to its end. cut: the tail begins inside a line.
std::string LastErrorLine(std::string_view tail, bool cut) {
  for (;;) {
    const std::size_t end = tail.find_last_of("\r\n");
    const bool first = end == std::string_view::npos;
    std::string_view line = first ? tail : tail.substr(end + 1);
    const bool partial = first && cut;
    // A line that begins inside a character begins after it.
    while (partial && !line.empty() && (static_cast<unsigned char>(line[0]) & 0xC0) == 0x80) {
      line.remove_prefix(1);
    }
    std::string shown = PrinterNote(PlainLine(line), partial);
    if (!shown.empty()) return shown;
    if (first) return {};
    tail = tail.substr(0, end);
  }
}

// A file in memory for the command's standard error: however much it writes, it never waits
// for the program to read. Not valid when none can be made; the errors then go to /dev/null.
UniqueFd OpenErrorFile() {
  return UniqueFd(::memfd_create("kestovar-printer-errors", MFD_CLOEXEC));
}

std::string ReadLastErrorLine(const UniqueFd& errors) {
  struct stat file;
  if (!errors.Valid() || ::fstat(errors.Get(), &file) != 0 || file.st_size == 0) return {};
  const off_t start = std::max<off_t>(0, file.st_size - kErrorTail);
  std::string tail(static_cast<std::size_t>(file.st_size - start), '\0');
  const ssize_t read = ::pread(errors.Get(), tail.data(), tail.size(), start);
  if (read <= 0) return {};
  tail.resize(static_cast<std::size_t>(read));
  return LastErrorLine(tail, start > 0);
}

// The command runs in a process group of its own, so that it can be ended with everything it
// started.
class CommandSink : public ByteSink {
 public:
  CommandSink(UniqueFd input, UniqueFd errors, pid_t child, std::chrono::milliseconds limit)
      : input_(std::move(input)),
        errors_(std::move(errors)),
        child_(child),
        exited_(OpenProcessFd(child)),
        limit_(limit) {}
  ~CommandSink() override { Finish(); }
  CommandSink(const CommandSink&) = delete;
  CommandSink& operator=(const CommandSink&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override {
    if (failure_ != 0) throw HostFailure{failure_, note_};
    if (const int error = WriteAllWithin(input_.Get(), bytes, limit_)) {
      failure_ = PrinterFailure(error);
      if (failure_ == kDeviceTimeout) EndGroup();
      // Waited for, so that the note holds what the command said before it went.
      Finish();
      throw HostFailure{failure_, note_};
    }
  }

  void Close() override {
    Finish();
    if (failure_ != 0) throw HostFailure{failure_, note_};
  }

 private:
  // Closes the command's input first, so that it sees the end and can exit, then waits for
  // it; a command that has not exited within the limit is ended, a failed timeout. Closing
  // that goes wrong, or an exit status other than 0, is a media error. A failed command's
  // last line on its standard error becomes the note.
  void Finish() {
    if (child_ < 0) return;
    const int closeError = input_.Close();
    if (exited_.Valid() && !WaitReadable(exited_.Get(), limit_)) {
      if (failure_ == 0) failure_ = kDeviceTimeout;
      EndGroup();
    }
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    ForgetCommandGroup(child_);
    child_ = -1;
    const bool succeeded =
        closeError == 0 && waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!succeeded && failure_ == 0) failure_ = kDiskMediaError;
    if (failure_ != 0) note_ = ReadLastErrorLine(errors_);
  }

  void EndGroup() {
    if (child_ > 0) ::kill(-child_, SIGKILL);
  }

  UniqueFd input_;
  UniqueFd errors_;  // the command's standard error
  pid_t child_;
  UniqueFd exited_;  // readable once the command has exited
  std::chrono::milliseconds limit_;
  int failure_ = 0;  // a failure, raised again by later calls
  std::string note_;
};

}  // namespace

std::unique_ptr<ByteSink> StartCommandPrinter(const std::string& commandLine,
                                              std::chrono::milliseconds limit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw HostFailure{PrinterOpenFailure(errno)};
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);

  UniqueFd errors = OpenErrorFile();

  SpawnActions actions;
  ::posix_spawn_file_actions_adddup2(actions.Get(), readEnd.Get(), STDIN_FILENO);
  ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.Get(), errors.Valid() ? errors.Get() : STDOUT_FILENO,
                                     STDERR_FILENO);
  ::posix_spawn_file_actions_addclosefrom_np(actions.Get(), STDERR_FILENO + 1);

  // The command starts with default signal handling: an ignored SIGPIPE would be inherited.
  SpawnAttributes attributes;
  sigset_t signals;
  ::sigfillset(&signals);
  ::posix_spawnattr_setsigdefault(attributes.Get(), &signals);
  ::sigemptyset(&signals);
  ::posix_spawnattr_setsigmask(attributes.Get(), &signals);
  ::posix_spawnattr_setpgroup(attributes.Get(), 0);
  ::posix_spawnattr_setflags(
      attributes.Get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

  std::string shell = "sh";
  std::string option = "-c";
  std::string command = commandLine;
  char* arguments[] = {shell.data(), option.data(), command.data(), nullptr};
  pid_t child = -1;
  // A signal that ends the program before the command's group is recorded would leave the
  // command running: the signals wait until it is (the command starts with none blocked).
  int spawned = 0;
  {
    const SignalsHeld held;
    spawned = ::posix_spawn(&child, "/bin/sh", actions.Get(), attributes.Get(), arguments, environ);
    if (spawned == 0) RememberCommandGroup(child);
  }
  if (spawned != 0) throw HostFailure{kDiskMediaError};
  // The command's input does not block: a command that takes no bytes is a timeout.
  const int flags = ::fcntl(writeEnd.Get(), F_GETFL);
  ::fcntl(writeEnd.Get(), F_SETFL, flags | O_NONBLOCK);
  return std::make_unique<CommandSink>(std::move(writeEnd), std::move(errors), child, limit);
}

}  // namespace kestovar
