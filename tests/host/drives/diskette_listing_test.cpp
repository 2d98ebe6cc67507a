#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "host/drives/drive_kinds.h"
#include "platform/failure.h"
#include "support/diskette_image.h"
#include "support/failures.h"
#include "support/whole_source.h"

// Images that mtools lists, each listed, read and written by a diskette drive as mtools and
// fsck.fat judge them.
namespace kestovar {
namespace {

using testing::DisketteImage;
using testing::FailureOf;
using testing::WholeSource;

// The files mtools lists in the root directory, its subdirectories left out.
std::vector<std::string> MdirNames(const DisketteImage& image) {
  const std::string listing = image.Mtool("mdir", "-a -b ::");
  std::vector<std::string> names;
  for (std::size_t at = 0, end; (end = listing.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = listing.substr(at, end - at);
    if (line.starts_with("::/") && !line.ends_with("/")) names.push_back(line.substr(3));
  }
  return names;
}

std::vector<std::string> Listed(Drive& drive) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : drive.ListFiles()) {
    const auto trimmed = [](std::string text) {
      return text.erase(text.find_last_not_of(' ') + 1);
    };
    const std::string extension = trimmed(entry.extension);
    names.push_back(trimmed(entry.name) + (extension.empty() ? "" : "." + extension));
  }
  return names;
}

// fsck.fat's verdict on the image as it would be whole: its layout put back into a boot
// sector that has none, its trailing sectors put back after a cut.
bool CleanWhenWhole(const DisketteImage& image, const std::string& layout, std::size_t size) {
  std::string bytes = image.Bytes();
  bytes.replace(11, layout.size(), layout);
  bytes.resize(size);
  DisketteImage whole("");
  std::ofstream(whole.Path(), std::ios::binary) << bytes;
  return whole.Clean();
}

constexpr std::size_t kRootAt = 19 * 512;  // of a 1.44 MB image
constexpr std::size_t kDataAt = 33 * 512;  // cluster 2 of a 1.44 MB image

// The boot sector's layout zeroed, as DOS 1 left it.
void WithoutLayout(const DisketteImage& image) { image.Patch(11, std::string(51, '\0')); }

TEST(DisketteListing, EveryImageMtoolsListsIsListedReadAndWrittenAsItJudges) {
  const std::string big(3000, 'b');  // several clusters of every format here
  const struct {
    const char* what;
    const char* format;
    std::function<void(const DisketteImage&)> damage;
    std::vector<std::string> unreadable;  // the files whose read is a damaged diskette
    int saveFailure;                      // of a save of another file; 0 when it is saved
  } cases[] = {
      {"DOS 1, 160 KB", "-f 160", WithoutLayout, {}, 0},
      {"DOS 1, 180 KB", "-f 180", WithoutLayout, {}, 0},
      {"DOS 1, 320 KB", "-f 320", WithoutLayout, {}, 0},
      {"DOS 1, 360 KB", "-f 360", WithoutLayout, {}, 0},
      // A.TXT takes cluster 2, BIG.TXT 3 to 8, C.TXT 9; a cut after cluster 13 leaves 4 free.
      {"truncated after its last file",
       "-f 1440",
       [](const DisketteImage& d) { d.Truncate(kDataAt + 12 * 512); },
       {},
       0},
      {"truncated through a file",
       "-f 1440",
       // No free cluster is left inside the image.
       [](const DisketteImage& d) { d.Truncate(kDataAt + 5 * 512); },
       {"BIG.TXT", "C.TXT"},
       kDiskFull},
      {"a chain that loops",
       "-f 1440",
       [](const DisketteImage& d) { d.SetFat12Entry(5, 4); },
       {"BIG.TXT"},
       kDiskMediaError},
      {"two files sharing a cluster",
       "-f 1440",
       [](const DisketteImage& d) { d.Patch(kRootAt + 2 * 32 + 26, std::string("\x05\x00", 2)); },
       {},
       kDiskMediaError},
      {"a chain leaving the volume",
       "-f 1440",
       [](const DisketteImage& d) { d.SetFat12Entry(4, 0xF00); },
       {"BIG.TXT"},
       kDiskMediaError},
      {"a chain into a free cluster",
       "-f 1440",
       [](const DisketteImage& d) { d.SetFat12Entry(4, 0x700); },
       {"BIG.TXT"},
       kDiskMediaError},
      {"an entry pointing past the end",
       "-f 1440",
       [](const DisketteImage& d) { d.Patch(kRootAt + 32 + 26, "\xF0\x0F"); },
       {"BIG.TXT"},
       kDiskMediaError},
      {"a 4 GB size",
       "-f 1440",
       [](const DisketteImage& d) { d.Patch(kRootAt + 32 + 28, "\xFF\xFF\xFF\xFF"); },
       {"BIG.TXT"},
       kDiskMediaError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image(c.format);
    image.Add("A.TXT", "a");
    image.Add("BIG.TXT", big);
    image.Add("C.TXT", "c");
    const std::string layout = image.Bytes().substr(11, 51);
    const std::size_t size = image.Bytes().size();
    c.damage(image);
    ASSERT_EQ(MdirNames(image), (std::vector<std::string>{"A.TXT", "BIG.TXT", "C.TXT"}));

    const std::unique_ptr<Drive> drive = DriveAt(image.Path());
    const std::optional<fat::Error> fault = drive->StartFault();
    EXPECT_FALSE(fault) << fault->what();
    EXPECT_EQ(Listed(*drive), MdirNames(image));
    for (const std::string& name : Listed(*drive)) {
      if (std::find(c.unreadable.begin(), c.unreadable.end(), name) != c.unreadable.end()) {
        EXPECT_EQ(FailureOf([&] { WholeSource(drive->OpenFile(name)); }), kDiskMediaError) << name;
      } else {
        std::string content;
        EXPECT_EQ(FailureOf([&] { content = WholeSource(drive->OpenFile(name)); }), 0) << name;
        EXPECT_EQ(content, image.Type(name)) << name;
      }
    }

    const std::string before = image.Bytes();
    const auto save = [&] {
      std::unique_ptr<ByteSink> sink = drive->CreateFile("INITIAL2");
      sink->Write(std::vector<std::uint8_t>(700, '2'));
      sink->Close();
    };
    if (c.saveFailure != 0) {
      EXPECT_EQ(FailureOf(save), c.saveFailure);
      EXPECT_TRUE(image.Bytes() == before) << "the image was written";
      continue;
    }
    ASSERT_EQ(FailureOf(save), 0);
    EXPECT_EQ(image.Type("INITIAL2"), std::string(700, '2'));
    EXPECT_EQ(Listed(*drive), MdirNames(image));
    EXPECT_TRUE(CleanWhenWhole(image, layout, size));
  }
}

}  // namespace
}  // namespace kestovar
