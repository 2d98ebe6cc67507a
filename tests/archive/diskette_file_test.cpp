// Diskettes in the archive formats, read into memory and listed: each kind's listing against
// mdir's of the raw image it was made from, the kinds found from the bytes, archives of several
// images or none, damage, write protection and libdsk's silence.
#include "archive/diskette_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "archive/archive_file.h"
#include "fat/fat_error.h"
#include "fat/volume.h"
#include "support/archived_diskette.h"

namespace kestovar::archive {
namespace {

namespace fs = std::filesystem;
using ::kestovar::testing::ArchiveOrder;
using ::kestovar::testing::DisketteImage;
using ::kestovar::testing::MdirNames;
using ::kestovar::testing::Pack;
using ::kestovar::testing::PackTeleDisk;
using ::kestovar::testing::TempFolder;
using ::kestovar::testing::Transcribe;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

std::string Bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads the directory through the same volume code as a raw image and joins the padded name and
// extension. For a field of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the
// whole field is erased: "NOEXT" with a blank extension gets no dot.
std::vector<std::string> ListedNames(const HeldDiskette& diskette) {
  fat::Volume volume(std::make_unique<SectorImageSource>(diskette.image));
  std::vector<std::string> names;
  for (const fat::DirectoryEntry& entry : volume.ListedFiles()) {
    std::string name(entry.name.begin(), entry.name.end());
    std::string extension(entry.extension.begin(), entry.extension.end());
    name.erase(name.find_last_not_of(' ') + 1);
    extension.erase(extension.find_last_not_of(' ') + 1);
    names.push_back(extension.empty() ? name : name + "." + extension);
  }
  return names;
}

// Two diskettes made by mtools, and every kind of file made from them by the usual tools.
class ArchivedDiskettes : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, and the files are shared by all of its tests. The
  // order matters: the images are filled before they are copied, the copies are what the other
  // formats are made from, and the packed TeleDisk file needs the plain one. A test may add files
  // to the folder but must leave these as they are.
  static void SetUpTestSuite() {
    shared_ = new Shared;
    Shared& s = *shared_;
    // A volume label is a directory entry as well; the expected names leave it out, so a listing
    // that took it for a file would fail.
    s.first.Mtool("mlabel", "::WORKDISK");
    s.first.Add("README.TXT", "read me\r\n");
    // 5000 bytes fill 9 sectors of 512 and part of a tenth, so this file goes beyond a single
    // sector, while the next one has no data and no extension.
    s.first.Add("SETUP.EXE", std::string(5000, 'x'));
    s.first.Add("NOEXT", "");
    s.second.Add("OTHER.DOC", "other");
    const fs::path& f = s.files.Path();
    fs::copy_file(s.first.Path(), f / "DISK1.IMG");
    fs::copy_file(s.second.Path(), f / "DISK2.IMG");
    Transcribe(f / "DISK1.IMG", "imd", f / "DISK1.IMD");
    Transcribe(f / "DISK1.IMG", "tele", f / "DISK1.TD0");
    Transcribe(f / "DISK1.IMG", "copyqm", f / "DISK1.CQM");
    PackTeleDisk(f / "DISK1.TD0", f / "PACKED.TD0");
    Transcribe(f / "DISK2.IMG", "imd", f / "DISK2.IMD");
    s.files.Write("README.TXT", "not a diskette\n");
  }
  static void TearDownTestSuite() { delete shared_; }

  struct Shared {
    DisketteImage first{"-f 1440"};
    DisketteImage second{"-f 720"};
    TempFolder files;
  };
  static Shared* shared_;

