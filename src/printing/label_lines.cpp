#include "printing/label_lines.h"

#include <string>

#include "platform/printer_port.h"
#include "ui/date_text.h"

namespace kestovar {
namespace {

constexpr int kColumnWidth = 14;

void SendLine(Program& program, const Text& text) {
  program.platform.WriteText(kPrinterChannel, text, true);
}

}  // namespace

Text Blanks(int count) { return Text(count > 0 ? count : 0, ' '); }

// A port value that names no printer (the empty one of a program that runs without its
// parameters, say) is LPT1: opened as a file name it would overwrite that file.
void OpenPrinterChannel(Program& program) {
  const int port = PrinterPortNumber(program.state.Parameters.PortParam).value_or(1);
  program.platform.OpenFile('O', kPrinterChannel, "LPT" + std::to_string(port));
}

void ClosePrinterChannel(Program& program) { program.platform.CloseFile(kPrinterChannel); }

void SendCodes(Program& program, const Text& codes) {
  program.platform.WriteText(kPrinterChannel, codes);
}

void SendLineSpacing(Program& program, int units) {
  SendCodes(program,
            "\x1b"
            "3" +
                Text(1, Char(units)));
}

void SendBlankLine(Program& program) { SendLine(program, " "); }

void SendBlankLines(Program& program, int count) {
  for (int i = 0; i < count; ++i) SendBlankLine(program);
}

void SendNameLine(Program& program, int first) {
  const ProgramState& s = program.state;
  Text line = Blanks(2 * s.HorizontalTab);
  for (int entry = first; entry < first + 3; ++entry) {
    const Text& name = s.NameTable[entry];
    line += name + Blanks(kColumnWidth - static_cast<int>(name.size()));
  }
  line += s.NameTable[first + 3];
  SendLine(program, line);
}

void SendLaterHeading(Program& program, int labelNumber) {
  const ProgramState& s = program.state;
  SendLine(program, Blanks(2 * s.HorizontalTab) + s.LabelName + "  " + DateText(program.platform) +
                        "           Label # " + std::to_string(labelNumber));
}

}  // namespace kestovar
