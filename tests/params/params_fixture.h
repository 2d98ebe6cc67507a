#pragma once

#include <array>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "platform/host_services.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {

// What start-up has set before any parameter screen runs: the constants, the box characters
// and the colour scheme of the given monitor type.
void PrepareParameterState(TestProgram& t, const char* monitor);

// Drives A and B over two temporary folders, drive A current.
std::unique_ptr<DriveService> DrivesAB(const TempFolder& a, const TempFolder& b);

// The five entries as one comparable value.
std::array<Text, 5> Entries(ProgramState& state);
void SetEntries(ProgramState& state, const std::array<Text, 5>& entries);

// Files in a folder other than the given ones, such as temporary files left behind.
bool OnlyFiles(const std::filesystem::path& folder, std::initializer_list<std::string> names);

// A screen written down from a layout table: every cell's character (code page 437) and its
// colour as a legend letter, compared cell by cell with the grid.
class ReferenceScreen {
 public:
  // Every cell as a cleared screen leaves it: blanks, code 0 on row 25, all in one colour.
  explicit ReferenceScreen(char colour);
  ReferenceScreen& Put(int row, int column, std::string_view text, char colour);
  // Pieces written one after another from the given place, as a prompt is.
  ReferenceScreen& Pieces(int row, int column,
                          std::initializer_list<std::pair<std::string_view, char>> pieces);
  // "" when the grid agrees, else the rows that differ.
  std::string Compare(const ScreenGrid& grid, const std::map<int, char>& legend) const;

 private:
  std::array<std::string, 25> text_;
  std::array<std::string, 25> colours_;
};

// Code page 437 runs for references: box lines and the like.
inline std::string Repeated(int code, int times) { return std::string(times, Char(code)); }

}  // namespace kestovar::testing
