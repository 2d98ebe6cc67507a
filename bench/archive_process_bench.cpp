// kestovar-batch as a whole process on diskettes in archive formats: its peak memory over a zip
// of twenty 60 MiB members (one job), and the time of a label job from a 2.88 MB diskette's
// raw image against the same from its TeleDisk files, whose decoding runs in the confined
// decoding process.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/archived_diskette.h"
#include "support/diskette_image.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

class ArchivedFiles {
 public:
  ArchivedFiles() {
    DisketteImage disk("-f 2880");
    for (int i = 1; i <= 224; ++i) disk.Add("FILE" + std::to_string(i) + ".TXT", "x");
    const fs::path& f = folder_.Path();
    fs::copy_file(disk.Path(), f / "disk.img");
    Transcribe(f / "disk.img", "tele", f / "plain.td0");
    PackTeleDisk(f / "plain.td0", f / "packed.td0");
    RunTool("cd " + Quote(f.string()) +
            " && mkdir many && cp disk.img many/big && truncate -s 60M many/big && cd many && "
            "for i in $(seq -w 1 20); do ln big DISK$i.IMG; done && rm big && "
            "zip -q -1 ../many.zip DISK*.IMG && cd .. && rm -r many");
  }
  const fs::path& Folder() const { return folder_.Path(); }

 private:
  TempFolder folder_;
};

const ArchivedFiles& Files() {
  static const ArchivedFiles files;
  return files;
}

struct Run {
  int status = -1;
  double seconds = 0;
  long peakKilobytes = 0;
};

Run RunBatch(const std::string& image) {
  const std::string command = "cd " + Quote(Files().Folder().string()) +
                              " && HOME=. XDG_DATA_HOME= exec " +
                              Quote(KESTOVAR_BINARY_DIR "/kestovar-batch") +
                              " --date 1987-05-18 --jobs 1 -o out.prn " + image + " >/dev/null";
  const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
  Run run;
  const auto start = std::chrono::steady_clock::now();
  pid_t child = -1;
  if (::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ) !=
      0) {
    return run;
  }
  int status = 0;
  rusage usage{};
  ::wait4(child, &status, 0, &usage);
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

// One whole batch process on the file named, one job: its time and its peak memory.
void WholeBatch(benchmark::State& state, const std::string& image) {
  Files();
  Run run;
  double seconds = 0;
  for (auto _ : state) {
    run = RunBatch(image);
    seconds += run.seconds;
    state.SetIterationTime(run.seconds);
  }
  if (run.status != 0) state.SkipWithError("the batch failed");
  state.counters["ms"] = 1000 * seconds / static_cast<double>(state.iterations());
  state.counters["peak MB"] = static_cast<double>(run.peakKilobytes) / 1024.0;
}

BENCHMARK_CAPTURE(WholeBatch, raw_2880k, "disk.img")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(WholeBatch, teledisk_2880k, "plain.td0")->UseManualTime()->Iterations(20);
BENCHMARK_CAPTURE(WholeBatch, packed_teledisk_2880k, "packed.td0")->UseManualTime()->Iterations(20);
// Twenty members of 60 MiB each, a 2.88 MB diskette and zeros: read one at a time.
BENCHMARK_CAPTURE(WholeBatch, zip_of_20_members_of_60MiB, "many.zip")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
}  // namespace kestovar::testing

BENCHMARK_MAIN();
