// The program on a slow line through a throttled pseudo-terminal: how long a key waits for its
// answer at 2400 baud (240 bytes a second), from the credits to the main menu and from the menu
// after a while at it to the date question, with the bytes the line carried meanwhile.
#include <cstdio>

#include "support/slow_line.h"

int main() {
  using kestovar::testing::AnswersOnASlowLine;
  for (const int atMenu : {2, 20}) {
    const kestovar::testing::SlowLineAnswers answers =
        AnswersOnASlowLine(2400, std::chrono::seconds(atMenu));
    if (!answers.complete) {
      std::printf("2400 baud: %s\n", answers.failure.c_str());
      return 1;
    }
    std::printf("2400 baud, credits to the main menu: %.1f s, %zu bytes\n", answers.menuSeconds,
                answers.menuBytes);
    std::printf(
        "2400 baud, C after %d s at the menu to the date question: %.1f s, %zu bytes "
        "(goal: under 1 s)\n",
        atMenu, answers.questionSeconds, answers.questionBytes);
  }
  return 0;
}
