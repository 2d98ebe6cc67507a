// A signal that ends a command removes the temporary pages it was writing, and it still dies
// of the signal.
#include "host/command_line/ending_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <set>
#include <string>

#include "drawing/output_format.h"
#include "drawing/replacing_picture.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::OutputFormat;
using drawing::PageFilePath;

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
