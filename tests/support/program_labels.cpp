/*
 * Sets up and runs label jobs on a scripted program and collects what the printer receives.
 * PrintedStream shows the whole path: prepare the state, queue the repeat keys, print until the
 * script runs out, then take the received bytes. The names are generated in a fixed pattern, so
 * that JobNamesIn can find them again in text.
 */
#include "support/program_labels.h"

#include <algorithm>
#include <cstdio>
#include <regex>

#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {

std::vector<std::string> JobNames(int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    char name[16];
    // Odd numbers give full-length names and even ones short names: 1 is NAME0001.TXT, 2 is F2.C.
    std::snprintf(name, sizeof name, i % 2 == 1 ? "NAME%04d.TXT" : "F%d.C", i);
    names.push_back(name);
  }
  return names;
}

std::vector<std::string> JobNamesIn(const std::string& text) {
  // Has to match the patterns JobNames writes; the four digits limit the long form to numbers up
  // to 9999.
  const std::regex name("NAME[0-9]{4}\\.TXT|F[0-9]+\\.C");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), name); it != std::sregex_iterator();
       ++it) {
    names.push_back(it->str());
  }
  return names;
}

std::span<const std::uint8_t> StreamBytes(const std::string& stream) {
  // The span only views the string, which must outlive it and stay unchanged.
  return {reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()};
}

void PrepareProgramJob(Program& program, ProgramState& state, const ProgramJob& job) {
  ParameterSet& settings = state.parameters.settings;
  SetBoxChars(program.box);
  // The monitor and printer type settings are filled in before the calls that take them as
  // arguments.
  settings.MonitorParam = "C";
  ChooseColorScheme(settings.MonitorParam, program.colours);
  settings.PortParam = "LPT1";
  settings.PrinterTypeParam = std::to_string(job.type);
  SetPrinterCodes(program.platform, settings.PrinterTypeParam, state.printer.codes);
  state.labelJob.LabelName = kJobLabelName;
  state.labelJob.IncludeDate = job.date;
  state.printer.HorizontalTab = job.tab;
  state.printer.ReadyFlagValue = 0;
  const std::vector<std::string> names = JobNames(job.names);
  // The name table counts from 1 and the vector from 0, so entry 1 gets names[0]. The bound keeps
  // a larger job from writing past the table.
  for (int i = 1; i <= std::min(job.names, LabelJob::kNameTableSize); ++i) {
    state.labelJob.NameTable[i] = names[i - 1];
  }
  state.labelJob.NameCount = job.names;
}

void PrintPreparedJob(Program& program, ProgramState& state) {
  try {
    // Running out of scripted keys is the expected end, so ScriptEnded is swallowed; other
    // exceptions reach the test.
    PrintLabels(program, state.labelJob, state.printer, state.parameters.settings.PortParam);
  } catch (const ScriptEnded&) {
  }
}

std::string PrintedStream(const ProgramJob& job) {
  TestProgram t;
  PrepareProgramJob(t.program, t.state(), job);
  // The first printing needs no key: printings = 2 queues one "P", and 1 queues none.
  for (int again = 1; again < job.printings; ++again) t.console.Add("P");
  PrintPreparedJob(t.program, t.state());
  return t.printers.received[1];
}

}  // namespace kestovar::testing
