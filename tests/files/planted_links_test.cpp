// Another user who may write into a folder that root's writers use plants links at every name
// a writer could use there; none of them leads root's writer to the file it points to.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "host/printers/printer_targets.h"
#include "platform/failure.h"
#include "support/diskette_image.h"
#include "support/file_digest.h"
#include "support/ordinary_user.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The names the writers below could use in the shared folder: their targets, every later page
// of them, and the hidden names of temporary files.
std::vector<std::string> NamesAWriterCouldUse() {
  std::vector<std::string> names;
  for (const char* stem : {"out", "lpt", "report"}) {
    for (const char* extension : {".png", ".svg", ".pdf", ".prn", ".csv"}) {
      names.push_back(std::string(stem) + extension);
      for (int page = 2; page <= 12; ++page) {
        names.push_back(std::string(stem) + "-" + std::to_string(page) + extension);
      }
    }
  }
  for (int guess = 0; guess < 16; ++guess) names.push_back(".kestovar-" + std::to_string(guess));
  return names;
}

void Print(const fs::path& target, int jobs) {
  PrinterTargets printers({{1, target.string()}}, std::chrono::milliseconds(500));
  for (int job = 0; job < jobs; ++job) {
    try {
      std::unique_ptr<ByteSink> channel = printers.OpenPrinter(1);
      const std::string bytes = "DISK\r\n\n\n\n\n\n";
      channel->Write({reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
      channel->Close();
    } catch (const HostFailure&) {
    }
  }
}

TEST(PlantedLinks, NoWriterFollowsALinkAnotherUserPlanted) {
  ASSERT_EQ(::geteuid(), 0u) << "root's writers are the ones at stake";
  const TempFolder kept;
  const fs::path victim = kept / "victim";
  kept.Write("victim", "root's own");
  ::chmod(victim.c_str(), 0600);
  const std::string before = Sha256Of(victim);

  const TempFolder shared;
  ::chmod(shared.Path().c_str(), 01777);  // as /tmp
  fs::create_directory(shared / "disk");
  for (int file = 1; file <= 150; ++file) {
    shared.Write("disk/FILE" + std::to_string(file) + ".TXT", "x");
  }
  shared.Write("params", "0\r\n1\r\n0\r\nLPT1\r\nC\r\n");
  shared.Write("job.prn", "ONE\r\n\n\n\n\n\nTWO\r\n\n\n\n\n\nTHREE\r\n");
  const TempFolder home;  // nobody's own, for the helper
  const int planted = AsOrdinaryUser(home.Path(), [&] {
    int made = 0;
    for (const std::string& name : NamesAWriterCouldUse()) {
      made += ::symlink(victim.c_str(), (shared / name).c_str()) == 0 ? 1 : 0;
    }
    return made > 0 ? 0 : 1;
  });
  ASSERT_EQ(planted, 0);

  const std::string batch = "cd " + Quote(shared.Path().string()) + " && " + KESTOVAR_BINARY_DIR +
                            "/kestovar-batch --params params ";
  for (const char* output : {"out.png", "out.svg", "out.pdf", "out.prn"}) {
    RunShellCommand(batch + "-o " + std::string(output) + " disk 2>/dev/null");
    RunShellCommand(batch + "-o out.txt --report report.csv disk 2>/dev/null");
  }
  RunShellCommand("cd " + Quote(shared.Path().string()) + " && " + KESTOVAR_BINARY_DIR +
                  "/kestovar-render job.prn out.svg 2>/dev/null");
  Print(shared / "lpt.png", 3);
  Print(shared / "lpt.pdf", 2);
  Print(shared / "lpt.prn", 2);

  EXPECT_EQ(Sha256Of(victim), before);
  struct stat status {};
  ::stat(victim.c_str(), &status);
  EXPECT_EQ(status.st_mode & 07777, 0600u);
  // A planted link is refused in one line; where no link stood the writers write.
  const CommandResult refused = RunShellCommand(batch + "-o out.png disk 2>&1 >/dev/null");
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.output,
            "kestovar-batch: out.png: a link of another user's in a shared "
            "folder, never followed\n");
  EXPECT_EQ(RunShellCommand(batch + "-o fresh.prn disk >/dev/null 2>&1").status, 0);
  EXPECT_TRUE(fs::is_regular_file(shared / "fresh.prn"));
}

}  // namespace
}  // namespace kestovar::testing
