/*
 * Exercises drives backed by diskette images, mostly through HostDrives, which takes drive letters
 * mapped to paths, and in two tests through a drive object made directly. Each test builds an
 * image with DisketteImage and mtools, acts through the drive, then compares what comes back or
 * the image's raw bytes. Failures are checked by number through FailureOf. A write passes from
 * CreateFile through Write to Close, and the image changes only at Close. The device tests change
 * what lies behind a letter while the same HostDrives object stays alive.
 */
#include "host/drives/diskette_drive.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>

#include "host/drives/drive_kinds.h"
#include "host/drives/host_drives.h"
#include "host/drives/image_check.h"
#include "platform/failure.h"
#include "support/diskette_image.h"
#include "support/failures.h"
#include "support/ordinary_user.h"
#include "support/temp_folder.h"
#include "support/whole_source.h"

namespace kestovar {
namespace {

using testing::AsOrdinaryUser;
using testing::DisketteImage;
using testing::FailureOf;
using testing::TempFolder;
using testing::WholeSource;

// Joins the padded fields with a bar so that a comparison also sees the padding: README.TXT gives
// "README  |TXT", and a name without extension ends in three blanks.
std::vector<std::string> Fields(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> fields;
  for (const DirectoryEntry& entry : entries) fields.push_back(entry.name + "|" + entry.extension);
  return fields;
}

TEST(ImageDrives, AnImageIsADriveBesideTheFolders) {
  DisketteImage image;
  image.Mtool("mlabel", "::LABELS");
  image.Add("F01.HLP", "help on the diskette");
  image.Add("INITIAL2", "parameters");
  image.Add("readme.txt", "read me");
  image.Mtool("mmd", "::SUB");
  // F01.HLP is on both drives with different content, so the text read back tells which drive a
  // name was resolved on.
  TempFolder c;
  c.Write("F01.HLP", "help on drive C");
  HostDrives drives({{'A', image.Path()}, {'C', c.Path()}}, 'C');

  // SelectDrive counts drives from 0 and is expected to answer 5 although only two letters are
  // mapped.
  EXPECT_EQ(drives.SelectDrive(0), 5);
  EXPECT_EQ(drives.CurrentDrive(), 0);
  // The volume label and the subdirectory SUB are root directory entries too, but neither is
  // listed as a file.
  EXPECT_EQ(Fields(drives.ListFiles()),
            (std::vector<std::string>{"F01     |HLP", "INITIAL2|   ", "README  |TXT"}));
  EXPECT_EQ(WholeSource(drives.OpenFile("initial2")), "parameters");
  EXPECT_EQ(WholeSource(drives.OpenFile("C:F01.HLP")), "help on drive C");
  EXPECT_EQ(WholeSource(drives.OpenFile("A:F01.HLP")), "help on the diskette");
  EXPECT_EQ(FailureOf([&] { drives.OpenFile("F02.HLP"); }), kFileNotFound);
  // SUB is there, but as a directory, so opening it fails just as a missing name does.
  EXPECT_EQ(FailureOf([&] { drives.OpenFile("SUB"); }), kFileNotFound);
  EXPECT_EQ(FailureOf([&] { drives.OpenFile("BAD|NAME"); }), kBadFileName);

  // GetFreeSpace counts from 1 for drive A, unlike SelectDrive, which counts from 0.
  const std::optional<FreeSpace> space = drives.GetFreeSpace(1);
  ASSERT_TRUE(space);
  EXPECT_EQ(space->bytesPerSector, 512);
  EXPECT_EQ(space->sectorsPerCluster, 1);
  // A 1.44 MB diskette has 2880 sectors, and the boot sector, two FATs and root directory take 33
  // of them: 2880 - 33 = 2847 clusters of one sector.
  EXPECT_EQ(space->totalClusters, 2847);
  EXPECT_EQ(space->availableClusters, 2847 - 4);  // three files of one cluster and SUB
  EXPECT_EQ(DriveAt(image.Path())->VolumeLabel(), "LABELS");
}

TEST(ImageDrives, AFileIsReadAlongItsChainAsTheReaderAsks) {
  DisketteImage image;
  const std::string content(1500, 'r');  // clusters 2, 3 and 4
  image.Add("LONG.TXT", content);
  HostDrives drives({{'A', image.Path()}}, 'A');
  EXPECT_EQ(WholeSource(drives.OpenFile("LONG.TXT")), content);

  // The chain now ends at cluster 3, a cluster short: what it holds is still read.
  image.Patch(512 + 4, std::string("\xF0\xFF", 2));
  // The patched bytes are 4 and 5 of the FAT. Cluster 3's twelve-bit entry starts at 3 * 3 / 2 = 4
  // and takes the high half of byte 4 and all of byte 5, which makes it 0xFFF, the end mark. The
  // low half of byte 4 belongs to cluster 2 and stays 0, so cluster 2 still leads to 3. Opening
  // the file must succeed all the same.
  const std::unique_ptr<ByteSource> source = drives.OpenFile("LONG.TXT");
  std::vector<std::uint8_t> piece(512);
  EXPECT_EQ(source->Read(piece), 512u);
  EXPECT_EQ(source->Read(piece), 512u);
  // Two reads gave 1024 of the 1500 bytes. The directory entry promises 476 more but the chain is
  // over, so this is a media error and not a quiet end of file.
  EXPECT_EQ(FailureOf([&] { source->Read(piece); }), kDiskMediaError);
}

TEST(ImageDrives, AFileIsStoredOnTheImageWhenItIsClosed) {
  DisketteImage image;
  image.Add("INITIAL2", "old parameters");
  image.Add("LOCKED", "read only");
  image.Mtool("mattrib", "+r ::LOCKED");
  HostDrives drives({{'A', image.Path()}}, 'A');

  // The lower-case name must find and replace the existing INITIAL2.
  std::unique_ptr<ByteSink> sink = drives.CreateFile("initial2");
  const std::string content = "40\r\n1\r\n0\r\nLPT1\r\nC\r\n";
  sink->Write({reinterpret_cast<const std::uint8_t*>(content.data()), content.size()});
  EXPECT_EQ(image.Type("INITIAL2"), "old parameters") << "stored before the close";
  sink->Close();
  EXPECT_EQ(image.Type("INITIAL2"), content);
  EXPECT_TRUE(image.Clean());

  // Taken after the successful save, so the comparison at the end covers only the refused and the
  // dropped write.
  const std::string before = image.Bytes();
  // The read-only attribute is refused when the file is created, before any data is accepted.
  EXPECT_EQ(FailureOf([&] { drives.CreateFile("LOCKED"); }), kDiskWriteProtect);
  // A sink dropped without its close, as when the program ends mid-write, stores nothing.
  drives.CreateFile("NEW.TXT")->Write(std::vector<std::uint8_t>(10, 'x'));
  EXPECT_EQ(image.Bytes(), before);
}

TEST(ImageDrives, AnImageThatCannotBeWrittenIsWriteProtected) {
  DisketteImage image;
  image.Add("INITIAL2", "old parameters");
  std::filesystem::permissions(image.Path(), std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::group_read |
                                                 std::filesystem::perms::others_read);
  HostDrives drives({{'A', image.Path()}}, 'A');
  const std::string before = image.Bytes();
  // Wraps all three steps of a save, so the check holds whichever of them reports the failure.
  const auto save = [&] {
    return FailureOf([&] {
      std::unique_ptr<ByteSink> sink = drives.CreateFile("INITIAL2");
      sink->Write(std::vector<std::uint8_t>(10, 'n'));
      sink->Close();
    });
  };
  // The tab binds whoever runs the program, root as well as an ordinary user.
  EXPECT_EQ(save(), kDiskWriteProtect);
  EXPECT_EQ(AsOrdinaryUser(image.Folder(), save), kDiskWriteProtect);
  // Compared with == inside EXPECT_TRUE so that a failure prints the short message and not two
  // whole images.
  EXPECT_TRUE(image.Bytes() == before) << "the image was written";
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"INITIAL2|   "});
}

