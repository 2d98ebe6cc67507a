#pragma once

#include <string>

#include "batch/image_record.h"

namespace kestovar {

// The report as one self-contained HTML page: a row an image with its labels as inline SVG,
// its record's fields and its files folded under it, and a search box that hides the rows
// that do not hold what is typed. It needs no network, and no script to be read. Each call
// returns the text to append.
struct HtmlReport {
  static std::string Start();
  static std::string Record(const ImageRecord& record);
  static std::string End();
};

}  // namespace kestovar
