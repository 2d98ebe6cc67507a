/*
 * Builds FAT images with external tools, opens them through fat::Volume and compares listings,
 * labels, free space and file contents with values known in advance or taken from the image
 * helper. Each test fills its image first, patches or truncates it if it needs to, and opens the
 * volume last, so the volume sees the finished bytes. The patching tests write raw bytes at
 * offsets counted from kFatAt and kRootAt, which hold for the 1.44 MB layout only. Faults are
 * expected as fat::Error, and the refusal tests check which fat::Fault it carries.
 */
#include "fat/volume.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fat/block_source.h"
#include "fat/fat_error.h"
#include "support/diskette_image.h"

namespace kestovar::testing {
namespace {

using fat::Volume;

// Zero padding keeps each name at eight characters up to 999: 7 gives F007.DAT. With its
// terminator that takes 9 of the 16 bytes.
std::string Numbered(int number) {
  char name[16];
  std::snprintf(name, sizeof name, "F%03d.DAT", number);
  return name;
}

// The names come back in the order the files were added, which on a fresh image is also the order
// of their root entries. A directory sector holds 16 entries of 32 bytes, so 37 files reach into a
// third sector and 150 into a tenth.
std::vector<std::string> AddNumbered(const DisketteImage& image, int count) {
  std::vector<std::string> names;
  for (int i = 1; i <= count; ++i) {
    names.push_back(Numbered(i));
    image.Add(names.back(), "file " + std::to_string(i));
  }
  return names;
}

// Nothing is sorted here, so a comparison with this list checks the order of the directory as well
// as its names.
std::vector<std::string> Listed(Volume& volume) {
  std::vector<std::string> names;
  for (const fat::DirectoryEntry& entry : volume.ListedFiles()) names.push_back(entry.ShortName());
  return names;
}

// Offsets in a 1.44 MB image as mformat lays it out: one reserved sector, two FATs of nine
// sectors, the root directory from sector 19, the data (cluster 2) from sector 33.
constexpr std::size_t kFatAt = 512;
constexpr std::size_t kRootAt = 19 * 512;

// A case's make function both fills the image and returns the names that Volume should list, so it
// has to run before the volume is opened.
TEST(FatVolume, ListsTheOrdinaryFilesInDiskOrder) {
  const struct {
    const char* what;
    std::function<std::vector<std::string>(const DisketteImage&)> make;  // gives the listing
  } cases[] = {
      {"empty", [](const DisketteImage&) { return std::vector<std::string>{}; }},
      {"only subdirectories",
       [](const DisketteImage& d) {
         // INSIDE.TXT exists but lies below the root; a listing that went down into subdirectories
         // would show it.
         d.Mtool("mmd", "::SUB ::OTHER.DIR");
         d.Add("SUB/INSIDE.TXT", "x");
         return std::vector<std::string>{};
       }},
      {"only hidden or system files",
       [](const DisketteImage& d) {
         d.Add("HIDDEN.TXT", "h");
         d.Add("SYSTEM.SYS", "s");
         d.Mtool("mattrib", "+h ::HIDDEN.TXT");
         d.Mtool("mattrib", "+s ::SYSTEM.SYS");
         return std::vector<std::string>{};
       }},
      {"a label, a read-only file and a subdirectory among files",
       [](const DisketteImage& d) {
         // The label is itself an entry of the root directory, told apart from a file by its
         // attribute only. The read-only attribute, by contrast, must not keep ALPHA out of the
         // list.
         d.Mtool("mlabel", "::PROGRAMS");
         d.Add("ZETA.TXT", "z");
         d.Mtool("mmd", "::DIR");
         d.Add("ALPHA", "a");
         d.Mtool("mattrib", "+r ::ALPHA");
         return std::vector<std::string>{"ZETA.TXT", "ALPHA"};
       }},
      {"files deleted between live ones",
       [](const DisketteImage& d) {
         // The names are added out of alphabetical order, so a sorted listing would fail. Deleting
         // the second and the fourth leaves marked slots between live ones, and these must be
         // skipped without ending the scan.
         for (const char* name : {"D.TXT", "C.TXT", "B.TXT", "A.TXT", "E.TXT"}) d.Add(name, name);
         d.Mtool("mdel", "::C.TXT ::A.TXT");
         return std::vector<std::string>{"D.TXT", "B.TXT", "E.TXT"};
       }},
      {"1 file", [](const DisketteImage& d) { return AddNumbered(d, 1); }},
      {"7 files", [](const DisketteImage& d) { return AddNumbered(d, 7); }},
      {"37 files", [](const DisketteImage& d) { return AddNumbered(d, 37); }},
      {"120 files", [](const DisketteImage& d) { return AddNumbered(d, 120); }},
      {"150 files", [](const DisketteImage& d) { return AddNumbered(d, 150); }},
      {"a long name with its 8.3 alias",
       [](const DisketteImage& d) {
         // A long name is kept in extra entries of 13 characters each in front of the 8.3 entry.
         // These 22 characters need two of them, and neither may appear as a file of its own.
         d.Add("Annual report 1987.txt", "long");
         d.Add("short.txt", "short");
         return std::vector<std::string>{"ANNUAL~1.TXT", "SHORT.TXT"};
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    const std::vector<std::string> expected = c.make(image);
    Volume volume(fat::OpenPathSource(image.Path()));
    EXPECT_EQ(Listed(volume), expected);
  }
}

TEST(FatVolume, ReadsEveryFormatAsMtoolsDoes) {
  const struct {
    const char* what;
    std::string mformat;  // empty: made by mkfs.fat as FAT16
    int fatBits;
  } cases[] = {
      {"160 KB", "-f 160", 12},   {"360 KB", "-f 360", 12},   {"720 KB", "-f 720", 12},
      {"1.44 MB", "-f 1440", 12}, {"2.88 MB", "-f 2880", 12}, {"16 MB FAT16", "", 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image(c.mformat);
    if (c.mformat.empty()) {
      // With -C the tool creates the image file itself, and 16384 counts blocks of 1 KB, which
      // makes 16 MB. The label is given here, while the mformat images get theirs from mlabel.
      RunTool("mkfs.fat -F 16 -n ARCHIVE87 -C " + image.Image() + " 16384");
    } else {
      image.Mtool("mlabel", "::ARCHIVE87");
    }
    // Big enough for several clusters, and broken into pieces by a file deleted before it.
    std::string big;
    // Every line carries its own number, so clusters read in a wrong order change the text.
    for (int i = 0; big.size() < 20000; ++i) big += "line " + std::to_string(i) + "\r\n";
    image.Add("FIRST.TXT", std::string(3000, 'a'));
    image.Add("SECOND.TXT", std::string(700, 'b'));
    image.Mtool("mdel", "::FIRST.TXT");
    image.Add("BIG.TXT", big);
    image.Add("EMPTY", "");
    // Stops here if the image is unsound, since the comparisons below mean something only on a
    // consistent volume.
    ASSERT_TRUE(image.Clean());

    Volume volume(fat::OpenPathSource(image.Path()));
    EXPECT_EQ(volume.geometry().fatBits, c.fatBits);
    EXPECT_EQ(Listed(volume), (std::vector<std::string>{"BIG.TXT", "SECOND.TXT", "EMPTY"}));
    EXPECT_EQ(volume.Label(), "ARCHIVE87");
    // The cluster count is widened first, so that the product is formed in 64 bits.
    EXPECT_EQ(std::uint64_t{volume.FreeClusters()} * volume.geometry().ClusterBytes(),
              image.BytesFree());

    for (const std::string name : {"BIG.TXT", "SECOND.TXT", "EMPTY"}) {
      const std::optional<fat::DirectoryEntry> entry = volume.FindFile(name);
      ASSERT_TRUE(entry) << name;
      fat::FileReader reader(volume, *entry);
      // One byte more than the file's size: the buffer still has room when the file ends, so a
      // reader that ran past the end would make the content too long. For EMPTY this gives a
      // buffer of one byte and a first read of 0.
      std::string content(reader.Size() + 1, '\0');
      std::span<std::uint8_t> into(reinterpret_cast<std::uint8_t*>(content.data()), content.size());
      // Pieces of odd sizes, so that reads cross the ends of clusters.
      std::size_t total = 0;
      // A read of 0 ends the loop. With clusters of 512 bytes the second piece covers bytes 333 to
      // 665 and so crosses from the first cluster into the next; the minimum keeps the last piece
      // inside the buffer.
      for (std::size_t n; (n = reader.Read(into.subspan(
                               total, std::min<std::size_t>(333, into.size() - total)))) > 0;) {
        total += n;
      }
      // Cuts off the unread padding, so that a file read short differs in length from what mtools
      // types.
      content.resize(total);
      EXPECT_EQ(content, image.Type(name)) << name;
    }
  }
}

TEST(FatVolume, NamesAsTheDirectoryHoldsThem) {
  DisketteImage image;
  image.Add("HIDDEN.SYS", "h");
  image.Mtool("mattrib", "+h ::HIDDEN.SYS");
  // A name whose first character is E5 is stored with 05 in its place.
  image.Add("XNDE.TXT", "e5");
  // HIDDEN.SYS has the first root slot, so the entry 32 bytes further on is XNDE.TXT, and only the
  // first byte of its name is replaced.
  image.Patch(kRootAt + 32, "\x05");
  image.Add("NOEXT", "n");
  Volume volume(fat::OpenPathSource(image.Path()));
  const std::vector<fat::DirectoryEntry> files = volume.ListedFiles();
  // The lines below index both entries, so a wrong count has to end the test here.
  ASSERT_EQ(files.size(), 2u);
  // The stored 05 must come back as E5, and the name keeps its padding to eight characters. The
  // hex escape ends before the N, which is no hex digit.
  EXPECT_EQ(std::string(files[0].name.begin(), files[0].name.end()), "\xE5NDE    ");
  EXPECT_EQ(std::string(files[1].name.begin(), files[1].name.end()), "NOEXT   ");
  EXPECT_EQ(std::string(files[1].extension.begin(), files[1].extension.end()), "   ");
  // A hidden file is not listed, but a program can still open it.
  EXPECT_TRUE(volume.FindFile("HIDDEN.SYS"));
  EXPECT_FALSE(volume.FindFile("MISSING.TXT"));
  EXPECT_EQ(volume.Label(), "");
}

// Gives the two bytes that set one FAT12 entry, to be patched in at kFatAt + cluster * 3 / 2. Two
// entries share three bytes, so the pair also holds four bits of a neighbour, and these are kept.
// An even cluster has the low 12 bits of the pair, an odd one the high 12. For cluster 3 and value
// 3 the pair starts at byte 4 of the table and becomes its old low four bits plus 0x30. The value
// must fit in 12 bits.
std::string Fat12Pair(const std::string& image, std::size_t cluster, unsigned value) {
  const std::size_t at = kFatAt + cluster * 3 / 2;
  unsigned pair =
      static_cast<unsigned char>(image[at]) | (static_cast<unsigned char>(image[at + 1]) << 8);
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | (value << 4);
  return std::string{static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)};
}

// Two kinds of refusal are told apart: kNotFat when the boot sector is short or describes no FAT12
// or FAT16 volume, kDamaged when it does but the tables it promises are cut off. A length of 1024
// leaves one sector of the first FAT, and 20 * 512 leaves one sector of the root directory.
TEST(FatVolume, AVolumeWithoutItsTablesIsRefusedAtOpen) {
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> damage;
    fat::Fault fault;
  } cases[] = {
      {"truncated inside the FAT", [](const DisketteImage& d) { d.Truncate(1024); },
       fat::Fault::kDamaged},
      {"truncated inside the root directory", [](const DisketteImage& d) { d.Truncate(20 * 512); },
       fat::Fault::kDamaged},
      {"shorter than a boot sector", [](const DisketteImage& d) { d.Truncate(100); },
       fat::Fault::kNotFat},
      {"a zeroed boot sector", [](const DisketteImage& d) { d.Patch(0, std::string(512, '\0')); },
       fat::Fault::kNotFat},
      {"sectors per cluster 0", [](const DisketteImage& d) { d.Patch(13, std::string(1, '\0')); },
       fat::Fault::kNotFat},
      {"a FAT32 boot sector", [](const DisketteImage& d) { d.Patch(22, std::string(2, '\0')); },
       fat::Fault::kNotFat},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    image.Add("FILE.TXT", "file");
    // The file goes in while the image is still whole; the damage comes after it.
    c.damage(image);
    try {
      Volume volume(fat::OpenPathSource(image.Path()));
      ADD_FAILURE() << "opened";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), c.fault) << error.what();
    }
  }
}

TEST(FatVolume, ADamagedChainIsFoundWhereItsFileIsReadOrWritten) {
  const struct {
    const char* what;
    // With clusters of 512 bytes, the loop turns 2-3-4-5 into 2-3-4-3, and the free cluster is
    // number 0x800, which lies inside the volume. The first cluster 0x0FF0 is 4080, beyond the
    // last one, 2848. The size 0x4000 asks for 16384 bytes from a chain of 2048. The cross-link
    // makes OTHER.TXT start at cluster 3, in the middle of LOOP.TXT.
    std::function<void(const DisketteImage&)> damage;
    bool readFails;  // reading LOOP.TXT; a cross-link reads as the directory says
  } cases[] = {
      // LOOP.TXT takes clusters 2 to 5.
      {"a FAT with a loop",
       [](const DisketteImage& d) { d.Patch(kFatAt + 6, Fat12Pair(d.Bytes(), 4, 3)); }, true},
      {"a chain into a free cluster",
       [](const DisketteImage& d) { d.Patch(kFatAt + 3, Fat12Pair(d.Bytes(), 2, 0x800)); }, true},
      {"an entry pointing past the end",
       [](const DisketteImage& d) { d.Patch(kRootAt + 26, "\xF0\x0F"); }, true},
      {"a size larger than the chain",
       [](const DisketteImage& d) { d.Patch(kRootAt + 28, std::string("\x00\x40\x00\x00", 4)); },
       true},
      {"a 4 GB size", [](const DisketteImage& d) { d.Patch(kRootAt + 28, "\xFF\xFF\xFF\xFF"); },
       true},
      {"two files sharing clusters",
       [](const DisketteImage& d) { d.Patch(kRootAt + 32 + 26, std::string("\x03\x00", 2)); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    image.Add("LOOP.TXT", std::string(2000, 'L'));
    image.Add("OTHER.TXT", "other");
    // Clean before the patch and not clean after it: the damage is the patch's doing, and fsck.fat
    // sees it too.
    ASSERT_TRUE(image.Clean());
    c.damage(image);
    EXPECT_FALSE(image.Clean()) << "fsck.fat finds no damage";
    const std::string before = image.Bytes();

    Volume volume(fat::OpenPathSource(image.Path()));
    // Opening and listing must still work, because the root directory can be read whatever the
    // chains look like.
    EXPECT_EQ(Listed(volume), (std::vector<std::string>{"LOOP.TXT", "OTHER.TXT"}));
    try {
      // The reader is made inside the try block, so the fault may come from opening the file as
      // well as from reading it.
      fat::FileReader reader(volume, *volume.FindFile("LOOP.TXT"));
      std::vector<std::uint8_t> content(5000);
      while (reader.Read(content) > 0) {
      }
      EXPECT_FALSE(c.readFails) << "read";
    } catch (const fat::Error& error) {
      EXPECT_TRUE(c.readFails) << error.what();
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged) << error.what();
    }
    try {
      // The file written is a new one, not a damaged one. Damage to any of these chains must stop
      // the write, even the cross-link that reads without complaint, since a free cluster can't be
      // chosen reliably from a FAT that contradicts the directory.
      Volume writable(fat::OpenPathSource(image.Path(), fat::Access::kReadWrite));
      const std::uint8_t byte = 'x';
      writable.WriteFile("NEW.TXT", std::span(&byte, 1), {});
      ADD_FAILURE() << "written";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged) << error.what();
    }
    // Compared after the refused write, so even a single changed byte in the FAT or directory
    // shows.
    EXPECT_EQ(image.Bytes(), before);
  }
}

TEST(FatVolume, AFileOpenedByNameWhoseChainLoopsIsDamaged) {
  // A file opened by name (the parameter file, a help screen) must not read the loop's
  // clusters again as if they were the rest of the file.
  const struct {
    const char* what;
    std::uint32_t from;
    std::uint32_t to;
  } loops[] = {
      {"back to the cluster before", 4, 3},
      {"back to the first", 4, 2},
      {"onto itself", 3, 3},
  };
  for (const auto& loop : loops) {
    SCOPED_TRACE(loop.what);
    DisketteImage image;
    image.Add("LOOP.TXT", std::string(2000, 'L'));  // clusters 2 to 5
    // The offset and the pair must be worked out for the same cluster, or the entry of a neighbour
    // is overwritten.
    image.Patch(kFatAt + loop.from * 3 / 2, Fat12Pair(image.Bytes(), loop.from, loop.to));
    Volume volume(fat::OpenPathSource(image.Path()));
    fat::FileReader reader(volume, *volume.FindFile("LOOP.TXT"));
    // One read asks for more than the file's 2000 bytes, so it has to walk the whole chain. With 4
    // linked to 3, the fourth cluster's worth would be cluster 3 over again, and the read must
    // fail instead of returning it.
    std::vector<std::uint8_t> content(5000);
    try {
      reader.Read(content);
      ADD_FAILURE() << "read along the loop";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged) << error.what();
    }
  }
}

