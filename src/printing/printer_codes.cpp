#include "printing/printer_codes.h"

#include <string_view>

namespace kestovar {
namespace {

using namespace std::string_view_literals;

Text Esc(std::string_view rest) { return "\x1b" + Text(rest); }

struct LineSpacing {
  int head;
  int title;
  int names;
};

void SetStyleCodes(PrinterCodes& codes) {
  codes.ScriptOff = Esc("T");
  codes.CondensedOff = "\x12";
  codes.EmphasizedOn = Esc("E");
  codes.DoubleStrikeOn = Esc("G");
  codes.EmphasizedOff = Esc("F");
  codes.CondensedOn = "\x0f";
  codes.SuperscriptOn = Esc("S0");
}

void SetLineSpacing(PrinterCodes& codes, LineSpacing spacing) {
  codes.LineSpaceHead = spacing.head;
  codes.LineSpaceTitle = spacing.title;
  codes.LineSpaceNames = spacing.names;
}

}  // namespace

void SetPrinterCodes(Platform& platform, const Text& type, PrinterCodes& codes) {
  SetStyleCodes(codes);
  codes.TypeInit1.clear();
  codes.TypeInit2.clear();
  // Each type's three values move the paper one inch per label in its printer's own units.
  if (type == "1") {
    SetLineSpacing(codes, {12, 24, 18});
  } else if (type == "2") {
    SetLineSpacing(codes, {8, 16, 12});
  } else if (type == "3") {
    SetLineSpacing(codes, {12, 24, 18});
  } else if (type == "4") {
    codes.TypeInit1 = Esc("x\0"sv);  // draft quality; the zero byte belongs to it
    codes.TypeInit2 = Esc("!\x04");
    SetLineSpacing(codes, {10, 20, 15});
  } else {
    platform.StopProgram("SetPrinterCodes");
  }
}

}  // namespace kestovar
