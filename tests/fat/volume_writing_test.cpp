#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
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

constexpr fat::DosTimestamp kWritten{.date = (7 << 9) | (5 << 5) | 18, .time = (14 << 11)};

std::span<const std::uint8_t> BytesOf(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string Pattern(std::size_t size, char seed) {
  std::string text;
  for (std::size_t i = 0; i < size; ++i) text += static_cast<char>('A' + (seed + i * 7) % 26);
  return text;
}

void Write(const DisketteImage& image, const std::string& name, const std::string& content) {
  Volume volume(fat::OpenPathSource(image.Path(), fat::Access::kReadWrite));
  volume.WriteFile(name, BytesOf(content), kWritten);
}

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
    const std::uint64_t freeBefore = image.BytesFree();

    const std::string fresh = Pattern(5000, 2);
    Write(image, "NEW.DAT", fresh);
    EXPECT_TRUE(image.Clean());
    EXPECT_EQ(image.Type("NEW.DAT"), fresh);

    // Shorter, then longer than before, then empty: the entry keeps its place.
    for (const std::string& content : {Pattern(700, 3), Pattern(9000, 4), std::string()}) {
      Write(image, "OLD.TXT", content);
      EXPECT_TRUE(image.Clean()) << content.size();
      EXPECT_EQ(image.Type("OLD.TXT"), content);
    }
    EXPECT_EQ(image.Type("keep.txt"), "kept as it is");
    EXPECT_EQ(Listed(image), (std::vector<std::string>{"KEEP.TXT", "OLD.TXT", "NEW.DAT"}));
    EXPECT_EQ(image.Mtool("mlabel", "-s ::").find("PROGRAMS") != std::string::npos, true);

    Write(image, "OLD.TXT", Pattern(3000, 1));
    Write(image, "NEW.DAT", "");
    EXPECT_EQ(image.BytesFree(), freeBefore) << "every freed cluster is free again";
    EXPECT_TRUE(image.Clean());
  }
}

// A diskette whose OLD.TXT is to be replaced by one cluster's worth, made unable to take it.
// A signal that arrives while the image is flushed interrupts the flush; it is no failure.
TEST(FatWriting, AnInterruptedFlushIsMadeAgain) {
  DisketteImage image("-f 1440");
  InterruptNextCalls(Call::kFdatasync, 2);
  Write(image, "SAVED.TXT", "saved");
  EXPECT_EQ(InterruptionsLeft(Call::kFdatasync), 0) << "the flush was interrupted";
  EXPECT_EQ(image.Type("SAVED.TXT"), "saved");
  EXPECT_TRUE(image.Clean());
}

TEST(FatWriting, WhatCannotBeWrittenLeavesTheImageUntouched) {
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> prepare;
    fat::Fault fault;
    fat::Access access = fat::Access::kReadWrite;
  } cases[] = {
      {"no cluster left beside the old file",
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
    const std::string before = image.Bytes();
    try {
      Volume volume(fat::OpenPathSource(image.Path(), c.access));
      volume.WriteFile("OLD.TXT", BytesOf(Pattern(500, 5)), kWritten);
      ADD_FAILURE() << "written";
    } catch (const fat::Error& error) {
      EXPECT_EQ(error.fault(), c.fault) << error.what();
    }
    EXPECT_EQ(image.Bytes(), before);
  }
}

TEST(FatWriting, NewFilesNeedARootSlotAndAName) {
  DisketteImage image("-f 160");  // 64 root entries
  image.Mtool("mmd", "::SUB");
  for (int i = 1; i < 64; ++i) image.Add("F" + std::to_string(i), "");
  const std::string before = image.Bytes();
  const auto attempt = [&](const std::string& name) {
    try {
      Write(image, name, "x");
    } catch (const fat::Error& error) {
      return error.fault();
    }
    return fat::Fault::kNotFat;  // stands for: written
  };
  EXPECT_EQ(attempt("NEW.TXT"), fat::Fault::kDirectoryFull);
  EXPECT_EQ(attempt("SUB"), fat::Fault::kReadOnly);
  EXPECT_EQ(image.Bytes(), before);

  // A deleted entry's slot is taken again.
  image.Mtool("mdel", "::F7");
  EXPECT_EQ(attempt("NEW.TXT"), fat::Fault::kNotFat);
  EXPECT_TRUE(image.Clean());
  EXPECT_EQ(image.Type("NEW.TXT"), "x");
}

// A volume in memory whose writes fail from a given one on, as a diskette taken out would.
class FailingMemory : public fat::BlockSource {
 public:
  FailingMemory(std::string& bytes, int writesThatSucceed)
      : bytes_(bytes), left_(writesThatSucceed) {}
  std::uint64_t Size() const override { return bytes_.size(); }
  int left() const { return left_; }

 protected:
  void ReadInside(std::uint64_t offset, std::span<std::uint8_t> into) override {
    std::memcpy(into.data(), bytes_.data() + offset, into.size());
  }
  void WriteInside(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
    if (left_-- <= 0) throw fat::Error(fat::Fault::kUnwritable, "gone", EIO);
    std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
  }

 private:
  std::string& bytes_;
  int left_;
};

TEST(FatWriting, AWriteThatFailsPartWayLeavesTheOldFileWhole) {
  DisketteImage image("-f 720");
  const std::string old = Pattern(2500, 6), fresh = Pattern(6000, 7);
  image.Add("OLD.TXT", old);
  image.Add("OTHER.TXT", "other");
  const std::string original = image.Bytes();
  for (int succeeding = 0;; ++succeeding) {
    SCOPED_TRACE(succeeding);
    std::string bytes = original;
    bool done = true;
    try {
      Volume volume(std::make_unique<FailingMemory>(bytes, succeeding));
      volume.WriteFile("OLD.TXT", BytesOf(fresh), kWritten);
    } catch (const fat::Error& error) {
      ASSERT_EQ(error.fault(), fat::Fault::kUnwritable);
      done = false;
    }
    DisketteImage after("");
    std::ofstream(after.Path(), std::ios::binary) << bytes;
    const std::string content = after.Type("OLD.TXT");
    EXPECT_TRUE(content == old || content == fresh) << content.size();
    EXPECT_EQ(after.Type("OTHER.TXT"), "other");
    if (done) {
      EXPECT_EQ(content, fresh);
      EXPECT_TRUE(after.Clean());
      break;
    }
    ASSERT_LT(succeeding, 100) << "the write never completes";
  }
}

}  // namespace
}  // namespace kestovar::testing
