// A signal that ends a command removes the temporary files it was writing, and it still dies
// of the signal.
#include "host/command_line/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <string>

#include "files/replacing_file.h"
#include "files/retrying_calls.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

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
