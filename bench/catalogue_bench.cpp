// What the catalogue costs: 5000 images to letter sheets with a report against the same run
// without one and against sha256sum over the same files on all cores; the peak memory and
// time of runs of many small diskettes into a PDF with a report, for the figure of a
// million; and the time Chromium takes to open the page of 3000 images. kestovar-batch runs
// as a process of its own, so that its peak memory is its own.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_folder.h"

extern char** environ;

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kDistinct = 500;

struct Ran {
  double seconds = 0;
  double peakMegabytes = 0;
  int status = -1;
};

// A command line through the shell, timed, with its peak memory.
Ran Run(const std::string& command) {
  const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
  pid_t child = 0;
  const auto start = std::chrono::steady_clock::now();
  if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) {
    return {};
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  Ran ran;
  ran.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ran.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024;
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return ran;
}

std::string Quote(const fs::path& path) { return "'" + path.string() + "'"; }

int Cores() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// 500 1.44 MB diskettes of 1 to 40 files of 1 to 40 KB, made once with mtools, and lists that
// name them over and over.
class Box {
 public:
  Box() {
    std::ofstream(folder_.Path() / "INITIAL2", std::ios::binary) << "0\r\n1\r\n0\r\nLPT1\r\nC\r\n";
    const fs::path pool = folder_.Path() / "pool";
    fs::create_directories(pool);
    for (int i = 1; i <= 40; ++i) {
      std::ofstream(pool / ("F" + std::to_string(i) + ".DAT"))
          << std::string(static_cast<std::size_t>(i) * 1024, static_cast<char>('a' + i % 26));
    }
    std::string makers;
    for (int i = 0; i < kDistinct; ++i) {
      const fs::path image = Image(i);
      makers += "mformat -i " + Quote(image) + " -C -f 1440 :: && mcopy -i " + Quote(image);
      for (int f = 1; f <= 1 + i % 40; ++f)
        makers += " " + Quote(pool / ("F" + std::to_string(f) + ".DAT"));
      makers += " ::\n";
    }
    std::ofstream(folder_.Path() / "make") << makers;
    ok_ = Run("xargs -P " + std::to_string(Cores()) + " -d '\\n' -I{} sh -c {} < " +
              Quote(folder_.Path() / "make") + " >/dev/null 2>&1")
              .status == 0;
    // A small diskette for the runs of many.
    ok_ = ok_ &&
          Run("mformat -i " + Quote(Small()) + " -C -f 160 :: && mcopy -i " + Quote(Small()) + " " +
              Quote(pool / "F1.DAT") + " " + Quote(pool / "F2.DAT") + " :: >/dev/null 2>&1")
                  .status == 0;
  }

  fs::path Image(int i) const { return folder_.Path() / ("disk" + std::to_string(i) + ".img"); }
  fs::path Small() const { return folder_.Path() / "small.img"; }
  fs::path Path(const std::string& name) const { return folder_.Path() / name; }
  bool ok() const { return ok_; }

  // A list of count names: the distinct images in turn, or the small one.
  fs::path List(int count, bool small) const {
    fs::path list = Path("list-" + std::to_string(count) + (small ? "-small" : ""));
    std::ofstream out(list);
    for (int i = 0; i < count; ++i)
      out << (small ? Small() : Image(i % kDistinct)).string() << '\n';
    return list;
  }

  std::string Batch(const std::string& arguments) const {
    return KESTOVAR_BINARY_DIR "/kestovar-batch --params " + Quote(Path("INITIAL2")) + " " +
           arguments + " >/dev/null 2>&1";
  }

 private:
  TempFolder folder_;
  bool ok_ = false;
};

const Box& TheBox() {
  static const Box box;
  return box;
}

void ReportAgainstHashing(benchmark::State& state) {
  const Box& box = TheBox();
  if (!box.ok()) {
    state.SkipWithError("mformat or mcopy failed");
    return;
  }
  const fs::path list = box.List(5000, false);
  const std::string labels =
      "--sheet letter-2x10 -o " + Quote(box.Path("labels.pdf")) + " --files-from " + Quote(list);
  Ran without;
  Ran with;
  Ran hashing;
  for (auto _ : state) {
    without = Run(box.Batch(labels));
    with = Run(box.Batch(labels + " --report " + Quote(box.Path("report.csv"))));
    hashing = Run("xargs -P " + std::to_string(Cores()) + " -n 100 sha256sum < " + Quote(list) +
                  " >/dev/null");
  }
  if (without.status != 0 || with.status != 0 || hashing.status != 0) {
    state.SkipWithError("a run failed");
  }
  state.counters["without report s"] = without.seconds;
  state.counters["with report s"] = with.seconds;
  state.counters["sha256sum s"] = hashing.seconds;
  // Goal: at most 1.5.
  state.counters["report / sha256sum"] = (with.seconds - without.seconds) / hashing.seconds;
}

void ManySmallImages(benchmark::State& state) {
  const Box& box = TheBox();
  const int count = static_cast<int>(state.range(0));
  const fs::path list = box.List(count, true);
  Ran ran;
  for (auto _ : state) {
    ran = Run(box.Batch("--sheet letter-2x10 -o " + Quote(box.Path("many.pdf")) + " --report " +
                        Quote(box.Path("many.csv")) + " --files-from " + Quote(list)));
  }
  if (ran.status != 0) state.SkipWithError("the batch failed");
  state.counters["s"] = ran.seconds;
  state.counters["peak MB"] = ran.peakMegabytes;
}

void CataloguePageInChromium(benchmark::State& state) {
  const Box& box = TheBox();
  const fs::path page = box.Path("catalogue.html");
  if (Run(box.Batch("--sheet letter-2x10 -o " + Quote(box.Path("page.pdf")) + " --report " +
                    Quote(page) + " --files-from " + Quote(box.List(3000, false))))
          .status != 0) {
    state.SkipWithError("the batch failed");
    return;
  }
  std::ofstream(box.Path("empty.html")) << "<!DOCTYPE html><title>empty</title>";
  // Opened to its first screen, as a user sees it; and searched, the whole page's text read
  // for the search and the DOM written out whole.
  const std::string chromium = "HOME=" + Quote(box.Path("")) +
                               " chromium --headless --no-sandbox --disable-gpu "
                               "--window-size=1280,1000 ";
  const std::string shot = "--screenshot=" + Quote(box.Path("shot.png")) + " ";
  Ran full;
  Ran empty;
  Ran searched;
  for (auto _ : state) {
    empty = Run(chromium + shot + "file://" + box.Path("empty.html").string() + " >/dev/null 2>&1");
    full = Run(chromium + shot + "'file://" + page.string() + "' >/dev/null 2>&1");
    searched = Run(chromium + "--dump-dom 'file://" + page.string() + "#F40.DAT' >/dev/null 2>&1");
  }
  state.counters["page MB"] = static_cast<double>(fs::file_size(page)) / (1 << 20);
  state.counters["browser s"] = full.seconds;
  // Goal: under 2 s.
  state.counters["page s"] = full.seconds - empty.seconds;
  state.counters["searched and dumped s"] = searched.seconds - empty.seconds;
}

BENCHMARK(ReportAgainstHashing)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(ManySmallImages)
    ->Arg(10000)
    ->Arg(100000)
    ->ArgName("images")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);
BENCHMARK(CataloguePageInChromium)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
