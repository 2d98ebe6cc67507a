#pragma once

#include <string>
#include <string_view>

#include "drawing/drawing_options.h"

namespace kestovar {

// What --sheet and --part name, read once every option is: --part may come after --sheet.
struct SheetChoice {
  std::string name;  // empty: the command's default
  std::string part;
  bool List() const { return name == "list"; }
};

// The sheet of --sheet NAME [--part PART] into the drawing options: a built-in sheet, a stock of
// the installed label templates by its name ("avery-5196", "Avery 5196"), or a template file
// of one's own (a name ending in .xml or .template). "" or the line naming the bad value.
std::string ChooseSheet(const SheetChoice& choice, drawing::DrawingOptions& drawing);

// What every command's --help says of the stocks after its own sheets, and of --part.
std::string StockHelp();
inline constexpr const char* kPartHelp =
    "the template of a --sheet FILE.xml that holds several, by its part";

// The stocks the commands can print on, for --sheet list.
std::string SheetListText();
// The list on standard output; "" or the line that says it could not be written whole.
std::string PrintSheetList();

}  // namespace kestovar
