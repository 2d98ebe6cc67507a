#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/drives/host_drives.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {

// A program whose drive A is a host folder, at the point where a pass starts the capture:
// the screen cleared and the capture state as the main cycle leaves it.
class DirectoryProgram {
 public:
  explicit DirectoryProgram(const std::filesystem::path& driveA, const char* monitor = "C")
      : DirectoryProgram(
            std::make_unique<HostDrives>(std::map<char, std::filesystem::path>{{'A', driveA}}, 'A'),
            monitor) {}

  explicit DirectoryProgram(std::unique_ptr<DriveService> drives, const char* monitor = "C")
      : t(std::move(drives)) {
    ProgramState& s = t.state();
    SetBoxChars(t.program.box);
    s.parameters.settings.MonitorParam = monitor;
    ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
    s.listing.ListingStartRow = ListingLayout::kStartRow;
    s.listing.ListingColumnStep = ListingLayout::kColumnStep;
    t.platform.ClearScreen();
    s.labelJob.NameCount = 1;
    s.listing.ListingRow = s.listing.ListingStartRow;
    s.labelJob.NameTable[1].clear();
  }

  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (int i = 1; i <= t.state().labelJob.NameCount; ++i)
      names.push_back(t.state().labelJob.NameTable[i]);
    return names;
  }

  TestProgram t;
};

// "F001.DAT" and on: names that list in the order they are numbered.
inline std::string NumberedName(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "F%03d.DAT", number);
  return name;
}

inline void WriteNumberedFiles(const TempFolder& folder, int count) {
  for (int i = 1; i <= count; ++i) folder.Write(NumberedName(i), "x");
}

inline std::vector<std::string> NumberedNames(int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(NumberedName(i));
  return names;
}

}  // namespace kestovar::testing