// A drive device stood in for by an image file: the diskette can be taken out and put in.
struct FakeDevice {
  std::filesystem::path diskette;
  // The drive starts empty, so a test must set this before an open can succeed.
  bool inserted = false;
  // Counts attempts, including those that fail for want of a diskette.
  int opens = 0;

  // Counts before it may throw. ENOMEDIUM is the error the drive turns into kDiskNotReady.
  std::unique_ptr<fat::BlockSource> Open(fat::Access access) {
    ++opens;
    if (!inserted) throw fat::Error(fat::Fault::kUnreadable, "No medium found", ENOMEDIUM);
    return fat::OpenPathSource(diskette, access);
  }
};

TEST(ImageDrives, ADeviceIsOpenedAfreshForEachListing) {
  // The second diskette has another format, so a layout remembered from the first would not fit
  // it.
  DisketteImage first, second("-f 720");
  first.Add("FIRST.TXT", "1");
  second.Add("SECOND.TXT", "2");
  FakeDevice device{first.Path()};
  // The opener ignores the path it is given and holds the device by reference, so later changes to
  // the device reach the drive.
  HostDrives drives(
      {{'A', first.Path()}}, 'A',
      [&](const std::filesystem::path&, fat::Access access) { return device.Open(access); });

  EXPECT_EQ(FailureOf([&] { drives.ListFiles(); }), kDiskNotReady);
  EXPECT_EQ(FailureOf([&] { drives.OpenFile("FIRST.TXT"); }), kDiskNotReady);
  // Free space has no failure number to give: an empty drive yields an empty optional.
  EXPECT_FALSE(drives.GetFreeSpace(1));
  device.inserted = true;
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"FIRST   |TXT"});
  device.diskette = second.Path();
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"SECOND  |TXT"});
  // Two failed calls, one query of free space and two listings make five opens, which leaves none
  // for the construction of HostDrives.
  EXPECT_EQ(device.opens, 5);
}

