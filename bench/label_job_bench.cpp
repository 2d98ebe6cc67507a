// The time of one whole label job for 120 files: the hidden listing, its capture from the
// screen and the three labels' byte stream, up to the closing prompt's return. The same from a
// 2.88 MB diskette image of 224 files, and the listing of that image alone. And runs of 100
// jobs of two labels each to a printer that draws a PDF, PNG or SVG: the whole jobs near the
// 2nd against those near the 100th, the picture written at each (goal: at most 1.5 times);
// kestovar_render_bench times such a run of the printer alone, without the program.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <vector>

#include "directory/drive_status.h"
#include "host/drives/dos_names.h"
#include "host/drives/host_drives.h"
#include "host/printers/render_printer.h"
#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/diskette_image.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"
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

void RunLabelJob(TestProgram& t) {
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

// Times label jobs on the drives; each must capture the table's 120 names and print them.
void TimeLabelJobs(benchmark::State& state, std::unique_ptr<DriveService> drives) {
  TestProgram t(std::move(drives));
  PrepareProgram(t);
  std::size_t bytes = 0;
  for (auto _ : state) {
    t.printers.received.clear();
    RunLabelJob(t);
    bytes = t.printers.received[1].size();
    benchmark::DoNotOptimize(bytes);
  }
  if (t.state().labelJob.NameCount != LabelJob::kNameTableSize || t.printers.opens[1] == 0) {
    state.SkipWithError("the job did not capture and print 120 names");
  }
  state.counters["printer bytes"] = static_cast<double>(bytes);
}

void LabelJobFor120Files(benchmark::State& state) {
  TimeLabelJobs(state, std::make_unique<ListedDrives>(120));
}
BENCHMARK(LabelJobFor120Files);

// A 2.88 MB diskette image holding 224 files, made by mtools in one go.
class FullDiskette {
 public:
  static constexpr int kFiles = 224;

  FullDiskette() : image_("-f 2880") {
    const std::filesystem::path files = image_.Folder() / "files";
    std::filesystem::create_directory(files);
    for (int i = 1; i <= kFiles; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "FILE%04d.TXT", i);
      std::ofstream(files / name) << std::string(static_cast<std::size_t>(i) * 50, 'x');
    }
    image_.Mtool("mcopy", Quote(files.string()) + "/* ::");
  }

  // The same diskette in another kind of file: an ImageDisk, TeleDisk or CopyQM file written
  // by dsktrans, or the raw image in a zip file; made on first use.
  std::filesystem::path Kind(const std::string& kind) const {
    const std::filesystem::path folder = image_.Folder();
    std::filesystem::path path = folder / ("full." + kind);
    if (std::filesystem::exists(path)) return path;
    if (kind == "zip") {
      RunTool("cd " + Quote(folder.string()) + " && zip -q full.zip " +
              Quote(image_.Path().filename().string()));
    } else {
      const std::string type = kind == "imd" ? "imd" : kind == "td0" ? "tele" : "copyqm";
      RunTool("dsktrans -itype raw -otype " + type + " " + image_.Image() + " " +
              Quote(path.string()) + " >/dev/null");
    }
    return path;
  }

  const std::filesystem::path& Path() const { return image_.Path(); }
  std::unique_ptr<DriveService> DriveA() const { return DriveOf(image_.Path()); }

  static std::unique_ptr<DriveService> DriveOf(const std::filesystem::path& path) {
    return std::make_unique<HostDrives>(std::map<char, std::filesystem::path>{{'A', path}}, 'A');
  }

 private:
  DisketteImage image_;
};

void ListingA288Image(benchmark::State& state) {
  const FullDiskette diskette;
  const std::unique_ptr<DriveService> drives = diskette.DriveA();
  std::size_t listed = 0;
  for (auto _ : state) {
    listed = drives->ListFiles().size();
    benchmark::DoNotOptimize(listed);
  }
  if (listed != FullDiskette::kFiles) state.SkipWithError("the image did not list its 224 files");
}
BENCHMARK(ListingA288Image)->Unit(benchmark::kMicrosecond);

// The same diskette's listing from a drive on an ImageDisk, TeleDisk or CopyQM file, or a zip
// file holding the raw image: again and again on one drive, which decodes the file when it is
// made and again only when the file changes (each listing checks that it has not); or each
// time on a new drive, as a batch pays it once for each image, the whole file read and decoded.
void TimeListingsOf(benchmark::State& state, const std::string& kind, bool newDrive) {
  const FullDiskette diskette;
  const std::filesystem::path path = kind == "raw" ? diskette.Path() : diskette.Kind(kind);
  std::unique_ptr<DriveService> drives = FullDiskette::DriveOf(path);
  std::size_t listed = 0;
  for (auto _ : state) {
    if (newDrive) drives = FullDiskette::DriveOf(path);
    listed = drives->ListFiles().size();
    benchmark::DoNotOptimize(listed);
  }
  if (listed != FullDiskette::kFiles) state.SkipWithError("the image did not list its 224 files");
}
void ListingA288ImageAs(benchmark::State& state, const std::string& kind) {
  TimeListingsOf(state, kind, false);
}
void FirstListingA288ImageAs(benchmark::State& state, const std::string& kind) {
  TimeListingsOf(state, kind, true);
}
BENCHMARK_CAPTURE(ListingA288ImageAs, imd, "imd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ListingA288ImageAs, td0, "td0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ListingA288ImageAs, cqm, "cqm")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(ListingA288ImageAs, zip, "zip")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstListingA288ImageAs, raw, "raw")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstListingA288ImageAs, imd, "imd")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstListingA288ImageAs, td0, "td0")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstListingA288ImageAs, cqm, "cqm")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(FirstListingA288ImageAs, zip, "zip")->Unit(benchmark::kMicrosecond);

