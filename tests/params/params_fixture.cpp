/*
 * Builds the state and drives the parameter tests start from, and the reference screens they
 * compare with. PrepareParameterState must run before a load or save, since it supplies the file
 * name. Rows, columns and entries count from 1 as in the program, and are shifted by one to index
 * the arrays here.
 */
#include "params_fixture.h"

#include <set>

#include "host/drives/host_drives.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {

void PrepareParameterState(TestProgram& t, const char* monitor) {
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  s.parameters.ParamFieldPos = {0, 465, 625, 785, 945, 1105};
  s.parameters.ParamFieldLastOffset = {0, 1, 0, 2, 0, 0};
  s.parameters.ParamFileName = "INITIAL2";
  s.parameters.settings.MonitorParam = monitor;
  ChooseColorScheme(monitor, t.program.colours);
}

std::unique_ptr<DriveService> DrivesAB(const TempFolder& a, const TempFolder& b) {
  // Only A and B are mounted, and a name without a drive goes to A.
  return std::make_unique<HostDrives>(
      std::map<char, std::filesystem::path>{{'A', a.Path()}, {'B', b.Path()}}, 'A');
}

std::array<Text, 5> Entries(ProgramState& s) {
  std::array<Text, 5> entries;
  for (int i = 1; i <= 5; ++i) entries[i - 1] = s.parameters.settings.Entry(i);
  return entries;
}

void SetEntries(ProgramState& s, const std::array<Text, 5>& entries) {
  // Entry gives a reference, so the assignment changes the program's own settings.
  for (int i = 1; i <= 5; ++i) s.parameters.settings.Entry(i) = entries[i - 1];
}

bool OnlyFiles(const std::filesystem::path& folder, std::initializer_list<std::string> names) {
  const std::set<std::string> expected(names);
  std::set<std::string> found;
  // Compares whole sets of names, so a missing file fails as well as an extra one. Subfolders
  // count by name but are not entered.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    found.insert(entry.path().filename().string());
  }
  return found == expected;
}

ReferenceScreen::ReferenceScreen(char colour) {
  for (int row = 1; row <= 25; ++row) {
    text_[row - 1] = std::string(80, row == 25 ? '\0' : ' ');
    colours_[row - 1] = std::string(80, colour);
  }
}

ReferenceScreen& ReferenceScreen::Put(int row, int column, std::string_view text, char colour) {
  // Put(12, 20, ...) starts at index 19 of text_[11]. Text running past column 80 would lengthen
  // the row, and Compare would then report it, so it has to fit.
  text_[row - 1].replace(column - 1, text.size(), text);
  colours_[row - 1].replace(column - 1, text.size(), text.size(), colour);
  return *this;
}

ReferenceScreen& ReferenceScreen::Pieces(
    int row, int column, std::initializer_list<std::pair<std::string_view, char>> pieces) {
  for (const auto& [text, colour] : pieces) {
    Put(row, column, text, colour);
    // One byte is one cell, so the byte count gives the column of the next piece.
    column += static_cast<int>(text.size());
  }
  return *this;
}

std::string ReferenceScreen::Compare(const ScreenGrid& grid,
                                     const std::map<int, char>& legend) const {
  std::string differences;
  for (int row = 1; row <= 25; ++row) {
    const std::string shown = RowText(grid, row);
    // Text and colours are compared apart, so one row can be reported twice and the report shows
    // which of them is wrong.
    if (shown != text_[row - 1]) {
      differences += "row " + std::to_string(row) + " text:\n  shown    \"" + shown +
                     "\"\n  expected \"" + text_[row - 1] + "\"\n";
    }
    const std::string colours = AttributeRow(grid, row, legend);
    if (colours != colours_[row - 1]) {
      differences += "row " + std::to_string(row) + " colours:\n  shown    " + colours +
                     "\n  expected " + colours_[row - 1] + "\n";
    }
  }
  return differences;
}

}  // namespace kestovar::testing
