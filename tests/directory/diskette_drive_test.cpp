/*
 * Runs CheckDriveStatus on diskette images rather than host folders, so the listing comes from a
 * FAT directory. DriveAOn puts an image behind drive A and can take an opener that makes the drive
 * fail, while ShowsNotReady recognises the error screen by its message.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "directory/drive_status.h"
#include "directory_fixture.h"
#include "fat/fat_error.h"
#include "support/diskette_image.h"
#include "support/screen_text.h"

namespace kestovar::testing {
namespace {

std::unique_ptr<HostDrives> DriveAOn(const DisketteImage& image,
                                     const VolumeOpener& open = fat::OpenPathSource) {
  return std::make_unique<HostDrives>(std::map<char, std::filesystem::path>{{'A', image.Path()}},
                                      'A', open);
}

bool ShowsNotReady(const ScreenGrid& grid) {
  return RowText(grid, 11, 30, 23) == "Disk Drive is Not Ready";
}

TEST(DisketteDrive, ADiskettePutInWhileNotReadyIsCapturedInItsOwnOrder) {
  DisketteImage image;
  // The names are added out of alphabetical order and one is deleted again, so the expected list
  // shows directory order with the erased entry skipped.
  for (const char* name : {"ZULU.TXT", "ALPHA.TXT", "MIKE", "BRAVO.DOC"}) image.Add(name, name);
  image.Mtool("mdel", "::ALPHA.TXT");
  bool inserted = false;
  // The flag is captured by reference and read at each open, so the retry can succeed with the
  // same drive object.
  DirectoryProgram p(DriveAOn(image, [&](const std::filesystem::path& path, fat::Access access) {
    if (!inserted) throw fat::Error(fat::Fault::kUnreadable, "No medium found", ENOMEDIUM);
    return fat::OpenPathSource(path, access);
  }));
  p.t.console.AddText("T");
  p.t.console.onPoll = [&](long poll) {
    // Poll 0 comes while the error screen waits for its first key; setting the flag there lets the
    // T that follows find a diskette.
    if (poll == 0) {
      EXPECT_TRUE(ShowsNotReady(p.t.grid()));
      inserted = true;
    }
  };
  CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob);
  EXPECT_EQ(p.Names(), (std::vector<std::string>{"ZULU.TXT", "MIKE", "BRAVO.DOC"}));
  EXPECT_EQ(RowText(p.t.grid(), 1, 1, 38), "ZULU    .TXT MIKE         BRAVO   .DOC");
}

TEST(DisketteDrive, NothingListableIsNotReady) {
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> make;
  } cases[] = {
      {"an empty diskette", [](const DisketteImage&) {}},
      {"only a subdirectory and a hidden file",
       [](const DisketteImage& d) {
         d.Mtool("mmd", "::SUB");
         d.Add("HIDDEN.TXT", "h");
         d.Mtool("mattrib", "+h ::HIDDEN.TXT");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    c.make(image);
    DirectoryProgram p(DriveAOn(image));
    p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
    EXPECT_TRUE(ShowsNotReady(p.t.grid()));
    EXPECT_EQ(p.t.console.polls, 1) << "waiting for a key";
  }
}

TEST(DisketteDrive, AFileWithADamagedChainIsListedAsDirWouldListIt) {
  DisketteImage image;
  image.Add("FILE.TXT", "f");
  image.Add("OTHER.TXT", "o");
  // Sector 19 starts the root directory and byte 26 of an entry holds the first cluster, low byte
  // first: F0 0F at offset 9754 is cluster 0x0FF0, or 4080.
  image.Patch(19 * 512 + 26, "\xF0\x0F");  // FILE.TXT's first cluster lies past the end
  DirectoryProgram p(DriveAOn(image));
  CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob);
  EXPECT_EQ(p.Names(), (std::vector<std::string>{"FILE.TXT", "OTHER.TXT"}));
}

}  // namespace
}  // namespace kestovar::testing
