#pragma once

#include <string>
#include <vector>

// What a printer should receive for a label job, written from the label layout, and a small
// ESC/P reader that measures how far each label moves the paper.
namespace kestovar::testing {

// The printer type's bytes, as the label stock and the printer's manual give them.
struct TypeBytes {
  bool styled;       // false: no printer codes were ever set
  std::string init;  // sent once the printer is found ready
  int head, title, names;
  int unitsPerInch;
};

TypeBytes BytesOfType(int type);  // 1 to 4
TypeBytes UnsetCodes();

struct JobLayout {
  std::vector<std::string> names;  // entries 1 to 120; missing ones are empty
  int tab = 0;
  bool date = false;
  std::string labelName = "Diskette Directory   ";
  std::string dateText = "May 18,`87";
  bool initSent = false;
  // One pattern for each label: '-' a blank line, 'N' the next name line, 'H' the heading of a
  // later label. The first label's pattern covers the nine lines under its heading; the later
  // ones everything between their opening spacing commands and their closing blank line.
  std::vector<std::string> labels;
};

std::string ExpectedStream(const TypeBytes& type, const JobLayout& job);

// The paper movement of each label (labels end at the end mark 1A), in line-spacing units.
std::vector<int> PaperFeedPerLabel(const std::string& stream);

}  // namespace kestovar::testing
