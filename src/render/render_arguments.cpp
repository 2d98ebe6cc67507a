/*
 * Turns the command's words into a RenderArguments and builds the help text from the same option
 * table, so parser and help cannot disagree about which options exist. The scan runs the handlers
 * in the table, which store a value or answer with a complaint; then ParseRenderArguments settles
 * the sheet and the two file names. An empty error text means success at each stage, and the first
 * complaint ends the parse.
 */
#include "render/render_arguments.h"

#include <span>

#include "drawing/label_document.h"
#include "drawing/output_format.h"
#include "drawing/sheet_layout.h"
#include "host/command_line/offset_option.h"
#include "host/command_line/option_scan.h"
#include "host/command_line/option_table.h"

namespace kestovar::render {
namespace {

// The program's horizontal tab goes no further.
constexpr int kMostTab = 40;

// The length is tested first because an empty value has no first character to look at; it also
// refuses "12" and "04". The digit becomes a number by its distance from '0', so "3" is stored as
// 3.
std::string TakeType(std::string_view value, RenderArguments& arguments) {
  if (value.size() != 1 || value[0] < '1' || value[0] > '4') {
    return "--type " + Quoted(value) + ": the printer type must be 1, 2, 3 or 4";
  }
  arguments.printerType = value[0] - '0';
  return "";
}

std::string TakeTab(std::string_view value, RenderArguments& arguments) {
  // A tab of 0 is a real choice and differs from no tab: Main falls back to the stream's own tab
  // only when this optional is empty.
  const std::optional<int> tab = WholeNumber(value);
  if (!tab || *tab < 0 || *tab > kMostTab) {
    return "--tab " + Quoted(value) + ": the tab must be a number from 0 to " +
           std::to_string(kMostTab);
  }
  arguments.tab = *tab;
  return "";
}

// One layout a line, the default first: "strip (default): PAPER;"; the last ends the list.
std::string SheetHelp() {
  const std::span<const drawing::SheetLayout> layouts = drawing::SheetLayouts();
  std::string help;
  for (std::size_t i = 0; i < layouts.size(); ++i) {
    help += std::string(layouts[i].name) + (i == 0 ? " (default)" : "") + ": " +
            std::string(layouts[i].paper) + (i + 1 < layouts.size() ? "; " : "");
  }
  return help;
}

// The table is built during static initialization, as its help texts are put together by function
// calls; what those calls read must be ready by then.
const OptionTable<RenderArguments> kOptions = WithHelpAndVersion<RenderArguments>({
    {{"type", 0, "N",
      "the printer type, 1 to 4, as in KESTOVAR's parameters; it gives the unit of the line "
      "spacing: 1/216 inch for types 1 and 3, 1/144 for type 2, 1/180 for type 4 (default: the "
      "type whose line spacings the stream uses; 1, with a warning, when they fit none or "
      "several)"},
     TakeType},
    {{"tab", 0, "N",
      "the horizontal tab of KESTOVAR's parameters, 0 to 40: the labels stand N pica columns "
      "right of the print head's home (default: the blanks before the stream's first heading, "
      "less one)"},
     TakeTab},
    {{"sheet", 0, "NAME", SheetHelp() + StockHelp()},
     [](std::string_view value, RenderArguments& arguments) {
       // Stored unchecked, like the part below: ChooseSheet gets both once the scan is over, so
       // --sheet and --part may come in either order.
       arguments.sheet.name = value;
       return std::string();
     }},
    {{"part", 0, "PART", kPartHelp},
     [](std::string_view value, RenderArguments& arguments) {
       arguments.sheet.part = value;
       return std::string();
     }},
    {{"outline", 0, "", "draw each label's edge, to test the alignment on plain paper"},
     [](std::string_view, RenderArguments& arguments) {
       arguments.drawing.outline = true;
       return std::string();
     }},
    {{"look", 0, "LOOK",
      "font (default): the characters in a monospace font; dots: the print head's dots (a "
      "PDF keeps its characters as text under them)"},
     [](std::string_view value, RenderArguments& arguments) {
       return TakeLookOption(value, arguments.drawing);
     }},
    // Of the whole page, for the printer's feed.
    {{"offset", 0, "X,Y",
      "move everything on the page X right and Y down, in mm or as 0.04in,0in: for a printer "
      "that feeds off place"},
     [](std::string_view value, RenderArguments& arguments) {
       return TakeOffsetOption(value, arguments.drawing.offset);
     }},
});

}  // namespace

const OptionTable<RenderArguments>& RenderOptionTable() { return kOptions; }

ParsedArguments ParseRenderArguments(const std::vector<std::string>& arguments) {
  ParsedArguments parsed;
  // The handlers write straight into parsed.arguments, so after an error it may be partly filled;
  // callers must look at the error first, as Main does.
  const OptionScan scan = ScanOptionTable(arguments, kOptions, parsed.arguments);
  parsed.error = scan.error;
  RenderArguments& taken = parsed.arguments;
  // These requests need no files, so they leave before the operands are counted; otherwise --help
  // alone would be refused for lacking two names.
  if (!parsed.error.empty() || taken.help || taken.version || taken.sheet.List()) return parsed;
  parsed.error = ChooseSheet(taken.sheet, taken.drawing);
  if (!parsed.error.empty()) return parsed;
  const std::vector<std::string>& files = scan.operands;
  if (files.size() != 2) {
    parsed.error = "expected the printer stream and the picture to write (IN.PRN OUT.pdf)";
    return parsed;
  }
  parsed.arguments.input = files[0];
  parsed.arguments.output = files[1];
  // Main dereferences the result of FormatOfPath for this same path without testing it, so a name
  // without a known format must be refused here.
  if (!drawing::FormatOfPath(parsed.arguments.output)) {
    parsed.error = Quoted(files[1]) + ": the picture's name must end in .pdf, .png or .svg";
  }
  return parsed;
}

std::string RenderHelpText() {
  // The label limit comes from LabelDocument and follows it, but the exit statuses are plain text:
  // a change to what Main returns must be repeated here.
  return "Usage: kestovar-render [OPTION]... IN.PRN OUT.pdf|OUT.png|OUT.svg\n"
         "Draws the labels that an ESC/P printer would print from the bytes it was sent\n"
         "(such as a file that KESTOVAR printed into), on a strip of 3 1/2 x 1 inch labels\n"
         "or on a sheet of labels.\n"
         "\n" +
         OptionsHelp(HelpOf(kOptions), 18) +
         "\n"
         "A PDF holds every page. A PNG or SVG file holds one page: page 1 is OUT.png,\n"
         "page 2 OUT-2.png, and so on. A stream that runs past " +
         std::to_string(drawing::LabelDocument::kMostLabels) +
         " labels is refused\n"
         "before anything is drawn. Characters that still reach past the edge of their\n"
         "label are cut there, and counted in a warning.\n"
         "\n"
         "Exit status: 0 when the picture is written, 1 when the stream cannot be read or\n"
         "the picture cannot be written, 2 for bad arguments or a diskette given as the\n"
         "stream (kestovar-batch labels diskettes).\n";
}

}  // namespace kestovar::render