  static const fs::path& Files() { return shared_->files.Path(); }
  // Packs once and returns the existing archive on later calls, without comparing the names. An
  // archive name must therefore go with the same members in every test: raw.zip, for example, is
  // asked for by two tests, both with DISK1.IMG.
  static fs::path Packed(const std::vector<std::string>& names, const std::string& archive) {
    fs::path out = Files() / archive;
    if (!fs::exists(out)) Pack(Files(), names, out);
    return out;
  }
};
ArchivedDiskettes::Shared* ArchivedDiskettes::shared_ = nullptr;

struct KindCase {
  std::string file;                 // made from DISK1.IMG
  std::vector<std::string> packed;  // packed into file when not empty
  ImageKind image;
  ContainerKind container;
};

// Every file comes from DISK1.IMG, directly or through another format, so one raw image and one
// list of names serve as the expectation for all cases.
TEST_F(ArchivedDiskettes, EachKindHoldsTheSectorsAndListsTheNamesMdirListsOfTheRawImage) {
  // A compressed tar counts as a tar, whatever compressed it; kCompressed is for a single image
  // that was compressed without an archive around it.
  const KindCase cases[] = {
      {"DISK1.IMD", {}, ImageKind::kImageDisk, ContainerKind::kNone},
      {"DISK1.TD0", {}, ImageKind::kTeleDisk, ContainerKind::kNone},
      {"PACKED.TD0", {}, ImageKind::kTeleDisk, ContainerKind::kNone},
      {"DISK1.CQM", {}, ImageKind::kCopyQm, ContainerKind::kNone},
      {"raw.zip", {"DISK1.IMG"}, ImageKind::kRaw, ContainerKind::kZip},
      {"imd.zip", {"DISK1.IMD"}, ImageKind::kImageDisk, ContainerKind::kZip},
      {"td0.7z", {"DISK1.TD0"}, ImageKind::kTeleDisk, ContainerKind::kSevenZip},
      {"raw.7z", {"DISK1.IMG"}, ImageKind::kRaw, ContainerKind::kSevenZip},
      {"cqm.tar", {"DISK1.CQM"}, ImageKind::kCopyQm, ContainerKind::kTar},
      {"raw.tar.gz", {"DISK1.IMG"}, ImageKind::kRaw, ContainerKind::kTar},
      {"imd.tar.xz", {"DISK1.IMD"}, ImageKind::kImageDisk, ContainerKind::kTar},
      {"DISK1.IMG.gz", {"DISK1.IMG"}, ImageKind::kRaw, ContainerKind::kCompressed},
      {"DISK1.IMD.gz", {"DISK1.IMD"}, ImageKind::kImageDisk, ContainerKind::kCompressed},
  };
  const std::vector<std::string> expected = MdirNames(Files() / "DISK1.IMG");
  // Pins what mdir must print, so that an empty list from both sides cannot pass as agreement.
  ASSERT_THAT(expected, ElementsAre("README.TXT", "SETUP.EXE", "NOEXT"));
  const std::string raw = Bytes(Files() / "DISK1.IMG");
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.file);
    const fs::path path = c.packed.empty() ? Files() / c.file : Packed(c.packed, c.file);
    const std::optional<DisketteFile> file = ReadDisketteFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->container, c.container);
    ASSERT_EQ(file->diskettes.size(), 1u);
    const HeldDiskette& diskette = file->diskettes[0];
    EXPECT_EQ(diskette.image->kind, c.image);
    // The member name is empty exactly when there is no container; an image that was only
    // compressed has one too.
    EXPECT_EQ(diskette.member.empty(), c.container == ContainerKind::kNone);
    EXPECT_TRUE(diskette.image->unreadableSectors.empty());
    EXPECT_EQ(std::string(diskette.image->bytes.begin(), diskette.image->bytes.end()), raw);
    EXPECT_EQ(ListedNames(diskette), expected);
  }
}

