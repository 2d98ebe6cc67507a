#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "drawing/drawing_options.h"
#include "host/command_line/option_table.h"
#include "host/command_line/sheet_option.h"

namespace kestovar::render {

struct RenderArguments {
  std::optional<int> printerType;  // none: the type the stream's line spacings show
  std::optional<int> tab;          // none: the tab the stream's first heading line shows
  drawing::DrawingOptions drawing;
  SheetChoice sheet;  // as named; --sheet list asks for the list of stocks
  std::filesystem::path input;
  std::filesystem::path output;
  bool help = false;
  bool version = false;
};

struct ParsedArguments {
  RenderArguments arguments;
  std::string error;  // one line naming the bad argument; empty when all were good
};

// arguments[0] is the command's name.
ParsedArguments ParseRenderArguments(const std::vector<std::string>& arguments);

// The command's options: its parser, its --help and the tests of its manual read them.
const OptionTable<RenderArguments>& RenderOptionTable();

std::string RenderHelpText();

}  // namespace kestovar::render
