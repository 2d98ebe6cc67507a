// The time to draw the program's label jobs: a three-label job to PDF and to PNG (goal: under
// 50 ms each on the development machine), a stream of 112 labels onto letter sheets, the label
// jobs of 5000 diskettes onto letter sheets on one thread and on all cores, 1000 labels in the
// dot look, the size of a full letter page as PDF and as SVG of dots, and the 2nd and 100th job
// of two labels to a printer that draws.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "drawing/label_document.h"
#include "host/printers/render_printer.h"
#include "support/program_labels.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

std::span<const std::uint8_t> BytesOf(const std::string& stream) {
  return {reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()};
}

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void RenderJob(benchmark::State& state, const ProgramJob& job, const char* file,
               const char* sheet) {
  const std::string stream = PrintedStream(job);
  TempFolder folder;
  const drawing::DrawingOptions options{.sheet = *drawing::FindSheetLayout(sheet)};
  int labels = 0;
  for (auto _ : state) {
    drawing::LabelDocument document(folder.Path() / file, options);
    document.AddStream(BytesOf(stream), job.type);
    document.Close();
    labels = document.LabelCount();
  }
  state.counters["labels"] = labels;
}

void ThreeLabelsToPdf(benchmark::State& state) {
  RenderJob(state, {.names = 112, .type = 1}, "job.pdf", "strip");
}
void ThreeLabelsToPng(benchmark::State& state) {
  RenderJob(state, {.names = 112, .type = 1}, "job.png", "strip");
}
void HundredTwelveLabelsToLetterPdf(benchmark::State& state) {
  RenderJob(state, {.names = 36, .type = 1, .printings = 112}, "batch.pdf", "letter-2x10");
}

// The jobs of diskettes of 1 to 112 files, about two labels each, as a batch sends them.
const std::vector<std::string>& DisketteJobs() {
  static const std::vector<std::string> jobs = [] {
    std::vector<std::string> made;
    for (int names = 1; names <= 112; ++names) made.push_back(PrintedStream({.names = names}));
    return made;
  }();
  return jobs;
}

// range(0) diskettes' jobs drawn on range(1) threads (0: all cores) into the file named.
void DrawJobs(benchmark::State& state, const char* file, const char* sheet, drawing::Look look,
              const std::function<const std::string&(int)>& job) {
  TempFolder folder;
  const int threads = state.range(1) == 0 ? Cores() : static_cast<int>(state.range(1));
  const drawing::DrawingOptions options{
      .sheet = *drawing::FindSheetLayout(sheet), .look = look, .threads = threads};
  int labels = 0;
  for (auto _ : state) {
    drawing::LabelDocument document(folder.Path() / file, options);
    for (int i = 0; i < state.range(0); ++i) document.AddStream(BytesOf(job(i)), 1);
    document.Close();
    labels = document.LabelCount();
  }
  state.counters["labels"] = labels;
  state.counters["threads"] = threads;
  state.counters["KB"] =
      static_cast<double>(std::filesystem::file_size(folder.Path() / file)) / 1000;
}

void DisketteJobsOntoLetterPdf(benchmark::State& state) {
  DrawJobs(state, "sheets.pdf", "letter-2x10", drawing::Look::kFont,
           [](int i) -> const std::string& { return DisketteJobs()[(i * 37) % 112]; });
}

// One label of 36 names a job.
void LabelsInDotsToPng(benchmark::State& state) {
  static const std::string job = PrintedStream({.names = 36});
  DrawJobs(state, "dots.png", "strip", drawing::Look::kDots,
           [](int) -> const std::string& { return job; });
}

// One full letter page of 36 names a label: KB of the file.
void FullLetterPage(benchmark::State& state, const char* file, drawing::Look look) {
  static const std::string job = PrintedStream({.names = 36});
  DrawJobs(state, file, "letter-2x10", look, [](int) -> const std::string& { return job; });
}
void FullLetterPageAsPdf(benchmark::State& state) {
  FullLetterPage(state, "page.pdf", drawing::Look::kFont);
}
void FullLetterPageAsDotsSvg(benchmark::State& state) {
  FullLetterPage(state, "page.svg", drawing::Look::kDots);
}

// The middle one of the figures.
double Median(std::vector<double> figures) {
  const auto middle = figures.begin() + static_cast<std::ptrdiff_t>(figures.size() / 2);
  std::nth_element(figures.begin(), middle, figures.end());
  return *middle;
}

// A run of the program printing jobs of two labels to a printer that draws: the time of the
// 2nd job and of the 100th, each closing the channel and making the picture whole. Over
// several runs the median of each is shown: one slow job on a busy machine does not move it.
void JobsToADrawingPrinter(benchmark::State& state, const char* file) {
  static const std::string job = PrintedStream({.names = 72});
  TempFolder folder;
  std::vector<double> second;
  std::vector<double> hundredth;
  for (auto _ : state) {
    RenderPrinter printer(folder.Path() / file, *drawing::FormatOfPath(file), {});
    for (int i = 1; i <= 100; ++i) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_ptr<ByteSink> channel = printer.Open(1);
      channel->Write(BytesOf(job));
      channel->Close();
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      if (i == 2) second.push_back(ms);
      if (i == 100) hundredth.push_back(ms);
    }
  }
  state.counters["2nd ms"] = Median(second);
  state.counters["100th ms"] = Median(hundredth);
}
void JobsToAPdfPrinter(benchmark::State& state) { JobsToADrawingPrinter(state, "lpt.pdf"); }
void JobsToAPngPrinter(benchmark::State& state) { JobsToADrawingPrinter(state, "lpt.png"); }
void JobsToASvgPrinter(benchmark::State& state) { JobsToADrawingPrinter(state, "lpt.svg"); }

BENCHMARK(ThreeLabelsToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreeLabelsToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredTwelveLabelsToLetterPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(DisketteJobsOntoLetterPdf)
    ->Args({5000, 1})
    ->Args({5000, 2})
    ->Args({5000, 4})
    ->Args({5000, 8})
    ->Args({5000, 0})
    ->ArgNames({"diskettes", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(LabelsInDotsToPng)
    ->Args({1000, 1})
    ->Args({1000, 0})
    ->ArgNames({"labels", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(FullLetterPageAsPdf)->Args({20, 0})->ArgNames({"labels", "threads"})->Iterations(1);
BENCHMARK(FullLetterPageAsDotsSvg)->Args({20, 0})->ArgNames({"labels", "threads"})->Iterations(1);
BENCHMARK(JobsToAPdfPrinter)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(JobsToAPngPrinter)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(JobsToASvgPrinter)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
