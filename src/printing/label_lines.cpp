/*
 * Builds the lines and control codes of a label and writes them to the printer channel.
 * OpenPrinterChannel has to come before the Send functions and ClosePrinterChannel after them,
 * since they all share kFileChannel. Printed text goes through SendLine, which asks for a line
 * end; control codes go through SendCodes, which does not.
 */
#include "printing/label_lines.h"

#include <string>

#include "platform/printer_port.h"
#include "ui/date_text.h"

namespace kestovar {
namespace {

constexpr int kColumnWidth = 14;

void SendLine(const LabelPrint& print, const Text& text) {
  print.platform.WriteText(kFileChannel, text, true);
}

}  // namespace

Text Blanks(int count) { return Text(count > 0 ? count : 0, ' '); }

// A port value that names no printer (the empty one of a program that runs without its
// parameters, say) is LPT1: opened as a file name it would overwrite that file.
void OpenPrinterChannel(const LabelPrint& print) {
  const int port = PrinterPortNumber(print.portParam).value_or(1);
  print.platform.OpenFile('O', kFileChannel, "LPT" + std::to_string(port));
}

void ClosePrinterChannel(const LabelPrint& print) { print.platform.CloseFile(kFileChannel); }

void SendCodes(const LabelPrint& print, const Text& codes) {
  print.platform.WriteText(kFileChannel, codes);
}

void SendLineSpacing(const LabelPrint& print, int units) {
  // The literal is split because "\x1b3" would be read as one longer hex escape. The units travel
  // as a single byte, so they must be 0 to 255.
  SendCodes(print,
            "\x1b"
            "3" +
                Text(1, Char(units)));
}

void SendBlankLine(const LabelPrint& print) { SendLine(print, " "); }

void SendBlankLines(const LabelPrint& print, int count) {
  for (int i = 0; i < count; ++i) SendBlankLine(print);
}

void SendNameLine(const LabelPrint& print, int first) {
  const LabelJob& job = print.job;
  Text line = Blanks(2 * print.printer.HorizontalTab);
  // A 12-character name gets 2 blanks of padding, one of 14 or more gets none. The fourth name
  // ends the line unpadded. The highest usable first is 117, as the table's last entry is 120.
  for (int entry = first; entry < first + 3; ++entry) {
    const Text& name = job.NameTable[entry];
    line += name + Blanks(kColumnWidth - static_cast<int>(name.size()));
  }
  line += job.NameTable[first + 3];
  SendLine(print, line);
}

void SendLaterHeading(const LabelPrint& print, int labelNumber) {
  SendLine(print, Blanks(2 * print.printer.HorizontalTab) + print.job.LabelName + "  " +
                      DateText(print.platform) + "           Label # " +
                      std::to_string(labelNumber));
}

}  // namespace kestovar
