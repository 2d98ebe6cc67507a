// The time of one whole label job for 120 files: the hidden listing, its capture from the
// screen and the three labels' byte stream, up to the closing prompt's return.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "directory/drive_status.h"
#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

// A drive A that lists a fixed set of files without touching the disk.
class ListedDrives : public NoDrives {
 public:
  explicit ListedDrives(int files) {
    for (int i = 1; i <= files; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "FILE%04d", i);
      entries_.push_back({name, "TXT"});
    }
  }
  std::vector<DirectoryEntry> ListFiles() override { return entries_; }
  int CurrentDrive() override { return 0; }

 private:
  std::vector<DirectoryEntry> entries_;
};

void PrepareProgram(TestProgram& t) {
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  s.parameters.settings.MonitorParam = "C";
  s.parameters.settings.PrinterTypeParam = "1";
  s.parameters.settings.PortParam = "LPT1";
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                  t.state().printer.codes);
  s.listing.ListingStartRow = 1;
  s.listing.ListingColumnStep = 13;
  s.labelJob.LabelName = "Diskette Directory   ";
  s.labelJob.IncludeDate = true;
}

void LabelJob(TestProgram& t) {
  ProgramState& s = t.state();
  for (int i = 1; i <= LabelJob::kNameTableSize; ++i) s.labelJob.NameTable[i].clear();
  t.platform.ClearScreen();
  s.labelJob.NameCount = 1;
  s.listing.ListingRow = s.listing.ListingStartRow;
  t.console.Add("R");
  try {
    CheckDriveStatus(t.program, t.state().listing, t.state().labelJob);
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  } catch (const RestartCycle&) {
  }
}

void LabelJobFor120Files(benchmark::State& state) {
  TestProgram t(std::make_unique<ListedDrives>(120));
  PrepareProgram(t);
  std::size_t bytes = 0;
  for (auto _ : state) {
    t.printers.received.clear();
    LabelJob(t);
    bytes = t.printers.received[1].size();
    benchmark::DoNotOptimize(bytes);
  }
  if (t.state().labelJob.NameCount != 120 || t.printers.opens[1] == 0) {
    state.SkipWithError("the job did not capture and print the 120 names");
  }
  state.counters["printer bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LabelJobFor120Files);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
