// The time kestovar-batch takes to label generated 1.44 MB diskette images onto letter sheets,
// on one core and on all of them, for growing numbers of images up to 5000.
#include <archive.h>
#include <archive_entry.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "batch/batch_run.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kMostImages = 500;
constexpr int kPoolFiles = 120;

// The images, made once with mtools: image i holds 1 to 112 of the pool's files, so that one,
// two and three labels all occur.
class GeneratedImages {
 public:
  GeneratedImages() {
    const fs::path pool = folder_.Path() / "pool";
    fs::create_directories(pool);
    for (int i = 1; i <= kPoolFiles; ++i) std::ofstream(pool / FileName(i)) << "x";
    std::ofstream(folder_.Path() / "INITIAL2", std::ios::binary) << "0\r\n1\r\n0\r\nLPT1\r\nC\r\n";
    images_.resize(kMostImages);
    std::vector<std::jthread> makers;
    const int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    for (int t = 0; t < threads; ++t) {
      makers.emplace_back([this, t, threads, pool] {
        for (int i = t; i < kMostImages; i += threads) Make(i, pool);
      });
    }
  }

  // Beyond the images made, the same ones again: a batch of 5000 labels 500 images ten times.
  const fs::path& Image(int i) const { return images_[i % kMostImages]; }
  fs::path Params() const { return folder_.Path() / "INITIAL2"; }
  fs::path Output(const std::string& name) const { return folder_.Path() / name; }
  bool ok() const { return failures_ == 0; }

 private:
  static std::string FileName(int i) {
    char name[16];
    std::snprintf(name, sizeof name, "F%03d.TXT", i);
    return name;
  }

  void Make(int i, const fs::path& pool) {
    const fs::path image = folder_.Path() / ("disk" + std::to_string(i) + ".img");
    std::ostringstream command;
    command << "mformat -i '" << image.string() << "' -C -f 1440 -v DISK" << i
            << " :: && mcopy -i '" << image.string() << "'";
    const int files = 1 + (i * 37) % 112;
    for (int f = 1; f <= files; ++f) command << " '" << (pool / FileName(f)).string() << "'";
    command << " :: >/dev/null 2>&1";
    const bool made = std::system(command.str().c_str()) == 0;
    std::lock_guard lock(mutex_);
    images_[i] = image;
    if (!made) ++failures_;
  }

  TempFolder folder_;
  std::vector<fs::path> images_;
  std::mutex mutex_;
  int failures_ = 0;
};

const GeneratedImages& Images() {
  static const GeneratedImages images;
  return images;
}

constexpr int kZipFiles = 1000;
constexpr int kDistinctImageDisks = 40;

// kZipFiles zip files, each holding one ImageDisk file: the first kDistinctImageDisks of the
// generated images written by dsktrans, packed in turn by libarchive.
class ZippedImageDisks {
 public:
  ZippedImageDisks() {
    std::vector<std::string> imageDisks(kDistinctImageDisks);
    for (int i = 0; i < kDistinctImageDisks && ok_; ++i) {
      const fs::path imd = folder_.Path() / ("disk" + std::to_string(i) + ".imd");
      ok_ = std::system(("dsktrans -itype raw -otype imd '" + Images().Image(i).string() + "' '" +
                         imd.string() + "' >/dev/null 2>&1")
                            .c_str()) == 0;
      std::ifstream in(imd, std::ios::binary);
      imageDisks[i].assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (int i = 0; i < kZipFiles && ok_; ++i) {
      zips_.push_back(folder_.Path() / ("archive" + std::to_string(i) + ".zip"));
      ok_ = Zip(zips_.back(), imageDisks[i % kDistinctImageDisks]);
    }
  }

  const fs::path& Zip(int i) const { return zips_[i]; }
  bool ok() const { return ok_; }

 private:
  static bool Zip(const fs::path& path, const std::string& imd) {
    struct archive* writer = archive_write_new();
    archive_write_set_format_zip(writer);
    bool written = archive_write_open_filename(writer, path.c_str()) == ARCHIVE_OK;
    struct archive_entry* entry = archive_entry_new();
    archive_entry_set_pathname(entry, "DISK.IMD");
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(imd.size()));
    written =
        written && archive_write_header(writer, entry) == ARCHIVE_OK &&
        archive_write_data(writer, imd.data(), imd.size()) == static_cast<la_ssize_t>(imd.size());
    archive_entry_free(entry);
    written = archive_write_close(writer) == ARCHIVE_OK && written;
    archive_write_free(writer);
    return written;
  }

