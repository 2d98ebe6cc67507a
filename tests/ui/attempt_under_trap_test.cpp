#include "ui/attempt_under_trap.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

// Whatever way the attempt is left, the trap is gone afterwards: a failure then ends the
// program with its message instead of being taken for the attempt's.
TEST(AttemptUnderTrap, EveryWayOutLeavesTheTrapDisarmed) {
  const struct {
    const char* way;
    std::function<void(Platform&)> operations;
  } cases[] = {
      {"success", [](Platform&) {}},
      {"a trapped failure", [](Platform& pf) { pf.OpenFile('I', 1, "MISSING"); }},
      {"a new pass", [](Platform&) { throw RestartCycle{}; }},
      {"the main menu afresh", [](Platform&) { throw ShowMainMenuAfresh{}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.way);
    TestProgram t;
    try {
      AttemptUnderTrap(t.platform, [&] { c.operations(t.platform); });
    } catch (const RestartCycle&) {
    } catch (const ShowMainMenuAfresh&) {
    }
    EXPECT_FALSE(t.platform.Handling());
    EXPECT_THROW(t.platform.SetColours(99), ProgramEnd);
    EXPECT_EQ(RowText(t.grid(), 2, 1, 35), "Illegal function call in SetColours");
  }
}

TEST(AttemptUnderTrap, ATrappedFailureClosesTheOpenFilesAndGivesFalse) {
  TestProgram t;
  bool finished = false;
  const bool result = AttemptUnderTrap(t.platform, [&] {
    t.platform.OpenFile('O', 2, "LPT1");
    t.platform.OpenFile('I', 1, "MISSING");
    finished = true;
  });
  EXPECT_FALSE(result);
  EXPECT_FALSE(finished);
  EXPECT_FALSE(t.platform.IsOpen(2));
  EXPECT_EQ(t.printers.received[1], "\x1a") << "the printer channel was closed";
}

}  // namespace
}  // namespace kestovar::testing
