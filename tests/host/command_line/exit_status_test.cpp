#include "host/command_line/exit_status.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

namespace kestovar {
namespace {

// The statuses the EXIT STATUS section of man/<page> gives an entry (.TP, then .B N).
std::set<int> ManualStatuses(const std::string& page) {
  std::ifstream manual(KESTOVAR_SOURCE_DIR "/man/" + page);
  std::set<int> statuses;
  bool inSection = false;
  bool entryHead = false;
  for (std::string line; std::getline(manual, line);) {
    if (line.starts_with(".SH")) inSection = line == ".SH EXIT STATUS";
    if (inSection && entryHead && line.starts_with(".B "))
      statuses.insert(std::stoi(line.substr(3)));
    entryHead = line == ".TP";
  }
  return statuses;
}

TEST(ExitStatus, EachManualTellsTheStatusesItsCommandEndsWith) {
  const std::set<int> all = {0, kExitFailure, kExitBadUsage, kExitInternalError};
  EXPECT_EQ(ManualStatuses("kestovar.1"), all);
  EXPECT_EQ(ManualStatuses("kestovar-batch.1"), all);
  // A drawing that fails inside is a picture not written.
  EXPECT_EQ(ManualStatuses("kestovar-render.1"), (std::set<int>{0, kExitFailure, kExitBadUsage}));
}

}  // namespace
}  // namespace kestovar
