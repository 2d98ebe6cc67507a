/*
 * Calls the platform with arguments just outside and just inside what it accepts. A bad argument
 * is failure 5 and must leave the cursor and colours as they were; an omitted one keeps its
 * present value; too long a function key text is cut rather than refused.
 */
#include <gtest/gtest.h>

#include <functional>

#include "support/failures.h"
#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

// Each bad call is failure 5; with a trap set it reaches the handler and changes nothing.
TEST(ArgumentChecks, BadArgumentsAreFailureFiveAndChangeNothing) {
  // Several calls pair a valid row 3 with one bad argument. The cursor must still be on row 2
  // afterwards, so all arguments have to be checked before any is applied.
  const std::pair<const char*, std::function<void(Platform&)>> calls[] = {
      {"row 0", [](Platform& p) { p.SetCursor({.row = 0}); }},
      {"row 26", [](Platform& p) { p.SetCursor({.row = 26, .column = 1}); }},
      {"column 81", [](Platform& p) { p.SetCursor({.row = 3, .column = 81}); }},
      {"start 32", [](Platform& p) { p.SetCursor({.row = 3, .start = 32}); }},
      {"end -1", [](Platform& p) { p.SetCursor({.row = 3, .end = -1}); }},
      {"foreground 32", [](Platform& p) { p.SetColours(32, 1); }},
      {"background 16", [](Platform& p) { p.SetColours(1, 16); }},
      {"foreground -1", [](Platform& p) { p.SetColours(-1); }},
      {"cell row 0", [](Platform& p) { p.ReadCell(0, 1, CellPart::kCharacter); }},
      {"cell column 81", [](Platform& p) { p.ReadCell(1, 81, CellPart::kAttribute); }},
      {"function key 11", [](Platform& p) { p.SetFunctionKeyText(11, "x"); }},
      {"function key 0", [](Platform& p) { p.SetFunctionKeyText(0, "x"); }},
  };
  for (const auto& entry : calls) {
    // A named reference, not a structured binding: clang 14 cannot capture a binding.
    const char* const name = entry.first;
    const auto& call = entry.second;
    TestProgram t;
    Platform& pf = t.platform;
    // Values that no call in the table asks for, so even a partly applied call shows up in the
    // checks below.
    pf.SetCursor({.row = 2, .column = 7});
    pf.SetColours(3, 2);
    const int failure = TrappedFailureOf(pf, [&] { call(pf); });
    EXPECT_EQ(failure, 5) << name;
    EXPECT_EQ(pf.Grid().cursor.row, 2) << name;
    EXPECT_EQ(pf.Grid().cursor.column, 7) << name;
    EXPECT_EQ(pf.Grid().foreground, 3) << name;
    EXPECT_EQ(pf.Grid().background, 2) << name;
  }
}

TEST(ArgumentChecks, CursorArgumentsMayBeOmitted) {
  TestProgram t;
  Platform& pf = t.platform;
  pf.SetCursor({.row = 4, .column = 9});
  // Only the visibility is given, so row 4 stays.
  pf.SetCursor({.visible = 0});
  EXPECT_EQ(pf.Grid().cursor.row, 4);
  EXPECT_FALSE(pf.Grid().cursor.visible);
  // Any visible value other than 0 shows the cursor; 5 serves as an example.
  pf.SetCursor({.column = 2, .visible = 5, .start = 1});
  EXPECT_EQ(pf.Grid().cursor.column, 2);
  EXPECT_TRUE(pf.Grid().cursor.visible);
  EXPECT_EQ(pf.Grid().cursor.end, 1);  // start without end: end equals start
  // The omitted foreground stays at 7, the colour a new program starts with.
  pf.SetColours(std::nullopt, 4);
  EXPECT_EQ(pf.Grid().foreground, 7);
  EXPECT_EQ(pf.Grid().background, 4);
}

TEST(ArgumentChecks, FunctionKeyTextsAreCutToFifteen) {
  TestProgram t;
  // Seventeen letters go in and the last two, P and Q, are dropped. An empty text is accepted and
  // clears the key.
  t.platform.SetFunctionKeyText(10, "ABCDEFGHIJKLMNOPQ");
  EXPECT_EQ(t.platform.FunctionKeyText(10), "ABCDEFGHIJKLMNO");
  t.platform.SetFunctionKeyText(10, "");
  EXPECT_EQ(t.platform.FunctionKeyText(10), "");
}

}  // namespace
}  // namespace kestovar::testing
