/*
 * Measures how long the program takes, and how many bytes it sends, to answer two keys on a
 * throttled line. Each step waits for a known text from the offset where the step before ended, so
 * older output cannot match. The first text that fails to come ends the run with a description.
 */
#include "support/slow_line.h"

#include <optional>
#include <thread>

#include "support/program_session.h"
#include "support/temp_folder.h"
#include "support/throttled_terminal.h"

namespace kestovar::testing {
namespace {

using Clock = std::chrono::steady_clock;

// Far longer than any answer takes on a line of 2400 baud: a wait that runs out is a failure.
constexpr std::chrono::seconds kPatience{120};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Keeps failure messages readable: ESC [ H comes out as ".[H", and bytes above 126 become dots
// too.
std::string Printable(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) out += c >= ' ' && c < 127 ? c : '.';
  return out;
}

}  // namespace

SlowLineAnswers AnswersOnASlowLine(int baud, std::chrono::seconds atMenu) {
  // Declared before the line, so the folders are removed only after the line's destructor has
  // killed the program that uses them.
  TempFolder driveC, printer;
  CopyShippedData(driveC.Path());
  ThrottledTerminal line(ProgramCommand({.driveA = KESTOVAR_SOURCE_DIR "/data/demo-diskette",
                                         .driveC = driveC.Path(),
                                         .printerFile = printer / "lpt1.prn"}),
                         baud);
  SlowLineAnswers answers;
  const auto missing = [&](const std::string& what, std::size_t from) {
    const std::string output = line.Output();
    // substr throws when its start lies past the end, hence the min.
    answers.failure = what + " never came; after it the line carried: " +
                      Printable(output.substr(std::min(from, output.size())));
    return answers;
  };
  const std::optional<std::size_t> credits = line.AwaitOutput("Press any key", 0, kPatience);
  if (!credits) return missing("the credits", 0);

  line.Send("z");
  Clock::time_point keyAt = Clock::now();
  const std::optional<std::size_t> menu = line.AwaitOutput("`arameters", *credits, kPatience);
  if (!menu) return missing("the main menu", *credits);
  answers.menuSeconds = SecondsSince(keyAt);
  answers.menuBytes = *menu - *credits;

  std::this_thread::sleep_for(atMenu);
  // Taken just before the key, so that what the line carried during the stay at the menu is not
  // counted in questionBytes.
  const std::size_t before = line.Received();
  line.Send("c");
  keyAt = Clock::now();
  const std::optional<std::size_t> question = line.AwaitOutput("today's date", before, kPatience);
  if (!question) return missing("the date question", before);
  answers.questionSeconds = SecondsSince(keyAt);
  answers.questionBytes = *question - before;
  answers.complete = true;
  return answers;
}

}  // namespace kestovar::testing
