/*
 * Builds a label job's names, loads them into a program's state as if they had been captured, then
 * runs the printing and hands back the bytes that reached LPT1.
 */
#include "program_labels.h"

#include <algorithm>
#include <cstdio>

#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {

std::vector<std::string> JobNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    // A count of 3 gives NAME0001.TXT, F2.C and NAME0003.TXT.
    std::snprintf(name, sizeof name, i % 2 == 1 ? "NAME%04d.TXT" : "F%d.C", i);
    names.push_back(name);
  }
  return names;
}

void PrepareLabelJob(Program& program, const LabelJob& job) {
  ProgramState& s = program.state;
  SetBoxChars(s.Box);
  s.Parameters.MonitorParam = "C";
  ChooseColorScheme(s);
  s.Parameters.PortParam = "LPT1";
  s.Parameters.PrinterTypeParam = std::to_string(job.type);
  SetPrinterCodes(program);
  s.LabelName = kJobLabelName;
  s.IncludeDate = job.date;
  s.HorizontalTab = job.tab;
  s.ReadyFlagValue = 0;
  const std::vector<std::string> names = JobNames(job.names);
  // The table counts from 1, the vector from 0. Names beyond kNameTableSize are not stored, though
  // NameCount still gives the full number.
  for (int i = 1; i <= std::min(job.names, ProgramState::kNameTableSize); ++i) {
    s.NameTable[i] = names[i - 1];
  }
  s.NameCount = job.names;
}

std::string PrintedStream(const LabelJob& job) {
  TestProgram t;
  PrepareLabelJob(t.program, job);
  // The keys are queued before Run, one fewer than the printings: 3 printings need two.
  for (int again = 1; again < job.printings; ++again) t.console.Add("P");
  t.Run([&] { PrintLabels(t.program); });
  return t.printers.received[1];
}

}  // namespace kestovar::testing