// DOS 1 wrote no layout into the boot sector: decoded, such a diskette holds what the raw
// image holds, byte for byte, and lists every name on it.
TEST(DecodedDiskettes, ADos1DisketteDecodesToItsRawImage) {
  // The two tools name the same disk layout differently, so each case pairs mformat's option with
  // dsktrans's name.
  const struct {
    std::string format;    // mformat's
    std::string geometry;  // dsktrans's
  } cases[] = {
      {"-f 160", "ibm160"}, {"-f 180", "pcw180"}, {"-f 320", "ibm320"}, {"-f 360", "ibm360"}};
  for (const auto& c : cases) {
    DisketteImage raw(c.format);
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) {
      names.push_back("FILE" + std::to_string(i) + ".TXT");
      raw.Add(names.back(), "file " + std::to_string(i));
    }
    // 51 bytes from offset 11 cover 11 to 61, up to where the boot code of a FAT12 boot sector
    // starts. The files are added first, while mtools can still read the layout.
    raw.Patch(11, std::string(51, '\0'));  // the layout, as DOS 1 left it
    const std::string bytes = raw.Bytes();
    for (const std::string type : {"imd", "tele", "copyqm"}) {
      SCOPED_TRACE(c.format + " as " + type);
      const fs::path file = raw.Folder() / ("DOS1." + type);
      // The geometry has to be given by name here, since the blanked boot sector no longer states
      // it.
      Transcribe(raw.Path(), type, file, c.geometry);
      const std::optional<DisketteFile> decoded = ReadDisketteFile(file);
      ASSERT_TRUE(decoded);
      const SectorImage& image = *decoded->diskettes[0].image;
      EXPECT_EQ(std::string(image.bytes.begin(), image.bytes.end()), bytes);
      EXPECT_EQ(ListedNames(decoded->diskettes[0]), names);
    }
  }
}

// Gives a TeleDisk file the name of a raw image and a zip archive the name of an ImageDisk file; a
// reader that went by the extension would get both wrong.
TEST_F(ArchivedDiskettes, TheKindIsFoundFromTheBytesNotTheName) {
  fs::copy_file(Files() / "DISK1.TD0", Files() / "teledisk.img", fs::copy_options::skip_existing);
  fs::copy_file(Packed({"DISK1.IMD"}, "imd.zip"), Files() / "zipped.imd",
                fs::copy_options::skip_existing);
  const std::optional<DisketteFile> teledisk = ReadDisketteFile(Files() / "teledisk.img");
  ASSERT_TRUE(teledisk);
  EXPECT_EQ(teledisk->diskettes[0].image->kind, ImageKind::kTeleDisk);
  const std::optional<DisketteFile> zipped = ReadDisketteFile(Files() / "zipped.imd");
  ASSERT_TRUE(zipped);
  EXPECT_EQ(zipped->container, ContainerKind::kZip);
  EXPECT_EQ(zipped->diskettes[0].image->kind, ImageKind::kImageDisk);
}

// Three bytes where a DOS 1 diskette's FAT begins make any file read as one; a file found in
// an archive format is read as that.
TEST_F(ArchivedDiskettes, AnArchiveIsNoDos1DisketteForTheBytesWhereItsFatWouldBegin) {
  const fs::path image = Files() / "BOOT.IMG";
  fs::copy_file(Files() / "DISK1.IMG", image, fs::copy_options::overwrite_existing);
  // Stored at offset 38 of the zip, after its 30-byte header and the name: this is the zip's
  // offset 512, in the boot sector's code.
  std::string bytes = Bytes(image);
  // The offset is 474 in the image, still inside its first sector and ahead of the signature at
  // 510. Only boot code changes, so the names can be compared with those of the untouched
  // DISK1.IMG.
  bytes.replace(512 - 38, 3, "\xff\xff\xff");
  shared_->files.Write("BOOT.IMG", bytes);
  ::kestovar::testing::RunTool("cd " + ::kestovar::testing::Quote(Files().string()) +
                               " && rm -f boot.zip && zip -q -0 -X boot.zip BOOT.IMG");
  // Makes sure that the bytes landed where they matter. They do only while zip stores the image
  // uncompressed (-0) and writes no extra fields (-X); otherwise the test would pass without
  // trying anything.
  ASSERT_EQ(Bytes(Files() / "boot.zip").substr(512, 3), "\xff\xff\xff");
  const std::optional<DisketteFile> file = ReadDisketteFile(Files() / "boot.zip");
  ASSERT_TRUE(file);
  EXPECT_EQ(file->container, ContainerKind::kZip);
  ASSERT_EQ(file->diskettes.size(), 1u);
  EXPECT_EQ(ListedNames(file->diskettes[0]), MdirNames(Files() / "DISK1.IMG"));
}

