#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "drawing/drawing_options.h"

namespace kestovar::render {

struct RenderArguments {
  int printerType = 1;
  drawing::DrawingOptions drawing;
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

std::string RenderHelpText();

}  // namespace kestovar::render
