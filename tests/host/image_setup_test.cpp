#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "host/drives/host_drives.h"
#include "host/host_options.h"
#include "platform/failure.h"
#include "support/diskette_image.h"
#include "support/failures.h"
#include "support/whole_source.h"

// Start-up's check of the images named for the drives, and what the drives do with the ones
// it lets through.
namespace kestovar {
namespace {

using testing::DisketteImage;
using testing::FailureOf;
using testing::WholeSource;

// Offsets in a 1.44 MB image made by mformat: the FAT from byte 512, the root from sector 19.
constexpr std::size_t kFatAt = 512;
constexpr std::size_t kRootAt = 19 * 512;

TEST(ImageDrives, ADamagedImageIsRefusedAtStartOrItsDamagedFileFailsWhenRead) {
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> damage;
    const char* startMessage;  // nullptr: accepted at start, ONE.TXT fails with 72 when read
  } cases[] = {
      {"truncated to 1 KB", [](const DisketteImage& d) { d.Truncate(1024); },
       "is a damaged diskette image: the image is truncated"},
      {"a zeroed boot sector", [](const DisketteImage& d) { d.Patch(0, std::string(512, '\0')); },
       "is not a FAT12 or FAT16 diskette image: the sector size is impossible"},
      {"sectors per cluster 0", [](const DisketteImage& d) { d.Patch(13, std::string(1, '\0')); },
       "is not a FAT12 or FAT16 diskette image: the cluster size is impossible"},
      {"a text file", [](const DisketteImage& d) { std::ofstream(d.Path()) << "not a disk\n"; },
       "is not a FAT12 or FAT16 diskette image: too short for a boot sector"},
      // ONE.TXT holds clusters 2 to 4; entry 3 (the high half of byte 4 and byte 5) is set to 2.
      {"a FAT with a loop",
       [](const DisketteImage& d) { d.Patch(kFatAt + 4, std::string("\x20\x00", 2)); }, nullptr},
      {"an entry pointing past the end",
       [](const DisketteImage& d) { d.Patch(kRootAt + 26, "\xF0\x0F"); }, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    image.Add("ONE.TXT", std::string(1500, '1'));
    image.Add("TWO.TXT", "2");
    c.damage(image);

    HostOptions options;
    options.drives['A'] = image.Path();
    options.drives['C'] = image.Folder();
    const MachineSetup setup = CompleteSetup(options, "/", image.Folder());
    if (c.startMessage != nullptr) {
      EXPECT_EQ(setup.error, "--drive A: '" + image.Path().string() + "' " + c.startMessage);
      continue;
    }
    EXPECT_EQ(setup.error, "");
    HostDrives drives(setup.drives, 'A');
    EXPECT_EQ(drives.ListFiles().size(), 2u);
    EXPECT_EQ(FailureOf([&] { WholeSource(drives.OpenFile("ONE.TXT")); }), kDiskMediaError);
    EXPECT_EQ(WholeSource(drives.OpenFile("TWO.TXT")), "2");
  }
}

}  // namespace
}  // namespace kestovar
