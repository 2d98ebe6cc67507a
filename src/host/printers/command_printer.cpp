#include "host/printers/command_printer.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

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

class CommandSink : public ByteSink {
 public:
  CommandSink(UniqueFd input, pid_t child) : input_(std::move(input)), child_(child) {}
  ~CommandSink() override { Finish(); }
  CommandSink(const CommandSink&) = delete;
  CommandSink& operator=(const CommandSink&) = delete;

  void Write(std::span<const std::uint8_t> bytes) override {
    if (failure_ != 0) throw HostFailure{failure_};
    if (const int error = WriteAll(input_.Get(), bytes)) {
      failure_ = PrinterFailure(error);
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
  // it. True when closing went well and the command exited with status 0.
  bool Finish() {
    if (child_ < 0) return true;
    const int closeError = input_.Close();
    int status = 0;
    pid_t waited;
    do {
      waited = ::waitpid(child_, &status, 0);
    } while (waited < 0 && errno == EINTR);
    child_ = -1;
    return closeError == 0 && waited >= 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  UniqueFd input_;
  pid_t child_;
  int failure_ = 0;  // a failed write, raised again by later calls
};

}  // namespace

std::unique_ptr<ByteSink> StartCommandPrinter(const std::string& commandLine) {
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
  ::posix_spawnattr_setflags(attributes.Get(), POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::string shell = "sh";
  std::string option = "-c";
  std::string command = commandLine;
  char* arguments[] = {shell.data(), option.data(), command.data(), nullptr};
  pid_t child = -1;
  if (::posix_spawn(&child, "/bin/sh", actions.Get(), attributes.Get(), arguments, environ) != 0) {
    throw HostFailure{kDiskMediaError};
  }
  return std::make_unique<CommandSink>(std::move(writeEnd), child);
}

}  // namespace kestovar