// An empty optional, not an exception, tells the caller that the file is in none of the archive
// formats, even when the file has no bytes.
TEST_F(ArchivedDiskettes, ARawImageOrAFileOfNoKindIsLeftToTheRawReader) {
  EXPECT_FALSE(ReadDisketteFile(Files() / "DISK1.IMG"));
  EXPECT_FALSE(ReadDisketteFile(Files() / "README.TXT"));
  shared_->files.Write("empty", "");
  EXPECT_FALSE(ReadDisketteFile(Files() / "empty"));
  // Zeroed sectors, as a wiped boot sector leaves them, read as an empty tar archive.
  shared_->files.Write("zeroed", std::string(64 * 512, '\0'));
  EXPECT_FALSE(ReadDisketteFile(Files() / "zeroed"));
}

// Packs two images in different formats with a text file between them: the text file has to be
// passed over without disturbing the order or the names of the others.
TEST_F(ArchivedDiskettes, AnArchiveOfSeveralImagesHoldsEachInItsOrderByItsName) {
  for (const std::string archive : {"several.zip", "several.tar", "several.7z"}) {
    SCOPED_TRACE(archive);
    const fs::path packed = Packed({"DISK2.IMD", "README.TXT", "DISK1.IMG"}, archive);
    // The expected order is read from the archive itself, since a packer need not keep the order
    // in which it was given the files.
    std::vector<std::string> images = ArchiveOrder(packed);
    std::erase(images, "README.TXT");
    const std::optional<DisketteFile> file = ReadDisketteFile(packed);
    ASSERT_TRUE(file);
    std::vector<std::string> members;
    for (const HeldDiskette& diskette : file->diskettes) {
      members.push_back(diskette.member);
      EXPECT_EQ(ListedNames(diskette),
                MdirNames(Files() / (diskette.member == "DISK2.IMD" ? "DISK2.IMG" : "DISK1.IMG")));
    }
    EXPECT_EQ(members, images);
    // Names the two members outright, so that the comparison above cannot pass with both lists
    // empty or short.
    EXPECT_THAT(members, ::testing::UnorderedElementsAre("DISK2.IMD", "DISK1.IMG"));
  }
}

TEST_F(ArchivedDiskettes, AnArchiveOfNoImageOrADamagedOneIsRefused) {
  try {
    ReadDisketteFile(Packed({"README.TXT"}, "text.zip"));
    // Reached only if the call returns; the failure is recorded here because the catch block would
    // simply not run.
    ADD_FAILURE() << "an archive of no image was read";
  } catch (const fat::Error& error) {
    EXPECT_EQ(error.fault(), fat::Fault::kNotFat);
    EXPECT_STREQ(error.what(), "the zip archive holds no diskette image");
  }
  const std::string zip = Bytes(Packed({"DISK1.IMG"}, "raw.zip"));
  // A zip archive keeps its central directory at the end, so half of the file has lost it. The
  // gzip file is cut to 600 bytes, in the middle of its compressed data.
  shared_->files.Write("cut.zip", zip.substr(0, zip.size() / 2));
  shared_->files.Write("cut.gz", Bytes(Packed({"DISK1.IMG"}, "DISK1.IMG.gz")).substr(0, 600));
  for (const std::string name : {"cut.zip", "cut.gz"}) {
    SCOPED_TRACE(name);
    try {
      const std::optional<DisketteFile> file = ReadDisketteFile(Files() / name);
      ADD_FAILURE() << "a damaged archive was read";
    } catch (const fat::Error& error) {
      // Either fault will do: a cut archive may be noticed as damaged or just yield no image.
      EXPECT_THAT(error.fault(), ::testing::AnyOf(fat::Fault::kDamaged, fat::Fault::kNotFat));
    }
  }
}

