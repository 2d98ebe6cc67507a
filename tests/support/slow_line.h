#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kestovar::testing {

// How the program answers on a slow line: from the opening credits, a key to the main menu,
// a while at the menu with its marker moving, and then C, which asks about the date.
struct SlowLineAnswers {
  bool complete = false;   // every answer came; otherwise what is known so far
  std::string failure;     // what did not come, with what the line carried last
  double menuSeconds = 0;  // from the key at the credits to the menu's bottom line
  std::size_t menuBytes = 0;
  double questionSeconds = 0;  // from C to the question's text
  std::size_t questionBytes = 0;
};

// The program with the demo diskette in drive A, on a line of that speed through a throttled
// pseudo-terminal.
SlowLineAnswers AnswersOnASlowLine(int baud, std::chrono::seconds atMenu);

}  // namespace kestovar::testing
