#include "host/printers/command_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "host/io/command_groups.h"
#include "host/io/fd_io.h"
#include "host/io/host_errors.h"
#include "host/io/unique_fd.h"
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

// The command runs in a process group of its own, so that it can be ended with everything it
// started.
class CommandSink : public ByteSink {
 public:
  CommandSink(UniqueFd input, pid_t child, std::chrono::milliseconds limit)
      : input_(std::move(input)), child_(child), exited_(OpenProcessFd(child)), limit_(limit) {
    RememberCommandGroup(child_);
  }
  ~CommandSink() override { Finish(); }
  CommandSink(const CommandSink&) = delete;
  CommandSink& operator=(const CommandSink&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override {
    if (failure_ != 0) throw HostFailure{failure_};
    if (const int error = WriteAllWithin(input_.Get(), bytes, limit_)) {
      failure_ = PrinterFailure(error);
      if (failure_ == kDeviceTimeout) EndGroup();
      throw HostFailure{failure_};
    }
  }

  void Close() override {
    if (child_ < 0) return;
    const bool succeeded = Finish();
    if (failure_ != 0) throw HostFailure{failure_};
    if (!succeeded) throw HostFailure{kDiskMediaError};
  }

 private:
  // Closes the command's input first, so that it sees the end and can exit, then waits for
  // it; a command that has not exited within the limit is ended, a failed timeout. True when
  // closing went well and the command exited with status 0.
  bool Finish() {
    if (child_ < 0) return true;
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
    return closeError == 0 && waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  void EndGroup() {
    if (child_ > 0) ::kill(-child_, SIGKILL);
  }

  UniqueFd input_;
  pid_t child_;
  UniqueFd exited_;  // readable once the command has exited
  std::chrono::milliseconds limit_;
  int failure_ = 0;  // a failed write, raised again by later calls
};

}  // namespace

std::unique_ptr<ByteSink> StartCommandPrinter(const std::string& commandLine,
                                              std::chrono::milliseconds limit) {
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC) != 0) throw HostFailure{PrinterOpenFailure(errno)};
  UniqueFd readEnd(ends[0]);
  UniqueFd writeEnd(ends[1]);

  SpawnActions actions;
  ::posix_spawn_file_actions_adddup2(actions.Get(), readEnd.Get(), STDIN_FILENO);
  ::posix_spawn_file_actions_addopen(actions.Get(), STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_adddup2(actions.Get(), STDOUT_FILENO, STDERR_FILENO);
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
  if (::posix_spawn(&child, "/bin/sh", actions.Get(), attributes.Get(), arguments, environ) != 0) {
    throw HostFailure{kDiskMediaError};
  }
  // The command's input does not block: a command that takes no bytes is a timeout.
  const int flags = ::fcntl(writeEnd.Get(), F_GETFL);
  ::fcntl(writeEnd.Get(), F_SETFL, flags | O_NONBLOCK);
  return std::make_unique<CommandSink>(std::move(writeEnd), child, limit);
}

}  // namespace kestovar
