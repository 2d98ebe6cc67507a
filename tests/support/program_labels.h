#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "control/program_state.h"
#include "ui/program.h"

// The program's own label jobs, printed by PrintLabels in the scripted host.
namespace kestovar::testing {

struct ProgramJob {
  int names = 8;
  int type = 1;
  bool date = true;
  int tab = 0;
  int printings = 1;  // 2: "P" at the closing prompt prints the job again
};

// Distinct names, every other one of the full 12 characters.
std::vector<std::string> JobNames(int count);
// The names of JobNames found in a text (a picture's), in their order there.
std::vector<std::string> JobNamesIn(const std::string& text);
// A stream's bytes, as a printer that draws takes them.
std::span<const std::uint8_t> StreamBytes(const std::string& stream);

// Sets up a program that has captured the job's names and is about to print them on LPT1.
void PrepareProgramJob(Program& program, ProgramState& state, const ProgramJob& job);

// PrintLabels for the prepared job; it ends where the key script runs out.
void PrintPreparedJob(Program& program, ProgramState& state);

// Everything LPT1 receives, up to the closing prompt after the last printing.
std::string PrintedStream(const ProgramJob& job);

inline constexpr const char* kJobLabelName = "Diskette Directory   ";
inline constexpr const char* kJobDate = "May 18,`87";

}  // namespace kestovar::testing
