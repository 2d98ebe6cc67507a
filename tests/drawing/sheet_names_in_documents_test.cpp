/*
 * Checks that the manual pages and the help screen name the same sheet layouts, in the same order,
 * as the drawing code. The documents are read from the source tree, the names are cut out of their
 * markup, and the results are compared whole. A new layout therefore has to be added to each of
 * these documents too.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "drawing/sheet_layout.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kSource = KESTOVAR_SOURCE_DIR;

std::vector<std::string> Lines(const fs::path& file) {
  std::ifstream in(file);
  EXPECT_TRUE(in) << file;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Unescaped(std::string text) {
  // The manual pages write a hyphen as \-, so letter\-2x10 becomes letter-2x10.
  for (std::size_t at; (at = text.find("\\-")) != std::string::npos;) text.erase(at, 1);
  return text;
}

// The names set in bold in a manual page's --sheet entry, up to the next option.
std::vector<std::string> BoldNamesOfSheetEntry(const std::vector<std::string>& page) {
  std::vector<std::string> names;
  bool inEntry = false;
  for (const std::string& line : page) {
    const bool option = line.starts_with(".B \\-") || line.starts_with(".BI \\-");
    // The --sheet line is itself an option, so it opens the entry here; the next option or section
    // heading closes it.
    if (option || line.starts_with(".SH")) {
      if (inEntry) break;
      inEntry = line.starts_with(".BI \\-\\-sheet ");
    } else if (inEntry && line.starts_with(".B ")) {
      names.push_back(Unescaped(line.substr(3)));
    }
  }
  return names;
}

std::vector<std::string> LayoutNames() {
  std::vector<std::string> names;
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) {
    names.emplace_back(layout.name);
  }
  return names;
}

TEST(SheetNamesInDocuments, EachManualPageListsEveryLayoutInOrder) {
  for (const char* page : {"kestovar.1", "kestovar-render.1", "kestovar-batch.1"}) {
    EXPECT_EQ(BoldNamesOfSheetEntry(Lines(kSource / "man" / page)), LayoutNames()) << page;
  }
}

TEST(SheetNamesInDocuments, TheOptionsHelpScreenListsEveryLayout) {
  std::string listed;
  for (const std::string& line : Lines(kSource / "data" / "help" / "F10.txt")) {
    if (line.find("--sheet NAME") == std::string::npos) continue;
    listed = line.substr(line.rfind(": ") + 2);
    // The set is matched byte by byte, so padding and the three UTF-8 bytes of the frame are
    // stripped together.
    listed.erase(listed.find_last_not_of(" \xE2\x95\x91") + 1);  // the frame's "║"
  }
  EXPECT_EQ(listed, drawing::SheetLayoutNames());
}

}  // namespace
}  // namespace kestovar::testing