TEST(FatVolume, OpensFromABuffer) {
  DisketteImage image("-f 720");
  image.Add("BUFFER.TXT", "in memory");
  const std::string bytes = image.Bytes();
  // Views the first size bytes of the image, so size must not exceed its length; bytes lives until
  // the test ends, which keeps the views valid.
  const auto prefix = [&](std::size_t size) {
    return Volume::OpenBuffer(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), size));
  };
  EXPECT_EQ(Listed(*prefix(bytes.size())), std::vector<std::string>{"BUFFER.TXT"});
  // A prefix without the tables (7 KB: the boot sector, two FATs, the root) is refused; a
  // longer one is listed, and its file read within its bounds.
  for (std::size_t size : {0, 511, 512, 4096, 7167}) {
    SCOPED_TRACE(size);
    EXPECT_THROW(prefix(size), fat::Error);
  }
  // The file's 9 bytes begin the first data sector, at 7168.
  for (std::size_t size : {7168, 7176, 7177, 100000}) {
    SCOPED_TRACE(size);
    const std::unique_ptr<Volume> volume = prefix(size);
    EXPECT_EQ(Listed(*volume), std::vector<std::string>{"BUFFER.TXT"});
    // Made outside the try block: a cut-off file must open normally and fail only when it is read.
    fat::FileReader reader(*volume, *volume->FindFile("BUFFER.TXT"));
    std::string content(100, '\0');
    try {
      content.resize(
          reader.Read({reinterpret_cast<std::uint8_t*>(content.data()), content.size()}));
      // Either way out is checked against the size: a full read needs at least 7177 bytes, and
      // with fewer the read must throw, not return the 8 bytes that are there.
      EXPECT_GE(size, 7177u);
      EXPECT_EQ(content, "in memory");
    } catch (const fat::Error& error) {
      EXPECT_LT(size, 7177u);
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged);
    }
  }
}

}  // namespace
}  // namespace kestovar::testing
