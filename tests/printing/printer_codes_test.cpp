/*
 * Checks that SetPrinterCodes turns the one-character printer type into control sequences and line
 * spacings, and that it stops the program for a type outside "1" to "4". The style sequences are
 * the same for all four types; the start sequences and the spacings depend on the type.
 */
#include "printing/printer_codes.h"

#include <gtest/gtest.h>

#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

TEST(PrinterCodes, EachTypeAsATable) {
  // Built with its length, as the third byte is zero and would end a plain literal.
  const std::string draft("\x1bx\0", 3);
  const struct {
    const char* type;
    std::string init1, init2;
    // For each type the title spacing is twice the head spacing and the names spacing one and a
    // half times it: 10, 20 and 15 for type 4.
    int head, title, names;
  } cases[] = {
      {"1", "", "", 12, 24, 18},
      {"2", "", "", 8, 16, 12},
      {"3", "", "", 12, 24, 18},
      {"4", draft, "\x1b!\x04", 10, 20, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    TestProgram t;
    t.state().parameters.settings.PrinterTypeParam = c.type;
    SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                    t.state().printer.codes);
    const PrinterCodes& codes = t.state().printer.codes;
    EXPECT_EQ(codes.ScriptOff, "\x1bT");
    EXPECT_EQ(codes.CondensedOff, "\x12");
    // Split because E, like F below, is a hex digit and would be taken into the code; T, G and S
    // are not.
    EXPECT_EQ(codes.EmphasizedOn,
              "\x1b"
              "E");
    EXPECT_EQ(codes.DoubleStrikeOn, "\x1bG");
    EXPECT_EQ(codes.EmphasizedOff,
              "\x1b"
              "F");
    EXPECT_EQ(codes.CondensedOn, "\x0f");
    EXPECT_EQ(codes.SuperscriptOn, "\x1bS0");
    EXPECT_EQ(codes.TypeInit1, c.init1);
    EXPECT_EQ(codes.TypeInit2, c.init2);
    EXPECT_EQ(codes.LineSpaceHead, c.head);
    EXPECT_EQ(codes.LineSpaceTitle, c.title);
    EXPECT_EQ(codes.LineSpaceNames, c.names);
  }
}

TEST(PrinterCodes, ANewTypeDropsTheStartSequencesOfTheOldOne) {
  TestProgram t;
  // Type 4 comes first because it alone has start sequences that could be left behind in the same
  // codes object.
  t.state().parameters.settings.PrinterTypeParam = "4";
  SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                  t.state().printer.codes);
  t.state().parameters.settings.PrinterTypeParam = "2";
  SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                  t.state().printer.codes);
  EXPECT_EQ(t.state().printer.codes.TypeInit1, "");
  EXPECT_EQ(t.state().printer.codes.TypeInit2, "");
  EXPECT_EQ(t.state().printer.codes.LineSpaceNames, 12);
}

TEST(PrinterCodes, AnyOtherTypeStopsTheProgram) {
  // The type must match exactly: blanks around it are not trimmed, and "12" is not taken as "1".
  for (const char* type : {"", "0", "5", " 1", "1 ", "12", "a"}) {
    SCOPED_TRACE(::testing::Message() << '"' << type << '"');
    // A new program for each type, so a STOP on the screen cannot stem from an earlier turn.
    TestProgram t;
    t.state().parameters.settings.PrinterTypeParam = type;
    EXPECT_THROW(SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                                 t.state().printer.codes),
                 ProgramEnd);
    bool stopped = false;
    for (int row = 1; row <= 25; ++row)
      stopped = stopped || RowText(t.grid(), row).starts_with("STOP");
    EXPECT_TRUE(stopped);
  }
}

}  // namespace
}  // namespace kestovar::testing
