// kestovar-batch on archives made to hurt it, as a donor's or a flea market's may be: each
// gives the record a careful keeper expects, and the batch's peak memory stays under its bound
// whatever the archive unpacks to.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <fstream>
#include <random>

#include "support/archived_diskette.h"
#include "support/diskette_image.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr long kMostKilobytes = 200 * 1024;

struct Measured {
  int status = -1;
  std::string summary;
  long peakKilobytes = 0;
};

// The batch run as a user runs it, one job, its peak memory as the system counts it.
Measured RunBatch(const fs::path& folder, const std::vector<std::string>& images) {
  // Built with the address checker, the batch would keep what it frees aside for a while: the
  // peak counted is then the program's own.
  std::string command = "cd " + Quote(folder.string()) +
                        " && ASAN_OPTIONS=${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0 "
                        "HOME=. XDG_DATA_HOME= exec " +
                        Quote(KESTOVAR_BINARY_DIR "/kestovar-batch") +
                        " --date 1987-05-18 --jobs 1 -o out.prn";
  for (const std::string& image : images) command += " " + Quote(image);
  command += " >summary 2>errors";
  const char* arguments[] = {"sh", "-c", command.c_str(), nullptr};
  pid_t child = -1;
  EXPECT_EQ(
      ::posix_spawn(&child, "/bin/sh", nullptr, nullptr, const_cast<char**>(arguments), environ),
      0);
  Measured run;
  int status = 0;
  rusage usage{};
  EXPECT_EQ(::wait4(child, &status, 0, &usage), child);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.peakKilobytes = usage.ru_maxrss;
  std::ifstream summary(folder / "summary");
  run.summary.assign(std::istreambuf_iterator<char>(summary), std::istreambuf_iterator<char>());
  return run;
}

// The hostile files, made once at test time.
class HostileArchives : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    files_ = new TempFolder;
    DisketteImage disk("-f 1440");
    disk.Add("README.TXT", "read me\r\n");
    disk.Add("SETUP.EXE", std::string(3000, 'x'));
    const fs::path& f = files_->Path();
    fs::copy_file(disk.Path(), f / "a.img");
    fs::copy_file(disk.Path(), f / "b.img");
    Transcribe(f / "a.img", "tele", f / "a.td0");
    Transcribe(f / "a.img", "copyqm", f / "a.cqm");
    const std::string in = "cd " + Quote(f.string()) + " && ";
    // A diskette followed by zeros to 60 MiB, twenty times over: each under the member limit.
    RunTool(in + "mkdir many && cp a.img many/big && truncate -s 60M many/big && cd many && " +
            "for i in $(seq -w 1 20); do ln big DISK$i.IMG; done && rm big && " +
            "zip -q -1 ../many.zip DISK*.IMG && cd .. && rm -r many");
    // A diskette unpacking past the member limit beside one that does not, its size declared
    // (zip) or known only once unpacked (gzip).
    RunTool(in + "cp a.img BOMB.IMG && truncate -s 200M BOMB.IMG && " +
            "zip -q -1 bomb.zip a.img BOMB.IMG && gzip -1 -c BOMB.IMG > bomb.gz && rm BOMB.IMG");
    RunTool(in + "head -c 200M /dev/zero | gzip -1 > zeros.gz");
    // A member that says it holds 4 GiB, kept sparse.
    RunTool(in + "truncate -s 4G HUGE.IMG && tar -cSf huge.tar a.img HUGE.IMG && rm HUGE.IMG");
    RunTool(in + "zip -q pe.zip a.img && zip -q -P x pe.zip b.img");
    RunTool(in + "7z a -bd -bso0 -bsp0 full.7z a.img && head -c 600 full.7z > cut.7z");
    RunTool(in + "zstd -q -c a.img > a.img.zst && tar -cf - a.img | zstd -q -c > a.tar.zst");
    RunTool(in + "xz --format=lzma -c a.img > a.img.lzma && lzip -c a.img > a.img.lz && " +
            "lz4 -q -c a.img > a.img.lz4");
    std::ofstream(f / "garbage.imd", std::ios::binary)
        << "IMD 1.18: 05/01/2027 03:00:00\r\n\x1a" << std::string(4000, '\xa5');
  }
  static void TearDownTestSuite() { delete files_; }
  static const fs::path& Files() { return files_->Path(); }

  static TempFolder* files_;
};
TempFolder* HostileArchives::files_ = nullptr;

