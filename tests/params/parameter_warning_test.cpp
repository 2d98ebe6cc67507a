/*
 * Checks the warning shown when the parameter file was not loaded: its layout, its redraw and
 * where each key leads. ParameterWarning returns when the user continues and leaves by an
 * exception for the exit confirmation or the help, so the tests tell the paths apart by how the
 * call ends. The script of keys is filled before the call.
 */
#include "params/parameter_warning.h"

#include <gtest/gtest.h>

#include "params_fixture.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

// Where the warning leads after the given keys.
std::string Outcome(const std::vector<Text>& keys) {
  TestProgram t;
  t.state().parameters.ParamsNotLoaded = true;
  for (const Text& key : keys) t.console.Add(key);
  // A script that runs out throws ScriptEnded, which is how a warning that ignored its keys and
  // went on waiting is told from one that returned.
  try {
    ParameterWarning(t.program, t.state().parameters);
    return "returned";
  } catch (const ExitConfirmationOpened&) {
    return "exit confirmation";
  } catch (const HelpOpened&) {
    return "help";
  } catch (const ScriptEnded&) {
    return "still waiting";
  }
}

class ParameterWarningTest : public ::testing::Test {
 protected:
  ParameterWarningTest() {
    PrepareParameterState(t, "C");
    t.state().parameters.ParamsNotLoaded = true;
  }
  TestProgram t;
};

TEST_F(ParameterWarningTest, NothingIsShownOnceTheFileIsLoaded) {
  t.state().parameters.ParamsNotLoaded = false;
  PrintAt(t.platform, 3, 3, "before");
  ParameterWarning(t.program,
                   t.state().parameters);  // an empty key script: reading a key would throw
  EXPECT_EQ(RowText(t.grid(), 3, 3, 6), "before");
}

TEST_F(ParameterWarningTest, TheScreenInTheCurrentColours) {
  t.platform.SetColours(14, 1);
  t.Run([&] { ParameterWarning(t.program, t.state().parameters); });
  ReferenceScreen expected('y');
  expected.Put(12, 20, "The Parameter file `INITIAL2' was not loaded", 'y')
      .Put(14, 26, "Operation will be un-predicable", 'y')
      .Put(17, 31, "C`ontinue     e'X`it", 'y');
  // Foreground 14 on background 1 makes the attribute 1 * 16 + 14 = 0x1E, the only one the legend
  // knows. The colours set just before the call must therefore cover the whole screen.
  EXPECT_EQ(expected.Compare(t.grid(), {{0x1E, 'y'}}), "");
}

TEST(ParameterWarningKeysTest, KeysAndWhereTheyLead) {
  const struct {
    const char* name;
    std::vector<Text> keys;
    const char* outcome;
  } cases[] = {
      {"C continues", {"C"}, "returned"},
      {"c continues", {"c"}, "returned"},
      {"X asks to confirm the exit", {"X"}, "exit confirmation"},
      {"x too", {"x"}, "exit confirmation"},
      {"F1 opens the help", {ExtendedKey(59)}, "help"},
      {"other keys are read past", {"A", "\r", "\x1b", " ", ExtendedKey(72)}, "still waiting"},
      {"and the keys still work after them", {"A", ExtendedKey(60), "C"}, "returned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Outcome(c.keys), c.outcome);
  }
}

TEST_F(ParameterWarningTest, AnyOtherKeyRedrawsTheWholeScreen) {
  t.console.Add("Q");
  t.console.Add("C");
  // Spoils row 5 at the first poll, while the warning is already on the screen. The row can only
  // be blank at the end if the Q caused a full redraw, not just another wait for a key.
  t.console.onPoll = [&](long poll) {
    if (poll == 0) PrintAt(t.platform, 5, 1, "scribbled over the warning");
  };
  ParameterWarning(t.program, t.state().parameters);
  EXPECT_EQ(RowText(t.grid(), 5), std::string(80, ' '));
  EXPECT_EQ(RowText(t.grid(), 12, 20, 18), "The Parameter file");
}

}  // namespace
}  // namespace kestovar::testing
