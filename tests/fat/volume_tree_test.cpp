// The walk of a volume's whole tree: every file and folder with its name as the directory
// holds it, and damage marked on the entry it is found in without stopping the walk.
#include "fat/volume_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "fat/block_source.h"
#include "support/diskette_image.h"

namespace kestovar::testing {
namespace {

// As mformat lays out a 1.44 MB image: the FAT from sector 1, the root directory from 19.
constexpr std::size_t kRootAt = 19 * 512;

struct Walked {
  std::string content;
  bool damaged = false;
  bool folder = false;
};

std::string Joined(const std::vector<fat::EntryName>& path) {
  std::string joined;
  for (const fat::EntryName& name : path) {
    joined += joined.empty() ? "" : "/";
    if (name.longName.empty()) {
      joined += name.shortName;
    } else {
      for (const char16_t c : name.longName) joined += static_cast<char>(c);  // ASCII here
    }
  }
  return joined;
}

class Collector : public fat::TreeVisitor {
 public:
  void Content(std::span<const std::uint8_t> piece) override {
    content_.append(piece.begin(), piece.end());
  }
  void Entry(const fat::TreeEntry& entry) override {
    walked[Joined(entry.path)] = {content_, entry.damaged, entry.entry.IsDirectory()};
    order.push_back(Joined(entry.path));
    content_.clear();
  }
  std::map<std::string, Walked> walked;
  std::vector<std::string> order;

 private:
  std::string content_;
};

Collector Walk(const DisketteImage& image) {
  fat::Volume volume(fat::OpenPathSource(image.Path(), fat::Access::kRead));
  Collector collector;
  fat::WalkTree(volume, collector);
  return collector;
}

TEST(VolumeTree, EveryFileAndFolderWithItsLongOrShortName) {
  DisketteImage image;
  image.Add("readme.txt", "lower case, no long name");
  image.Add("Long name.text", "a long name");
  image.Mtool("mmd", "::SUB");
  image.Mtool("mmd", "::SUB/INNER");
  image.Add("SUB/INNER/DEEP.BIN", std::string(1300, 'd'));
  image.Add("LAST.TXT", "last");
  image.Mtool("mdel", "::readme.txt");
  const Collector walk = Walk(image);
  EXPECT_EQ(walk.order, (std::vector<std::string>{"Long name.text", "SUB", "SUB/INNER",
                                                  "SUB/INNER/DEEP.BIN", "LAST.TXT"}));
  EXPECT_EQ(walk.walked.at("SUB/INNER/DEEP.BIN").content, std::string(1300, 'd'));
  EXPECT_TRUE(walk.walked.at("SUB").folder);
  for (const auto& [path, walked] : walk.walked) EXPECT_FALSE(walked.damaged) << path;
}

TEST(VolumeTree, ALongNameIsTakenOnlyWithItsOwnEntry) {
  DisketteImage image;
  image.Add("Kept long.txt", "k");
  image.Add("lower.txt", "l");
  // The short entry after the long name's one slot renamed: the checksum no longer matches.
  image.Patch(kRootAt + 32, "RENAMED TXT");
  const Collector walk = Walk(image);
  EXPECT_EQ(walk.order, (std::vector<std::string>{"RENAMED.TXT", "lower.txt"}));
}

TEST(VolumeTree, DamageMarksTheEntryItIsFoundIn) {
  // Clusters from 2 in the order of the files: A 2-4, B 5-6, C 7.
  const struct {
    const char* what;
    std::function<void(const DisketteImage&)> damage;
    std::vector<std::string> damaged;
  } cases[] = {
      {"none", [](const DisketteImage&) {}, {}},
      {"a chain that loops", [](const DisketteImage& d) { d.SetFat12Entry(3, 2); }, {"A.TXT"}},
      {"a chain cut short", [](const DisketteImage& d) { d.SetFat12Entry(2, 0xFFF); }, {"A.TXT"}},
      {"a chain into a free cluster",
       [](const DisketteImage& d) { d.SetFat12Entry(5, 0); },
       {"B.TXT"}},
      {"a chain outside the volume",
       [](const DisketteImage& d) { d.SetFat12Entry(5, 0xFF0); },
       {"B.TXT"}},
      // The file walked later is the one whose chain meets a cluster in use.
      {"two files sharing a cluster",
       [](const DisketteImage& d) { d.SetFat12Entry(5, 3); },
       {"B.TXT"}},
      {"a file larger than the volume",
       [](const DisketteImage& d) { d.Patch(kRootAt + 2 * 32 + 28, "\xff\xff\xff\x7f"); },
       {"C.TXT"}},
      {"a truncated image",
       [](const DisketteImage& d) { d.Truncate((33 + 4) * 512); },
       {"B.TXT", "C.TXT"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    DisketteImage image;
    image.Add("A.TXT", std::string(1500, 'a'));
    image.Add("B.TXT", std::string(600, 'b'));
    image.Add("C.TXT", "c");
    c.damage(image);
    const Collector walk = Walk(image);
    ASSERT_EQ(walk.order, (std::vector<std::string>{"A.TXT", "B.TXT", "C.TXT"}));
    std::vector<std::string> damaged;
    for (const std::string& path : walk.order) {
      if (walk.walked.at(path).damaged) damaged.push_back(path);
    }
    EXPECT_EQ(damaged, c.damaged);
    for (const auto& [path, content] : std::map<std::string, std::string>{
             {"A.TXT", std::string(1500, 'a')}, {"B.TXT", std::string(600, 'b')}, {"C.TXT", "c"}}) {
      if (!walk.walked.at(path).damaged) {
        EXPECT_EQ(walk.walked.at(path).content, content) << path;
      }
    }
  }
}

// A folder whose chain comes back to a folder walked already is walked once.
TEST(VolumeTree, AFolderInsideItselfIsWalkedOnce) {
  DisketteImage image;
  image.Mtool("mmd", "::LOOP");
  image.Add("LOOP/IN.TXT", "in");
  // LOOP's second entry after "." and "..": a folder entry pointing at LOOP's own cluster.
  const std::string bytes = image.Bytes();
  std::string entry = bytes.substr((33 + 0) * 512 + 2 * 32, 32);
  entry.replace(0, 11, "AGAIN      ");
  entry[11] = 0x10;
  entry.replace(26, 2, bytes.substr(kRootAt + 26, 2));
  image.Patch(33 * 512 + 3 * 32, entry);
  const Collector walk = Walk(image);
  EXPECT_EQ(walk.order, (std::vector<std::string>{"LOOP", "LOOP/IN.TXT", "LOOP/AGAIN"}));
  EXPECT_TRUE(walk.walked.at("LOOP/AGAIN").damaged);
}

}  // namespace
}  // namespace kestovar::testing
