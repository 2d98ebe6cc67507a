#include "host/terminal/output_pacing.h"

#include <gtest/gtest.h>

namespace kestovar {
namespace {

using std::chrono::milliseconds;
constexpr milliseconds kFrame{40};

// At 2400 baud the line takes 240 bytes a second, 9.6 in a frame.
TEST(OutputPacing, ASlowLineIsBusyUntilWhatWasSentHasGoneOut) {
  OutputPacing pacing(2400);
  const OutputPacing::Clock::time_point start{};
  EXPECT_FALSE(pacing.Busy(start, kFrame, 0));
  pacing.Sent(240, start);
  EXPECT_TRUE(pacing.Busy(start + milliseconds(500), kFrame, 0));
  EXPECT_TRUE(pacing.Busy(start + milliseconds(940), kFrame, 0));
  EXPECT_FALSE(pacing.Busy(start + milliseconds(970), kFrame, 0));
  // What is sent later adds to what is still on the line, not to what was.
  pacing.Sent(24, start + milliseconds(500));
  EXPECT_TRUE(pacing.Busy(start + milliseconds(1000), kFrame, 0));
  EXPECT_FALSE(pacing.Busy(start + milliseconds(1080), kFrame, 0));
}

// A pseudo-terminal says 38400 whatever it takes; the driver's own count still holds.
TEST(OutputPacing, AFastOrUnknownLineCountsOnlyWhatTheDriverSays) {
  for (const int baud : {38400, 115200, 0}) {
    OutputPacing pacing(baud);
    const OutputPacing::Clock::time_point start{};
    pacing.Sent(100000, start);
    EXPECT_FALSE(pacing.Busy(start, kFrame, 0)) << baud;
    EXPECT_TRUE(pacing.Busy(start, kFrame, 1)) << baud;
  }
  OutputPacing slow(2400);
  EXPECT_FALSE(slow.Busy({}, kFrame, 9));
  EXPECT_TRUE(slow.Busy({}, kFrame, 10));
}

}  // namespace
}  // namespace kestovar
