/*
 * Scripts keystrokes and checks both what WaitKey returns and the key state it leaves in the
 * program, which later questions such as IsEnter are answered from. Ordinary keys, extended keys
 * and F1 each take a different way through it.
 */
#include "ui/key_readers.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

TEST(KeyReaders, OrdinaryKeysAreLoweredByThirtyTwoAboveNinety) {
  const struct {
    int typed;
    // A code above 90 loses 32: 97 becomes 65, 91 becomes 59, while 90 stays. LastKey holds the
    // changed key, LastKeyCode the code as typed.
    int key;
  } cases[] = {{'a', 'A'}, {'Z', 'Z'}, {'~', '^'}, {'{', '['}, {'[', ';'}, {'z', 'Z'},
               {13, 13},   {27, 27},   {'5', '5'}, {255, 223}, {130, 98},  {91, 59}};
  for (const auto& c : cases) {
    TestProgram t;
    t.console.Add(Text(1, Char(c.typed)));
    t.platform.SetCursor({.visible = 1});
    const Text read = WaitKey(t.program);
    EXPECT_EQ(t.program.keys.LastKey, Text(1, Char(c.key))) << c.typed;
    EXPECT_EQ(read, t.program.keys.LastKey) << "the reader returns the key it read";
    EXPECT_EQ(t.program.keys.LastKeyCode, c.typed);
    EXPECT_FALSE(t.grid().cursor.visible) << "an ordinary key hides the cursor";
  }
}

TEST(KeyReaders, AnExtendedKeyKeepsTheLastKeyCodeAndTheCursor) {
  TestProgram t;
  t.console.Add("\r");
  t.console.AddIdle(3);
  t.console.Add(ExtendedKey(75));
  WaitKey(t.program);
  t.platform.SetCursor({.visible = 1});
  EXPECT_EQ(WaitKey(t.program), ExtendedKey(75));
  EXPECT_EQ(t.program.keys.LastKey, ExtendedKey(75));
  EXPECT_EQ(t.program.keys.LastScanCode, 75);
  EXPECT_EQ(t.program.keys.LastKeyCode, 13);
  EXPECT_TRUE(t.grid().cursor.visible);
  // LastKeyCode is still 13 from the Enter before, so IsEnter cannot go by that code alone.
  EXPECT_FALSE(IsEnter(t.program.keys));
}

TEST(KeyReaders, FOneOpensTheHelpAndNeverReturns) {
  TestProgram t;
  t.console.Add(ExtendedKey(59));
  t.console.Add("a");
  EXPECT_THROW(WaitKey(t.program), HelpOpened);
  EXPECT_EQ(t.console.keys.size(), 1u) << "nothing after F1 is read";
}

}  // namespace
}  // namespace kestovar::testing