// Even a write of one byte at offset 0 has to throw, and with the read-only fault rather than one
// that speaks of damage.
TEST_F(ArchivedDiskettes, ADecodedDisketteIsWriteProtected) {
  const std::optional<DisketteFile> file = ReadDisketteFile(Files() / "DISK1.IMD");
  ASSERT_TRUE(file);
  SectorImageSource source(file->diskettes[0].image);
  const std::uint8_t byte = 0;
  try {
    source.WriteAt(0, std::span(&byte, 1));
    ADD_FAILURE() << "the diskette was written";
  } catch (const fat::Error& error) {
    EXPECT_EQ(error.fault(), fat::Fault::kReadOnly);
  }
}

// Sector 2 covers bytes 1024 to 1535. The first read takes 512 to 1023 and ends right before it,
// so it must succeed; the buffer starts as zeros, so 0xE5 in it shows that bytes were copied.
TEST(SectorImageSource, AReadTouchingAnUnreadableSectorIsDamage) {
  auto image = std::make_shared<SectorImage>();
  image->bytes.assign(4 * 512, 0xE5);
  image->unreadableSectors = {2};
  SectorImageSource source(image);
  std::vector<std::uint8_t> into(512);
  source.ReadAt(512, into);
  EXPECT_EQ(into[0], 0xE5);
  // These touch the sector's first byte, its last byte (1535), and, with 100 bytes from 1000, run
  // into it from the good sector before: 1000 to 1099 crosses 1024.
  for (const std::uint64_t offset : {1024u, 1536u - 1, 1000u}) {
    SCOPED_TRACE(offset);
    std::vector<std::uint8_t> some(offset == 1000u ? 100 : 1);
    EXPECT_THROW(source.ReadAt(offset, some), fat::Error);
  }
}

// Damage libdsk complains of on stderr, crashes on or disowns: the file is damaged, named by
// its kind, and the terminal shows nothing of it.
TEST_F(ArchivedDiskettes, DamageLibdskCannotReadNeverReachesTheTerminal) {
  std::string badStatus = Bytes(Files() / "DISK1.IMD");
  // In an ImageDisk file, 0x1a ends the comment. A track header of 5 bytes and a map of 18 sector
  // numbers follow, so the first sector's record begins 1 + 5 + 18 = 24 bytes further on.
  badStatus[badStatus.find('\x1a') + 24] = 0x42;  // the first sector's record
  shared_->files.Write("status.imd", badStatus);
  std::string badSize = Bytes(Files() / "DISK1.TD0");
  badSize[25] = '\xff';  // the first sector's size code, on which libdsk crashes
  shared_->files.Write("size.td0", badSize);
  shared_->files.Write("cut.imd", Bytes(Files() / "DISK1.IMD").substr(0, 700));
  struct Case {
    std::string name;
    std::string outcome;  // "read", "no kind" or the damage's message
  };
  // The packed TeleDisk file is intact and must still be read, so silence is also checked for a
  // decoding that succeeds.
  const Case cases[] = {{"status.imd", "the ImageDisk file is damaged"},
                        {"size.td0", "the TeleDisk file is damaged"},
                        {"cut.imd", "the ImageDisk file is damaged"},
                        {"PACKED.TD0", "read"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Collects how the read ended on either path, so that both captures are always taken back
    // below before the next case starts its own; googletest allows only one capture of each stream
    // at a time. The captures work on the descriptors themselves, so output of a child process is
    // caught as well.
    std::string outcome;
    try {
      outcome = ReadDisketteFile(Files() / c.name) ? "read" : "no kind";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged);
      outcome = error.what();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(outcome, c.outcome);
  }
}

}  // namespace
}  // namespace kestovar::archive