void LabelJobFromA288Image(benchmark::State& state) {
  const FullDiskette diskette;
  TimeLabelJobs(state, diskette.DriveA());
}
BENCHMARK(LabelJobFromA288Image)->Unit(benchmark::kMicrosecond);

// Drive A in a host folder of 50 000 long names: their short names, the listing and its
// capture, and the labels.
void LabelJobInAFolderOf50000LongNames(benchmark::State& state) {
  const TempFolder folder;
  for (int i = 0; i < 50000; ++i)
    folder.Write("Quarterly report " + std::to_string(i) + ".txt", "");
  TimeLabelJobs(state, std::make_unique<HostDrives>(
                           std::map<char, std::filesystem::path>{{'A', folder.Path()}}, 'A'));
}
BENCHMARK(LabelJobInAFolderOf50000LongNames)->Unit(benchmark::kMillisecond);

// The short names alone for the same 50 000 host names.
void ShortNamesOf50000LongNames(benchmark::State& state) {
  std::vector<std::string> hostNames;
  for (int i = 0; i < 50000; ++i) {
    hostNames.push_back("Quarterly report " + std::to_string(i) + ".txt");
  }
  for (auto _ : state) benchmark::DoNotOptimize(ShortNames(hostNames));
}
BENCHMARK(ShortNamesOf50000LongNames)->Unit(benchmark::kMillisecond);

// LPT1 a printer that draws into the target, as --lpt 1=target makes it; a new run's picture
// at each Restart. Counts the channels closed: a label each.
class DrawingPrinters : public PrinterService {
 public:
  explicit DrawingPrinters(std::filesystem::path target) : target_(std::move(target)) {}

  void Restart() {
    printer_ = std::make_unique<RenderPrinter>(target_, *drawing::FormatOfPath(target_),
                                               drawing::DrawingOptions{});
    closes = 0;
  }

  std::unique_ptr<ByteSink> OpenPrinter(int port) override {
    if (port != 1) throw HostFailure{kDiskNotReady};
    return std::make_unique<CountedSink>(printer_->Open(1), closes);
  }

  int closes = 0;

 private:
  class CountedSink : public ByteSink {
   public:
    CountedSink(std::unique_ptr<ByteSink> sink, int& closes)
        : sink_(std::move(sink)), closes_(closes) {}
    void Write(std::span<const std::uint8_t> bytes) override { sink_->Write(bytes); }
    void Close() override {
      sink_->Close();
      ++closes_;
    }

   private:
    std::unique_ptr<ByteSink> sink_;
    int& closes_;
  };

  std::filesystem::path target_;
  std::unique_ptr<RenderPrinter> printer_;
};

// The mean of the jobs' times in a window of jobs, each job's time the median of its runs, so
// that a run the busy machine slowed does not count.
double WindowMean(const std::vector<std::vector<double>>& runs, int firstJob, int jobs) {
  double sum = 0;
  for (int job = firstJob; job < firstJob + jobs; ++job) {
    std::vector<double> times;
    for (const std::vector<double>& run : runs) times.push_back(run[job - 1]);
    const auto middle = times.begin() + static_cast<std::ptrdiff_t>(times.size() / 2);
    std::nth_element(times.begin(), middle, times.end());
    sum += *middle;
  }
  return sum / jobs;
}

// A run of 100 label jobs of 60 files, two labels each, to a printer that draws: each whole
// job timed, from the listing to the picture made whole at the second label's close. Jobs 2 to
// 6 against jobs 96 to 100, and their ratio. In the system's temporary folder, and in memory
// (/dev/shm): a file system without a journal gives no inode back for a minute or more after it
// was freed, and each file made then pays for a search past all those freed since, which grows
// with a run of jobs made back to back.
void LabelJobsToADrawingPrinter(benchmark::State& state, const char* file, bool inMemory) {
  constexpr int kJobs = 100;
  constexpr int kWindow = 5;
  if (inMemory && !std::filesystem::is_directory("/dev/shm")) {
    state.SkipWithError("no /dev/shm");
    return;
  }
  const TempFolder folder(inMemory ? std::filesystem::path("/dev/shm")
                                   : std::filesystem::temp_directory_path());
  DrawingPrinters printers(folder / file);
  TestProgram t(std::make_unique<ListedDrives>(60), printers);
  PrepareProgram(t);
  std::vector<std::vector<double>> runs;
  for (auto _ : state) {
    printers.Restart();
    std::vector<double>& times = runs.emplace_back();
    for (int job = 1; job <= kJobs; ++job) {
      // The scripted console keeps every frame; a terminal keeps none.
      t.console.frames.clear();
      t.console.frameKinds.clear();
      const auto start = std::chrono::steady_clock::now();
      RunLabelJob(t);
      times.push_back(
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count());
    }
    if (printers.closes != 2 * kJobs) {
      state.SkipWithError("the jobs did not print two labels each");
      return;
    }
  }
  // A strip's page holds one label.
  if (*drawing::FormatOfPath(file) != drawing::OutputFormat::kPdf &&
      !std::filesystem::exists(drawing::PageFilePath(folder / file, 2 * kJobs))) {
    state.SkipWithError("the picture does not hold every label");
  }
  const double early = WindowMean(runs, 2, kWindow);
  const double late = WindowMean(runs, kJobs - kWindow + 1, kWindow);
  state.counters["jobs 2-6 ms"] = early;
  state.counters["jobs 96-100 ms"] = late;
  state.counters["ratio"] = late / early;
}
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, pdf, "labels.pdf", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, png, "labels.png", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, svg, "labels.svg", false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, pdf_in_memory, "labels.pdf", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, png_in_memory, "labels.png", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(LabelJobsToADrawingPrinter, svg_in_memory, "labels.svg", true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
