/*
 * Sets the test machine's date and compares the text made from it: a three-letter month, a day
 * padded to two digits, and the year's last two digits, so 2001 ends in 01.
 */
#include "ui/date_text.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

TEST(DateText, MonthDayAndYearWithoutItsCentury) {
  const struct {
    MachineService::Date date;
    const char* text;
  } cases[] = {
      {{1987, 5, 18}, "May 18,`87"}, {{2001, 1, 5}, "Jan 05,`01"},  {{1999, 12, 31}, "Dec 31,`99"},
      {{2000, 2, 29}, "Feb 29,`00"}, {{2024, 10, 1}, "Oct 01,`24"},
  };
  for (const auto& c : cases) {
    TestProgram t;
    t.machine.date = c.date;
    EXPECT_EQ(DateText(t.platform), c.text);
  }
}

}  // namespace
}  // namespace kestovar::testing