  TempFolder folder_;
  std::vector<fs::path> zips_;
  bool ok_ = true;
};

const ZippedImageDisks& Zips() {
  static const ZippedImageDisks zips;
  return zips;
}

// One batch of range(0) images with range(1) jobs, its labels going to the output named; the
// images are the generated raw ones, or the zip files of ImageDisk files.
void LabelImages(benchmark::State& state, const std::vector<std::string>& output,
                 bool zipped = false) {
  const GeneratedImages& images = Images();
  if (!images.ok()) {
    state.SkipWithError("mformat or mcopy failed");
    return;
  }
  const ZippedImageDisks* zips = zipped ? &Zips() : nullptr;
  if (zipped && !zips->ok()) {
    state.SkipWithError("dsktrans or the zip files failed");
    return;
  }
  const int count = static_cast<int>(state.range(0));
  const int jobs = static_cast<int>(state.range(1));
  std::vector<std::string> arguments = {"kestovar-batch", "--params", images.Params().string(),
                                        "--jobs", std::to_string(jobs)};
  for (const std::string& argument : output) {
    arguments.push_back(argument.starts_with("labels.") ? images.Output(argument).string()
                                                        : argument);
  }
  for (int i = 0; i < count; ++i) {
    arguments.push_back(zipped ? zips->Zip(i).string() : images.Image(i).string());
  }
  std::ostringstream report, errors;
  const BatchEnvironment environment{.report = report,
                                     .errors = errors,
                                     .progress = nullptr,
                                     .dataFolder = std::nullopt,
                                     .shippedData = {},
                                     .cores = jobs};
  int status = 0;
  double seconds = 0;
  for (auto _ : state) {
    report.str("");
    const auto start = std::chrono::steady_clock::now();
    status = RunBatchCommand(arguments, environment);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  if (status != 0) state.SkipWithError((errors.str() + report.str()).c_str());
  state.counters["images"] = count;
  state.counters["ms per image"] = 1000 * seconds / (count * state.iterations());
  // The peak of the whole process so far: it stays put from 100 to 500 images when memory
  // does not grow with their number.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak MB"] = usage.ru_maxrss / 1024.0;
}

void Arguments(benchmark::internal::Benchmark* benchmark) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (const int jobs : {1, cores}) {
    for (const int count : {100, 250, kMostImages, 5000}) benchmark->Args({count, jobs});
  }
}
// The streams are read in order on one thread and their pages drawn on as many threads as
// there are jobs, while the label jobs run ahead.
void LabelImagesOntoLetterSheets(benchmark::State& state) {
  LabelImages(state, {"--sheet", "letter-2x10", "-o", "labels.pdf"});
}
// The label jobs alone: listing, capture and layout of every image, side by side.
void LabelImagesIntoAPrinterStream(benchmark::State& state) {
  LabelImages(state, {"-o", "labels.prn"});
}

// The same from zip files, each holding one ImageDisk file, decoded in memory.
void LabelZippedImageDisksIntoAPrinterStream(benchmark::State& state) {
  LabelImages(state, {"-o", "labels.prn"}, true);
}

BENCHMARK(LabelZippedImageDisksIntoAPrinterStream)
    ->Apply([](benchmark::internal::Benchmark* benchmark) {
      const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
      benchmark->Args({kZipFiles, 1})->Args({kZipFiles, cores});
    })
    ->ArgNames({"images", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);
BENCHMARK(LabelImagesOntoLetterSheets)
    ->Apply(Arguments)
    ->ArgNames({"images", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(LabelImagesIntoAPrinterStream)
    ->Apply(Arguments)
    ->ArgNames({"images", "jobs"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