TEST_F(HostileArchives, EachGivesItsRecordWithinTheMemoryBound) {
  struct Case {
    std::string file;
    std::vector<std::string> summary;  // the summary's lines, in order
  };
  const Case cases[] = {
      {"many.zip", {"20 images, 20 labels, 0 refused"}},
      {"bomb.zip",
       {"2 images, 1 label, 1 refused",
        "refused bomb.zip:BOMB.IMG: BOMB.IMG is larger than any diskette"}},
      {"bomb.gz",
       {"1 image, 0 labels, 1 refused",
        "refused bomb.gz: the file it holds is larger than any diskette"}},
      {"huge.tar",
       {"2 images, 1 label, 1 refused",
        "refused huge.tar:HUGE.IMG: HUGE.IMG is larger than any diskette"}},
      {"pe.zip", {"2 images, 1 label, 1 refused", "refused pe.zip:b.img: b.img is encrypted"}},
      {"cut.7z",
       {"1 image, 0 labels, 1 refused",
        "refused cut.7z: a damaged diskette image: the 7z archive is damaged"}},
      {"garbage.imd",
       {"1 image, 0 labels, 1 refused",
        "refused garbage.imd: a damaged diskette image: the ImageDisk file is damaged"}},
      {"a.img.zst", {"1 image, 1 label, 0 refused"}},
      {"a.tar.zst", {"1 image, 1 label, 0 refused"}},
      {"a.img.lz", {"1 image, 1 label, 0 refused"}},
      {"a.img.lz4", {"1 image, 1 label, 0 refused"}},
      {"zeros.gz",
       {"1 image, 0 labels, 1 refused",
        "refused zeros.gz: not a FAT12 or FAT16 diskette image: the compressed file holds no "
        "diskette image"}},
      {"a.img.lzma", {"1 image, 1 label, 0 refused"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const Measured run = RunBatch(Files(), {c.file});
    std::string expected;
    for (const std::string& line : c.summary) expected += line + "\n";
    if (c.summary[0].find(" 0 labels") != std::string::npos) {
      expected += "no label was made: out.prn not written\n";
    }
    EXPECT_EQ(run.summary, expected);
    EXPECT_EQ(run.status, c.summary[0].find(" 0 refused") != std::string::npos ? 0 : 1);
    EXPECT_LT(run.peakKilobytes, kMostKilobytes);
  }
}

// Damaged TeleDisk and CopyQM files, as a careless copy or a worn diskette leaves them: each
// is labelled or refused as damaged or as no diskette, and the batch goes on to the next.
TEST_F(HostileArchives, MutatedImageFilesAreEachLabelledOrRefused) {
  std::mt19937 random(28);
  std::vector<std::string> names;
  for (const std::string kind : {"td0", "cqm"}) {
    std::ifstream in(Files() / ("a." + kind), std::ios::binary);
    const std::string original(std::istreambuf_iterator<char>(in), {});
    for (int file = 0; file < 30; ++file) {
      std::string mutated = original;
      for (int change = std::uniform_int_distribution<>(1, 6)(random); change > 0; --change) {
        const std::size_t at = std::uniform_int_distribution<std::size_t>(
            2, std::min<std::size_t>(mutated.size(), 600) - 1)(random);
        mutated[at] = static_cast<char>(random());
      }
      names.push_back("m" + std::to_string(file) + "." + kind);
      std::ofstream(Files() / names.back(), std::ios::binary) << mutated;
    }
  }
  const Measured run = RunBatch(Files(), names);
  EXPECT_TRUE(run.status == 0 || run.status == 1) << run.status;
  EXPECT_LT(run.peakKilobytes, kMostKilobytes);
  std::istringstream lines(run.summary);
  std::string line;
  std::getline(lines, line);
  EXPECT_TRUE(line.starts_with("60 images, ")) << line;
  while (std::getline(lines, line)) {
    SCOPED_TRACE(line);
    EXPECT_TRUE(line.find(": a damaged diskette image: the ") != std::string::npos ||
                line.find(": not a FAT12 or FAT16 diskette image: ") != std::string::npos ||
                line.find(": unreadable or damaged") != std::string::npos ||
                line.find(": no files to list") != std::string::npos ||
                line == "no label was made: out.prn not written");
  }
}

}  // namespace
}  // namespace kestovar::testing