TEST(ImageDrives, ADrivePathThatAppearsLaterIsTakenForWhatItIsThen) {
  // A USB floppy drive plugged in after the start: its device node appears only then.
  DisketteImage image;
  image.Add("LATER.TXT", "plugged in");
  TempFolder folder;
  const std::filesystem::path device = folder / "sdb";
  const std::filesystem::path directory = folder / "made-later";
  // Neither path exists yet, and construction must accept that. What each one is can only be
  // decided at a later use.
  HostDrives drives({{'A', device}, {'B', directory}}, 'A');

  EXPECT_EQ(FailureOf([&] { drives.ListFiles(); }), kDiskNotReady);
  std::filesystem::copy_file(image.Path(), device);
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"LATER   |TXT"});
  EXPECT_EQ(WholeSource(drives.OpenFile("LATER.TXT")), "plugged in");
  // Unplugged again: not ready, and a diskette once more when it is back.
  std::filesystem::remove(device);
  EXPECT_EQ(FailureOf([&] { drives.ListFiles(); }), kDiskNotReady);
  std::filesystem::copy_file(image.Path(), device);
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"LATER   |TXT"});

  // A folder that appears later stays a folder drive.
  std::filesystem::create_directory(directory);
  folder.Write("made-later/FOLDER.TXT", "a folder");
  drives.SelectDrive(1);
  EXPECT_EQ(Fields(drives.ListFiles()), std::vector<std::string>{"FOLDER  |TXT"});
}

TEST(ImageDrives, SystemErrorsMapToDriveFailures) {
  // The errno value matters only for kUnreadable and kUnwritable; the other faults carry 0. The
  // same error can map differently by direction: EACCES is a media error on reading but write
  // protection on writing, while ENOMEDIUM is not ready either way.
  const struct {
    fat::Fault fault;
    int error;
    int failure;
  } cases[] = {
      {fat::Fault::kUnreadable, ENOMEDIUM, kDiskNotReady},
      {fat::Fault::kUnreadable, ENXIO, kDiskNotReady},
      {fat::Fault::kUnreadable, ENOENT, kDiskNotReady},
      {fat::Fault::kUnreadable, EIO, kDiskMediaError},
      {fat::Fault::kUnreadable, EACCES, kDiskMediaError},
      {fat::Fault::kDamaged, 0, kDiskMediaError},
      {fat::Fault::kNotFat, 0, kDiskMediaError},
      {fat::Fault::kUnwritable, EROFS, kDiskWriteProtect},
      {fat::Fault::kUnwritable, EACCES, kDiskWriteProtect},
      {fat::Fault::kUnwritable, ENOSPC, kDiskFull},
      {fat::Fault::kUnwritable, ENOMEDIUM, kDiskNotReady},
      {fat::Fault::kUnwritable, EIO, kDiskMediaError},
      {fat::Fault::kFull, 0, kDiskFull},
      {fat::Fault::kDirectoryFull, 0, kTooManyFiles},
      {fat::Fault::kReadOnly, 0, kDiskWriteProtect},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(DriveFailureOf(fat::Error(c.fault, "", c.error)), c.failure)
        << static_cast<int>(c.fault) << " " << std::strerror(c.error);
  }
}

TEST(ImageDrives, SectorsHeldInMemoryAreAWriteProtectedDiskette) {
  DisketteImage image("-f 360");
  image.Mtool("mlabel", "::HELD");
  image.Add("INITIAL2", "parameters");
  const std::string bytes = image.Bytes();
  // The drive gets a constant copy of the image's bytes, so there is nothing a save could be
  // written to.
  DisketteDrive drive(
      MemorySectors(std::make_shared<const std::vector<std::uint8_t>>(bytes.begin(), bytes.end())),
      DisketteDrive::Medium::kFixed);

  EXPECT_FALSE(drive.StartFault());
  EXPECT_EQ(Fields(drive.ListFiles()), std::vector<std::string>{"INITIAL2|   "});
  EXPECT_EQ(WholeSource(drive.OpenFile("INITIAL2")), "parameters");
  EXPECT_EQ(drive.VolumeLabel(), "HELD");
  EXPECT_EQ(FailureOf([&] { drive.CreateFile("INITIAL2"); }), kDiskWriteProtect);
  ASSERT_TRUE(drive.GetFreeSpace());
  // A 360 KB diskette has 720 sectors, 12 of them for boot sector, FATs and root directory. The
  // 708 left make 354 clusters of two sectors.
  EXPECT_EQ(drive.GetFreeSpace()->totalClusters, 354);
}

TEST(ImageDrives, OnlyRegularFilesAreCheckedAtStart) {
  TempFolder folder;
  // A folder, a missing path and a character device all come back without a fault, though none of
  // them holds a diskette image.
  EXPECT_FALSE(ImageFault(folder.Path()));
  EXPECT_FALSE(ImageFault(folder / "missing.img"));
  EXPECT_FALSE(ImageFault("/dev/null"));
}

}  // namespace
}  // namespace kestovar
