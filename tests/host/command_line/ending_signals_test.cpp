// A signal that ends a command removes the temporary pages it was writing, and it still dies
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

#include "drawing/output_format.h"
#include "drawing/replacing_picture.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::OutputFormat;
using drawing::PageFilePath;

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

// A printer's picture of a long run: pages 1 to 3 are final and stay; pages from 3 on are
// drawn anew when the signal comes.
TEST(EndingSignals, APictureDrawnFromALaterPageLeavesOnlyTheTargetsPages) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    TempFolder folder;
    const std::set<std::string> target = {"out.png", "out-2.png", "out-3.png"};
    for (const std::string& name : target) folder.Write(name, "earlier");
    EXPECT_EXIT(
        {
          RemoveTemporariesOnEndingSignals();
          drawing::ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
          picture.DrawFromPage(3);
          for (const int page : {3, 4, 5}) {
            folder.Write(PageFilePath(picture.Temporary().filename(), page).string(), "drawn");
          }
          ::raise(signal);
        },
        ::testing::KilledBySignal(signal), "");
    EXPECT_EQ(folder.Names(), target);
    EXPECT_EQ(folder.Read("out-3.png"), "earlier");
  }
}

}  // namespace
}  // namespace kestovar::testing
