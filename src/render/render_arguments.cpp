#include "render/render_arguments.h"

#include <getopt.h>

#include <charconv>
#include <span>

#include "drawing/output_format.h"
#include "drawing/sheet_layout.h"
#include "host/command_line/offset_option.h"
#include "host/command_line/option_scan.h"

namespace kestovar::render {
namespace {

// The program's horizontal tab goes no further.
constexpr int kMostTab = 40;

enum OptionCode : int {
  kType = 1000,
  kTab,
  kSheet,
  kOutline,
  kLook,
  kOffset,
  kHelp = 'h',
  kVersion = 'V',
};

constexpr option kLongOptions[] = {
    {"type", required_argument, nullptr, kType},
    {"tab", required_argument, nullptr, kTab},
    {"sheet", required_argument, nullptr, kSheet},
    {"outline", no_argument, nullptr, kOutline},
    {"look", required_argument, nullptr, kLook},
    {"offset", required_argument, nullptr, kOffset},  // of the whole page, for the printer's feed
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

std::string ParseOption(int code, std::string_view value, RenderArguments& arguments) {
  switch (code) {
    case kType:
      if (value.size() != 1 || value[0] < '1' || value[0] > '4') {
        return "--type " + Quoted(value) + ": the printer type must be 1, 2, 3 or 4";
      }
      arguments.printerType = value[0] - '0';
      return "";
    case kTab: {
      int tab = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tab);
      if (value.empty() || error != std::errc() || end != value.data() + value.size() || tab < 0 ||
          tab > kMostTab) {
        return "--tab " + Quoted(value) + ": the tab must be a number from 0 to 40";
      }
      arguments.tab = tab;
      return "";
    }
    case kSheet:
      return TakeSheetOption(value, arguments.drawing);
    case kOutline:
      arguments.drawing.outline = true;
      return "";
    case kLook:
      return TakeLookOption(value, arguments.drawing);
    case kOffset:
      return TakeOffsetOption(value, arguments.drawing.offset);
    case kHelp:
      arguments.help = true;
      return "";
    case kVersion:
      arguments.version = true;
      return "";
    default:
      return "unrecognised option";
  }
}

// One layout a line, the default first: "strip (default): PAPER;"; the last ends the list.
std::string SheetHelp() {
  const std::span<const drawing::SheetLayout> layouts = drawing::SheetLayouts();
  std::string help;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    help += i == 0 ? "  --sheet NAME    " : "                  ";
    help += std::string(layouts[i].name) + (i == 0 ? " (default)" : "") + ": " +
            std::string(layouts[i].paper) + (i + 1 < layouts.size() ? ";\n" : "\n");
  }
  return help;
}

}  // namespace

ParsedArguments ParseRenderArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  const OptionScan scan = ScanOptions(
      arguments, "hV", kLongOptions,
      [&](int code, std::string_view value) { return ParseOption(code, value, parsed.arguments); });
  parsed.error = scan.error;
  if (!parsed.error.empty() || parsed.arguments.help || parsed.arguments.version) return parsed;
  const std::vector<std::string>& files = scan.operands;
  if (files.size() != 2) {
    parsed.error = "expected the printer stream and the picture to write (IN.PRN OUT.pdf)";
    return parsed;
  }
  parsed.arguments.input = files[0];
  parsed.arguments.output = files[1];
  if (!drawing::FormatOfPath(parsed.arguments.output)) {
    parsed.error = Quoted(files[1]) + ": the picture's name must end in .pdf, .png or .svg";
  }
  return parsed;
}

std::string RenderHelpText() {
  return std::string(R"(Usage: kestovar-render [OPTION]... IN.PRN OUT.pdf|OUT.png|OUT.svg
Draws the labels that an ESC/P printer would print from the bytes it was sent
(such as a file that KESTOVAR printed into), on a strip of 3 1/2 x 1 inch labels
or on a sheet of labels.

  --type N        the printer type, 1 to 4, as in KESTOVAR's parameters; it
                  gives the unit of the line spacing: 1/216 inch for types 1
                  and 3, 1/144 for type 2, 1/180 for type 4 (default: the type
                  whose line spacings the stream uses; 1, with a warning, when
                  they fit none or several)
  --tab N         the horizontal tab of KESTOVAR's parameters, 0 to 40: the
                  labels stand N pica columns right of the print head's home
                  (default: the blanks before the stream's first heading, less
                  one)
)") + SheetHelp() +
         R"(  --outline       draw each label's edge, to test the alignment on plain paper
  --look LOOK     font (default): the characters in a monospace font; dots: the
                  print head's dots (PNG and SVG; a PDF keeps its characters as
                  text)
  --offset X,Y    move everything on the page X right and Y down, in mm or
                  as 0.04in,0in: for a printer that feeds off place
  -h, --help      show this help and exit
  -V, --version   show the version and exit

A PDF holds every page. A PNG or SVG file holds one page: page 1 is OUT.png,
page 2 OUT-2.png, and so on. A stream that runs past 10000 labels is refused
before anything is drawn. Characters that still reach past the edge of their
label are cut there, and counted in a warning.

Exit status: 0 when the picture is written, 1 when the stream cannot be read or
the picture cannot be written, 2 for bad arguments or a diskette given as the
stream (kestovar-batch labels diskettes).
)";
}

}  // namespace kestovar::render
