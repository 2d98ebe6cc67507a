// The time to draw the program's label jobs: a three-label job to PDF and to PNG (goal: under
// 50 ms each on the development machine), and a stream of 112 labels onto letter sheets.
#include <benchmark/benchmark.h>

#include "drawing/label_document.h"
#include "support/program_labels.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

void RenderJob(benchmark::State& state, const ProgramJob& job, const char* file,
               const char* sheet) {
  const std::string stream = PrintedStream(job);
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(stream.data()),
                                            stream.size());
  TempFolder folder;
  const drawing::DrawingOptions options{.sheet = *drawing::FindSheetLayout(sheet)};
  int labels = 0;
  for (auto _ : state) {
    drawing::LabelDocument document(folder.Path() / file, options);
    document.AddStream(bytes, job.type);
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

BENCHMARK(ThreeLabelsToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(ThreeLabelsToPng)->Unit(benchmark::kMillisecond);
BENCHMARK(HundredTwelveLabelsToLetterPdf)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
