#pragma once

#include <string>
#include <vector>

#include "support/scripted_host.h"

// The program's own label jobs, printed by PrintLabels in the scripted host.
namespace kestovar::testing {

struct LabelJob {
  int names = 8;
  int type = 1;
  bool date = true;
  int tab = 0;
  int printings = 1;  // 2: "P" at the closing prompt prints the job again
};

// Distinct names, every other one of the full 12 characters.
std::vector<std::string> JobNames(int count);

// Sets up a program that has captured the job's names and is about to print them on LPT1.
void PrepareLabelJob(Program& program, const LabelJob& job);

// Everything LPT1 receives, up to the closing prompt after the last printing.
std::string PrintedStream(const LabelJob& job);

inline constexpr const char* kJobLabelName = "Diskette Directory   ";
inline constexpr const char* kJobDate = "May 18,`87";

}  // namespace kestovar::testing
