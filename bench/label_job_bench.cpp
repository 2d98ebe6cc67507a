// The time of one whole label job for 120 files: the hidden listing, its capture from the
// screen and the three labels' byte stream, up to the closing prompt's return.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "directory/drive_status.h"
#include "host/dos_names.h"
#include "host/folder_drives.h"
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
  SetBoxChars(s.Box);
  s.Parameters.MonitorParam = "C";
  s.Parameters.PrinterTypeParam = "1";
  s.Parameters.PortParam = "LPT1";
  ChooseColorScheme(s);
  SetPrinterCodes(t.program);
  s.ListingStartRow = 1;
  s.ListingColumnStep = 13;
  s.LabelName = "Diskette Directory   ";
  s.IncludeDate = true;
}

void LabelJob(TestProgram& t) {
  ProgramState& s = t.state();
  for (int i = 1; i <= ProgramState::kNameTableSize; ++i) s.NameTable[i].clear();
  t.platform.ClearScreen();
  s.NameCount = 1;
  s.ListingRow = s.ListingStartRow;
  t.console.Add("R");
  try {
    CheckDriveStatus(t.program);
    PrintLabels(t.program);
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
  if (t.state().NameCount != 120 || t.printers.opens[1] == 0) {
    state.SkipWithError("the job did not capture and print the 120 names");
  }
  state.counters["printer bytes"] = static_cast<double>(bytes);
}
BENCHMARK(LabelJobFor120Files);

// A folder of empty files with long host names, removed when the benchmark is done.
class LongNameFolder {
 public:
  explicit LongNameFolder(int files) {
    char pattern[] = "/tmp/kestovar-bench-XXXXXX";
    path_ = ::mkdtemp(pattern);
    for (int i = 0; i < files; ++i) {
      std::ofstream(path_ / ("Quarterly report " + std::to_string(i) + ".txt"));
    }
  }
  ~LongNameFolder() { std::filesystem::remove_all(path_); }
  LongNameFolder(const LongNameFolder&) = delete;
  LongNameFolder& operator=(const LongNameFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Drive A in a host folder of 50 000 long names: their short names, the listing and its
// capture, and the labels.
void LabelJobInAFolderOf50000LongNames(benchmark::State& state) {
  const LongNameFolder folder(50000);
  TestProgram t(std::make_unique<FolderDrives>(
      std::map<char, std::filesystem::path>{{'A', folder.Path()}}, 'A'));
  PrepareProgram(t);
  for (auto _ : state) {
    t.printers.received.clear();
    LabelJob(t);
  }
  if (t.printers.opens[1] == 0) state.SkipWithError("the job did not print");
  state.SetLabel("short names, listing, capture and labels");
}
BENCHMARK(LabelJobInAFolderOf50000LongNames)->Unit(benchmark::kMillisecond);

// The short names alone for the same 50 000 host names.
void ShortNamesOf50000LongNames(benchmark::State& state) {
  std::vector<std::string> hostNames;
  for (int i = 0; i < 50000; ++i)
    hostNames.push_back("Quarterly report " + std::to_string(i) + ".txt");
  for (auto _ : state) benchmark::DoNotOptimize(ShortNames(hostNames));
}
BENCHMARK(ShortNamesOf50000LongNames)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
