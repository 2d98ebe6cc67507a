/*
 * Saves files through fat::Volume::WriteFile and lets outside tools judge the image: fsck.fat for
 * consistency, mtools for contents and free space. Most tests go through Write, which opens the
 * image file anew for each save; the interruption test of a half-made save uses FailingMemory, a
 * block source over a string that stops taking writes after a set count. Refused saves are
 * compared byte for byte with a copy of the image taken beforehand. The tests that count clusters
 * depend on the cluster size of the format they choose, 512 bytes for 160 KB and 1024 for 720 KB.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fat/block_source.h"
#include "fat/fat_error.h"
#include "fat/volume.h"
#include "support/diskette_image.h"
#include "support/interrupted_calls.h"

namespace kestovar::testing {
namespace {

using fat::Volume;

// Packed as a directory entry stores it: years since 1980 from bit 9, the month from bit 5, the
// day in the low five bits, and the hour from bit 11 of the time. A fixed stamp keeps the written
// bytes the same from run to run.
constexpr fat::DosTimestamp kWritten{.date = (7 << 9) | (5 << 5) | 18, .time = (14 << 11)};

// A view, not a copy: the text must outlive the span. A temporary passed straight into a WriteFile
// call does, since it lives until the whole expression ends.
std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The letters repeat only every 26 bytes, as 7 and 26 share no factor: seed 1 starts B, I, P, W.
// Neither 512 nor 1024 is a multiple of 26, so neighbouring clusters start on different letters
// and a swap shows. Seeds less than 26 apart give texts that differ at every position.
std::string Pattern(std::size_t size, char seed) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('A' + (seed + i * 7) % 26);
  return text;
}

// The volume is closed when this returns, so the tools that look at the image next find the save
// finished. A refusal leaves as fat::Error, which the callers catch.
void Write(const DisketteImage& image, const std::string& name, const std::string& content) {
  Volume volume(fat::OpenPathSource(image.Path(), fat::Access::kReadWrite));
  volume.WriteFile(name, BytesOf(content), kWritten);
}

// Opens the image again, so the names come from what was stored and not from the state of the
// volume that wrote it.
std::vector<std::string> Listed(const DisketteImage& image) {
  Volume volume(fat::OpenPathSource(image.Path()));
  std::vector<std::string> names;
  for (const fat::DirectoryEntry& entry : volume.ListedFiles()) names.push_back(entry.ShortName());
  return names;
}

TEST(FatWriting, WritesFilesThatFsckAndMtoolsRead) {
  const struct {
    const char* what;
    std::string mformat;  // empty: made by mkfs.fat as FAT16
  } cases[] = {{"160 KB", "-f 160"},
               {"720 KB, two sectors a cluster", "-f 720"},
               {"1.44 MB", "-f 1440"},
               {"2.88 MB", "-f 2880"},
               {"16 MB FAT16", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image(c.mformat);
    if (c.mformat.empty()) RunTool("mkfs.fat -F 16 -C " + image.Image() + " 16384");
    image.Mtool("mlabel", "::PROGRAMS");
    image.Add("keep.txt", "kept as it is");  // a long-name entry before its short one
    image.Add("OLD.TXT", Pattern(3000, 1));
    // Taken while OLD.TXT has 3000 bytes and NEW.DAT does not exist; the end of the test returns
    // to the same use of clusters.
    const std::uint64_t freeBefore = image.BytesFree();

    const std::string fresh = Pattern(5000, 2);
    Write(image, "NEW.DAT", fresh);
    EXPECT_TRUE(image.Clean());
    EXPECT_EQ(image.Type("NEW.DAT"), fresh);

    // Shorter, then longer than before, then empty: the entry keeps its place.
    for (const std::string& content : {Pattern(700, 3), Pattern(9000, 4), std::string()}) {
      // With clusters of 512 bytes, OLD.TXT goes from 6 clusters to 2, then to 18, then to none,
      // so the chain is cut, extended and dropped altogether.
      Write(image, "OLD.TXT", content);
      EXPECT_TRUE(image.Clean()) << content.size();
      EXPECT_EQ(image.Type("OLD.TXT"), content);
    }
    EXPECT_EQ(image.Type("keep.txt"), "kept as it is");
    // OLD.TXT stays ahead of NEW.DAT although it was saved later: replacing a file must reuse its
    // entry.
    EXPECT_EQ(Listed(image), (std::vector<std::string>{"KEEP.TXT", "OLD.TXT", "NEW.DAT"}));
    EXPECT_EQ(image.Mtool("mlabel", "-s ::").find("PROGRAMS") != std::string::npos, true);

    // OLD.TXT takes its first size again and NEW.DAT gives up its clusters. The entry of NEW.DAT
    // remains, but an entry in the root uses no cluster, so the free space must match exactly.
    Write(image, "OLD.TXT", Pattern(3000, 1));
    Write(image, "NEW.DAT", "");
    EXPECT_EQ(image.BytesFree(), freeBefore) << "every freed cluster is free again";
    EXPECT_TRUE(image.Clean());
  }
}

// A signal that arrives while the image is flushed interrupts the flush; it is no failure.
TEST(FatWriting, AnInterruptedFlushIsMadeAgain) {
  DisketteImage image("-f 1440");
  // Two interruptions are asked for, so repeating the first flush just once would not be enough.
  InterruptNextCalls(Call::kFdatasync, 2);
  Write(image, "SAVED.TXT", "saved");
  // Shows that the interruptions were used up; otherwise the test would pass without having met
  // one.
  EXPECT_EQ(InterruptionsLeft(Call::kFdatasync), 0) << "the flush was interrupted";
  EXPECT_EQ(image.Type("SAVED.TXT"), "saved");
  EXPECT_TRUE(image.Clean());
}

// A diskette whose OLD.TXT (one cluster) is to be replaced by two clusters' worth, made unable
// to take it.
TEST(FatWriting, WhatCannotBeWrittenLeavesTheImageUntouched) {
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> prepare;
    fat::Fault fault;
    // The default makes a case open its volume for writing, so its refusal comes from what prepare
    // did to the image.
    fat::Access access = fat::Access::kReadWrite;
  } cases[] = {
      {"no cluster left beside the old file's one",
       [](const DisketteImage& d) { d.Add("FILLER", std::string(d.BytesFree(), 'f')); },
       fat::Fault::kFull},
      {"a read-only file", [](const DisketteImage& d) { d.Mtool("mattrib", "+r ::OLD.TXT"); },
       fat::Fault::kReadOnly},
      {"a volume opened for reading", [](const DisketteImage&) {}, fat::Fault::kReadOnly,
       fat::Access::kRead},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image("-f 160");
    image.Add("OLD.TXT", "old content");
    c.prepare(image);
    // Copied after prepare, so its changes don't count as changes made by the refused save.
    const std::string before = image.Bytes();
    try {
      Volume volume(fat::OpenPathSource(image.Path(), c.access));
      // At 512 bytes a cluster, 1000 bytes need two. On the full diskette only the old file's
      // single cluster could be had, hence kFull.
      volume.WriteFile("OLD.TXT", BytesOf(Pattern(1000, 5)), kWritten);
      ADD_FAILURE() << "written";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), c.fault) << error.what();
    }
    // Comparing inside EXPECT_TRUE keeps a failure from printing both images.
    EXPECT_TRUE(image.Bytes() == before) << "the image was changed";
  }
}

// A volume in memory whose writes fail from a given one on, as a diskette taken out would.
class FailingMemory : public fat::BlockSource {
 public:
  // Holds a reference to the caller's string, which must outlive the volume. Whatever was written
  // before the failure can be examined there once the volume is gone.
  FailingMemory(std::string& bytes, int writesThatSucceed)
      : bytes_(bytes), left_(writesThatSucceed) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  int left() const { return left_; }

 protected:
  // Copies without a check of its own, so the range must lie within Size().
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
  }
  void WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    // The count is tested before the copy, so a failing write changes nothing. With 3 allowed, the
    // fourth write throws, and so does each one after it, as the count keeps falling.
    if (left_-- <= 0) throw fat::Error(fat::Fault::kUnwritable, "gone", EIO);
    std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  }

 private:
  std::string& bytes_;
  int left_;
};

// Offsets in a 720 KB image as mformat lays it out: two sectors a cluster, the FAT from byte
// 512, the root directory from sector 7.
constexpr std::size_t kFat720At = 512;
constexpr std::size_t kRoot720At = 7 * 512;
constexpr std::size_t kCluster720 = 1024;

// Fills a diskette but for the given count of free clusters.
void FillLeaving(const DisketteImage& image, std::uint64_t freeClusters) {
  // The free space is read before the file is added, and the filler takes all of it but the
  // clusters asked for: with 2, it leaves 2048 bytes. At least that many must be free, or the
  // unsigned subtraction wraps around.
  image.Add("FILLER", std::string(image.BytesFree() - freeClusters * kCluster720, 'f'));
}

TEST(FatWriting, ANearlyFullDisketteTakesTheNewFileInTheOldOnesClusters) {
  const struct {
    const char* what;
    // At 1024 bytes a cluster, the old 2500 bytes hold 3. The new sizes need 3, 1, 5 and 4
    // clusters: 5 is the old 3 plus both free ones, and 4 is one more than the 3 free ones, so at
    // least one old cluster has to be used again.
    std::size_t oldSize, newSize, freeClusters;
  } cases[] = {
      {"as long, nothing free", 2500, 2600, 0},
      {"shorter, nothing free", 2500, 900, 0},
      {"longer, the old clusters and every free one", 2500, 4500, 2},
      {"longer, the old clusters and some free ones", 2500, 3500, 3},
      {"into an empty old file's place", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image("-f 720");
    image.Add("OLD.TXT", Pattern(c.oldSize, 1));
    image.Add("OTHER.TXT", "other");
    // The filler comes last, so that the other two files already have their clusters when it takes
    // the rest.
    FillLeaving(image, c.freeClusters);
    const std::uint64_t freeBefore = image.BytesFree();
    const std::string fresh = Pattern(c.newSize, 2);
    Write(image, "OLD.TXT", fresh);
    EXPECT_TRUE(image.Clean());
    EXPECT_EQ(image.Type("OLD.TXT"), fresh);
    EXPECT_EQ(image.Type("OTHER.TXT"), "other");
    const auto clusters = [](std::size_t size) { return (size + kCluster720 - 1) / kCluster720; };
    // Written as a sum on both sides, so nothing unsigned goes below zero. For 2500 bytes replaced
    // by 4500 with 2 clusters free, both sides come to 5120.
    EXPECT_EQ(image.BytesFree() + clusters(c.newSize) * kCluster720,
              freeBefore + clusters(c.oldSize) * kCluster720);
  }
}

TEST(FatWriting, AWriteEndedPartWayLeavesTheOldFileOrTheNewOne) {
  const std::string old = Pattern(2500, 6);  // 3 clusters
  const struct {
    const char* what;
    std::optional<std::uint64_t> freeClusters;  // nullopt: the diskette is nearly empty
    std::size_t newSize;
    // While the old entry stands, a reader may see the new head followed by the old tail; this is
    // the number of such mixtures to allow.
    std::size_t rewrittenInPlace;  // old clusters that take new content
  } cases[] = {
      {"room beside the old file", std::nullopt, 6000, 0},
      // The new tail goes into the 2 free clusters first, then the head over the old ones:
      // while they are rewritten, the old entry holds the first of them new.
      {"room only with the old file's clusters", 2, 4500, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image("-f 720");
    const std::string fresh = Pattern(c.newSize, 7);
    image.Add("OLD.TXT", old);
    image.Add("OTHER.TXT", "other");
    if (c.freeClusters) FillLeaving(image, *c.freeClusters);
    const std::string original = image.Bytes();
    std::vector<std::string> allowed = {old, fresh};
    for (std::size_t rewritten = 1; rewritten <= c.rewrittenInPlace; ++rewritten) {
      // Cut to the old size, because the old entry still gives the length. With one cluster
      // rewritten this is 1024 new bytes and 1476 old ones. The minimum matters at three: 3072
      // lies beyond the 2500 old bytes, where substr would throw.
      allowed.push_back((fresh.substr(0, rewritten * kCluster720) +
                         old.substr(std::min(old.size(), rewritten * kCluster720)))
                            .substr(0, old.size()));
    }
    // Each round starts again from the original image and lets one more write through, from none
    // up to the round in which the save completes. So the save is stopped once before each of its
    // writes.
    for (int succeeding = 0;; ++succeeding) {
      SCOPED_TRACE(succeeding);
      std::string bytes = original;
      bool done = true;
      try {
        Volume volume(std::make_unique<FailingMemory>(bytes, succeeding));
        volume.WriteFile("OLD.TXT", BytesOf(fresh), kWritten);
      } catch (const fat::Error& error) {
        // The failure must be the medium's own; any other fault would mean that the save was
        // refused for a different reason.
        ASSERT_EQ(error.fault(), fat::Fault::kUnwritable);
        done = false;
      }
      DisketteImage after("");
      // The temporary stream closes at the end of this statement, so the file is complete before
      // mtools reads it.
      std::ofstream(after.Path(), std::ios::binary) << bytes;
      const std::string content = after.Type("OLD.TXT");
      EXPECT_NE(std::find(allowed.begin(), allowed.end(), content), allowed.end())
          << content.size();
      EXPECT_EQ(after.Type("OTHER.TXT"), "other");
      // Each chain still holds its file: another save onto the image is not refused as damage.
      const auto again = [&] {
        // This save goes into bytes, while after keeps its own copy, so the checks on after still
        // see the first save alone. The allowance of 1000 is well above the 100 at which the loop
        // gives up.
        Volume volume(std::make_unique<FailingMemory>(bytes, 1000));
        volume.WriteFile("OTHER.TXT", BytesOf("again"), kWritten);
      };
      EXPECT_NO_THROW(again());
      // Only a completed save has to show the new content and pass fsck.fat; a stopped one is held
      // to the weaker checks above.
      if (done) {
        EXPECT_EQ(content, fresh);
        EXPECT_TRUE(after.Clean());
        break;
      }
      ASSERT_LT(succeeding, 100) << "the write never completes";
    }
  }
}

// Gives the two bytes that hold a cluster's 12-bit entry, with the neighbour's four bits
// unchanged. For cluster 5 the pair starts at byte 7 of the table, and its low four bits belong to
// cluster 4. The value must fit in 12 bits.
std::string Fat12Entry(const std::string& image, std::size_t cluster, unsigned value) {
  const std::size_t at = kFat720At + cluster * 3 / 2;
  unsigned pair =
      static_cast<unsigned char>(image[at]) | (static_cast<unsigned char>(image[at + 1]) << 8);
  pair = cluster % 2 == 0 ? (pair & 0xF000) | value : (pair & 0x000F) | (value << 4);
  return std::string{static_cast<char>(pair & 0xFF), static_cast<char>(pair >> 8)};
}

// The first cluster of a file, as mtools' own listing of clusters gives it.
std::size_t FirstCluster(const DisketteImage& image, const std::string& name) {
  // The number after the first '<' starts the file's first run of clusters; stoul stops at the
  // first character that is no digit.
  const std::string line = image.Mtool("mshowfat", "::" + name);
  return std::stoul(line.substr(line.find('<') + 1));
}

// Changes both copies of the FAT, which are three sectors apart, so that they still agree and the
// freed cluster is the only damage. The second pair is again computed from the first FAT, where
// the entry is already 0 and comes out the same; this relies on the copies having been equal.
void MarkFree(const DisketteImage& image, std::size_t cluster) {
  const std::size_t at = kFat720At + cluster * 3 / 2;
  image.Patch(at, Fat12Entry(image.Bytes(), cluster, 0));
  image.Patch(at + 3 * 512, Fat12Entry(image.Bytes(), cluster, 0));  // the second FAT
}

// INITIAL2 itself is sound in every case. Its save must still be refused, because a cluster
// wrongly called free could be given to it and overwrite another file or a directory. Finding that
// out takes a walk through the hidden files and all levels of subdirectories.
TEST(FatWriting, AFatThatFreesAClusterOfAnyChainIsDamageAndNothingIsWritten) {
  const struct {
    const char* what;
    const char* freed;  // the file or directory whose first cluster the FAT calls free
  } cases[] = {
      {"a file in a subdirectory", "SUB/INSIDE.TXT"},
      {"a file two directories deep", "SUB/DEEPER/DEEP.TXT"},
      {"a subdirectory itself", "SUB/DEEPER"},
      {"a hidden file of the root", "HIDDEN.SYS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image("-f 720");
    image.Add("INITIAL2", "old parameters");
    image.Mtool("mmd", "::SUB ::SUB/DEEPER");
    image.Add("SUB/INSIDE.TXT", "inside");
    image.Add("SUB/DEEPER/DEEP.TXT", "deep");
    image.Add("HIDDEN.SYS", "hidden");
    image.Mtool("mattrib", "+h ::HIDDEN.SYS");
    // Comes after all the files are in place, so mtools never has to add to the damaged FAT.
    MarkFree(image, FirstCluster(image, c.freed));
    EXPECT_FALSE(image.Clean());
    const std::string before = image.Bytes();
    try {
      Write(image, "INITIAL2", "new parameters");
      ADD_FAILURE() << "written";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), fat::Fault::kDamaged) << error.what();
    }
    EXPECT_TRUE(image.Bytes() == before) << "the image was changed";
  }
}

TEST(FatWriting, ATruncatedImageIsWrittenOnlyInsideItself) {
  DisketteImage image("-f 720");
  image.Add("OLD.TXT", Pattern(1500, 8));  // clusters 2 and 3
  // The image ends after cluster 4: one free cluster is left inside it.
  const std::size_t dataAt = kRoot720At + 7 * 512;
  // The data begins at byte 7168, so the image now ends at 10240, after clusters 2, 3 and 4. The
  // FAT still calls the clusters beyond that free.
  image.Truncate(dataAt + 3 * kCluster720);
  Write(image, "NEW.TXT", "fits");
  EXPECT_EQ(image.Type("NEW.TXT"), "fits");
  EXPECT_EQ(image.Type("OLD.TXT"), Pattern(1500, 8));
  const std::string before = image.Bytes();
  try {
    // Cluster 4 went to NEW.TXT. The FAT alone would offer many more, but none that lies inside
    // the image, so the volume must count as full.
    Write(image, "MORE.TXT", "no room inside");
    ADD_FAILURE() << "written";
  } catch (const fat::Error& error) {
    EXPECT_EQ(error.fault(), fat::Fault::kFull) << error.what();
  }
  EXPECT_TRUE(image.Bytes() == before) << "the image was changed";
  // Made whole again, the volume is clean.
  image.Truncate(737280);
  EXPECT_TRUE(image.Clean());
}

TEST(FatWriting, NewFilesNeedARootSlotAndAName) {
  DisketteImage image("-f 160");  // 64 root entries
  image.Mtool("mmd", "::SUB");
  // SUB and these 63 files fill all 64 entries. The files are empty and take no clusters, so it is
  // the directory that is full and not the data area.
  for (int i = 1; i < 64; ++i) image.Add("F" + std::to_string(i), "");
  const std::string before = image.Bytes();
  // Turns the outcome into a value, so one comparison covers both a refusal and a success.
  const auto attempt = [&](const std::string& name) {
    try {
      Write(image, name, "x");
    } catch (const fat::Error& error) {
      return error.fault();
    }
    return fat::Fault::kNotFat;  // stands for: written
  };
  EXPECT_EQ(attempt("NEW.TXT"), fat::Fault::kDirectoryFull);
  // The name is found, so the full directory plays no part; a directory must not be replaced by a
  // file.
  EXPECT_EQ(attempt("SUB"), fat::Fault::kReadOnly);
  EXPECT_EQ(image.Bytes(), before);

  // A deleted entry's slot is taken again.
  image.Mtool("mdel", "::F7");
  // With F7 deleted there is exactly one slot to take, and the directory is full again afterwards.
  EXPECT_EQ(attempt("NEW.TXT"), fat::Fault::kNotFat);
  EXPECT_TRUE(image.Clean());
  EXPECT_EQ(image.Type("NEW.TXT"), "x");
}

}  // namespace
}  // namespace kestovar::testing
