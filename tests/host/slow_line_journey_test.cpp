// The program on a line of 2400 baud, which carries 240 bytes a second.
#include <gtest/gtest.h>

#include "support/slow_line.h"

namespace kestovar::testing {
namespace {

// The screen waits for the line instead of queueing behind it: a key is answered once what
// was sent before it is out, however long the screen waited. The bounds are wide: the figures
// themselves are the benchmark's. Queued behind the marker's steps, the menu took 6400 bytes
// (27 s) and C after a while at it more than a minute.
TEST(SlowLineJourney, AtTwentyFourHundredBaudAKeyIsAnsweredAtOnce) {
  const SlowLineAnswers answers = AnswersOnASlowLine(2400, std::chrono::seconds(10));
  ASSERT_TRUE(answers.complete) << answers.failure;
  // The menu's own frame is some 2500 bytes, ten seconds of the line.
  EXPECT_LT(answers.menuBytes, 3200u);
  EXPECT_LT(answers.menuSeconds, 20);
  // The question comes after at most a marker step or two of what waited.
  EXPECT_LT(answers.questionBytes, 600u);
  EXPECT_LT(answers.questionSeconds, 5);
}

}  // namespace
}  // namespace kestovar::testing
