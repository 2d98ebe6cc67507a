// Drives on files of the archive formats: the listing is the raw image's, nothing is ever
// written to them, and a file put in the drive's place is read as the new diskette.
#include "host/drives/archived_drive.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "host/drives/host_drives.h"
#include "host/drives/image_check.h"
#include "platform/failure.h"
#include "support/archived_diskette.h"
#include "support/failures.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;
using testing::DisketteImage;
using testing::FailureOf;
using testing::MdirNames;
using testing::Pack;
using testing::PackTeleDisk;
using testing::Quote;
using testing::RunTool;
using testing::TempFolder;
using testing::Transcribe;

// Builds NAME.EXT from fields padded with blanks. In "GAME    " the last character that is no
// blank is at 3, so 4 are kept. For a field of blanks the search gives npos, and npos + 1 wraps to
// 0, which leaves an empty string and therefore no dot.
std::vector<std::string> Names(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> names;
  for (const DirectoryEntry& entry : entries) {
    std::string name = entry.name.substr(0, entry.name.find_last_not_of(' ') + 1);
    const std::string extension =
        entry.extension.substr(0, entry.extension.find_last_not_of(' ') + 1);
    names.push_back(extension.empty() ? name : name + "." + extension);
  }
  return names;
}

// Makes one diskette available in six packed forms beside its raw image. The order matters: the
// ZIP and TAR.GZ files wrap the IMD and CQM files made before them, and DISK.TD0 is packed from
// PLAIN.TD0. The 7Z file wraps the raw image itself.
class ArchivedDrives : public ::testing::Test {
 protected:
  ArchivedDrives() {
    image.Add("INITIAL2", "0\r\n1\r\n0\r\nLPT1\r\nC\r\n");
    image.Add("GAME.EXE", "game");
    fs::copy_file(image.Path(), files / "DISK.IMG");
    Transcribe(files / "DISK.IMG", "imd", files / "DISK.IMD");
    Transcribe(files / "DISK.IMG", "tele", files / "PLAIN.TD0");
    PackTeleDisk(files / "PLAIN.TD0", files / "DISK.TD0");
    Transcribe(files / "DISK.IMG", "copyqm", files / "DISK.CQM");
    Pack(files.Path(), {"DISK.IMD"}, files / "DISK.ZIP");
    Pack(files.Path(), {"DISK.IMG"}, files / "DISK.7Z");
    Pack(files.Path(), {"DISK.CQM"}, files / "DISK.TAR.GZ");
  }

  DisketteImage image{"-f 1440"};
  TempFolder files;
  const std::vector<std::string> kinds = {"DISK.IMD", "DISK.TD0",    "DISK.CQM",
                                          "DISK.ZIP", "DISK.TAR.GZ", "DISK.7Z"};
};

// The raw image's own listing, read by mdir, is the yardstick for all the kinds. Creating a file
// fails alike for a name that exists and for a new one, while reading and asking for free space
// still work.
TEST_F(ArchivedDrives, EachKindListsAndReadsAsTheRawImageAndIsWriteProtected) {
  const std::vector<std::string> expected = MdirNames(files / "DISK.IMG");
  for (const std::string& kind : kinds) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(ImageFault(files / kind));
    HostDrives drives({{'A', files / kind}}, 'A');
    EXPECT_EQ(Names(drives.ListFiles()), expected);
    const std::unique_ptr<ByteSource> file = drives.OpenFile("INITIAL2");
    std::uint8_t first = 0;
    EXPECT_EQ(file->Read(std::span(&first, 1)), 1u);
    EXPECT_EQ(first, '0');
    EXPECT_EQ(FailureOf([&] { drives.CreateFile("INITIAL2"); }), kDiskWriteProtect);
    EXPECT_EQ(FailureOf([&] { drives.CreateFile("NEW.TXT"); }), kDiskWriteProtect);
    ASSERT_TRUE(drives.GetFreeSpace(0));
  }
}

