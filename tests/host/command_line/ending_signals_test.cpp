// A signal that ends a command removes the temporary files it was writing, and it still dies
// of the signal.
#include "host/command_line/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>

#include "files/replacing_file.h"
#include "files/retrying_calls.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

// Whether the signal, left to its default action, ends a process: the kernel's answer, from a
// child that raises it.
bool EndsAProcess(int number) {
  const pid_t child = ::fork();
  if (child == 0) {
    ::signal(number, SIG_DFL);
    sigset_t all;
    sigfillset(&all);
    ::sigprocmask(SIG_UNBLOCK, &all, nullptr);
    ::raise(number);
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    ::kill(child, SIGKILL);
    ::waitpid(child, &status, 0);
    return false;
  }
  return WIFSIGNALED(status) && WTERMSIG(status) == number;
}

TEST(EndingSignals, TheListsHoldEverySignalThatEndsAProcessAndCanBeCaught) {
  std::set<int> ending;
  for (int number = 1; number <= SIGRTMAX; ++number) {
    if (number != SIGKILL && number != SIGSTOP && EndsAProcess(number)) ending.insert(number);
  }
  const std::vector<int> listed = EndingSignalsAndFaults();
  EXPECT_EQ(std::set<int>(listed.begin(), listed.end()), ending);
  EXPECT_EQ(listed.size(), ending.size()) << "a signal is listed twice";
  // The commands' list leaves out the faults, which the process raises itself.
  const std::vector<int> fromOutside = EndingSignals();
  for (const int fault : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) {
    EXPECT_EQ(std::count(fromOutside.begin(), fromOutside.end(), fault), 0) << strsignal(fault);
  }
  for (const int number : {SIGPWR, SIGPROF, SIGVTALRM, SIGIO, SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    EXPECT_EQ(std::count(fromOutside.begin(), fromOutside.end(), number), 1) << strsignal(number);
  }
}

TEST(EndingSignals, AFileBeingReplacedLeavesOnlyTheTarget) {
  for (const ReplacingFile::Temporary temporary :
       {ReplacingFile::Temporary::kUnnamed, ReplacingFile::Temporary::kNamed}) {
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(signal);
      TempFolder folder;
      folder.Write("out.png", "earlier");
      const auto drawAndDie = [&] {
        RemoveTemporariesOnEndingSignals();
        ReplacingFile file(folder / "out.png", RunInputs(), temporary);
        const std::uint8_t drawn[] = {'n', 'e', 'w'};
        WriteAll(file.Descriptor(), drawn);
        ::raise(signal);
      };
      EXPECT_EXIT(drawAndDie(), ::testing::KilledBySignal(signal), "");
      EXPECT_EQ(folder.Names(), std::set<std::string>{"out.png"});
      EXPECT_EQ(folder.Read("out.png"), "earlier");
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