// The same HostDrives object is used throughout, so each change of the file has to be noticed at
// the next call.
TEST_F(ArchivedDrives, AnotherFilePutInTheDrivesPlaceIsTheNewDiskette) {
  HostDrives drives({{'A', files / "DISK.ZIP"}}, 'A');
  EXPECT_EQ(Names(drives.ListFiles()), MdirNames(files / "DISK.IMG"));
  DisketteImage other("-f 720");
  other.Add("OTHER.TXT", "other");
  fs::copy_file(other.Path(), files / "OTHER.IMG");
  // The old archive is removed first so that the new one cannot keep its former contents.
  fs::remove(files / "DISK.ZIP");
  Pack(files.Path(), {"OTHER.IMG"}, files / "DISK.ZIP");
  EXPECT_EQ(Names(drives.ListFiles()), std::vector<std::string>{"OTHER.TXT"});
  // A raw image in its place is read, and still never written.
  fs::copy_file(other.Path(), files / "DISK.ZIP", fs::copy_options::overwrite_existing);
  // The file is still called DISK.ZIP but now holds a raw image, so its format must be told from
  // its contents. Write protection stays with the drive even though the new file is not packed.
  EXPECT_EQ(Names(drives.ListFiles()), std::vector<std::string>{"OTHER.TXT"});
  EXPECT_EQ(FailureOf([&] { drives.CreateFile("NEW.TXT"); }), kDiskWriteProtect);
  // A damaged file in its place is a damaged diskette.
  files.Write("DISK.ZIP", "PK\x03\x04 nothing more");
  EXPECT_EQ(FailureOf([&] { drives.ListFiles(); }), kDiskMediaError);
}

// The check at the start tells the two faults apart. A drive opened on such a file all the same
// reports both as a media error, at the first listing and not when it is constructed.
TEST_F(ArchivedDrives, AnArchiveOfNoDisketteOrADamagedOneIsRefusedAtStart) {
  files.Write("README.TXT", "text");
  Pack(files.Path(), {"README.TXT"}, files / "TEXT.ZIP");
  const std::string zip = files.Read("DISK.ZIP");
  // A ZIP file keeps its directory at the end, so losing the last 200 bytes makes it unreadable as
  // an archive, although it still begins like one.
  files.Write("CUT.ZIP", zip.substr(0, zip.size() - 200));
  const struct {
    std::string file;
    fat::Fault fault;
  } cases[] = {{"TEXT.ZIP", fat::Fault::kNotFat}, {"CUT.ZIP", fat::Fault::kDamaged}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::optional<fat::Error> fault = ImageFault(files / c.file);
    ASSERT_TRUE(fault);
    EXPECT_EQ(fault->fault(), c.fault);
    HostDrives drives({{'A', files / c.file}}, 'A');
    EXPECT_EQ(FailureOf([&] { drives.ListFiles(); }), kDiskMediaError);
  }
}

// The program shows an archive's first diskette: the members after it are never read, neither
// a damaged one nor the many a large archive holds, and the memory it takes is the first's.
TEST_F(ArchivedDrives, OnlyTheFirstDisketteIsReadWhateverFollowsIt) {
  const std::string in = "cd " + Quote(files.Path().string()) + " && ";
  std::string damaged = files.Read("PLAIN.TD0");
  damaged[25] = '\xff';  // a sector size code libdsk cannot take
  files.Write("DAMAGED.TD0", damaged);
  RunTool(in + "zip -q first.zip DISK.IMG DAMAGED.TD0");
  RunTool(in + "mkdir many && cp DISK.IMG many/big && truncate -s 60M many/big && cd many && " +
          "for i in $(seq -w 1 20); do ln big DISK$i.IMG; done && rm big && " +
          "zip -q -1 ../many.zip DISK*.IMG && cd .. && rm -r many");
  const std::vector<std::string> expected = MdirNames(files / "DISK.IMG");
  for (const std::string name : {"first.zip", "many.zip"}) {
    SCOPED_TRACE(name);
    // In a process of its own, so that its peak memory is its own.
    const pid_t child = ::fork();
    if (child == 0) {
      HostDrives drives({{'A', files / name}}, 'A');
      ::_exit(Names(drives.ListFiles()) == expected ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    ASSERT_EQ(::wait4(child, &status, 0, &usage), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_LT(usage.ru_maxrss, 200 * 1024) << "kilobytes";
  }
}

}  // namespace
}  // namespace kestovar
