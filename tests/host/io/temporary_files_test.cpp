// The temporary files that stand in for outputs: what a signal that ends the process removes,
// and what a later writer in the folder takes for leftovers of a killed one.
#include "host/io/temporary_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>

#include <optional>

#include "drawing/output_format.h"
#include "drawing/replacing_picture.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using drawing::OutputFormat;
using drawing::PageFilePath;

void WritePages(const TempFolder& folder, const std::string& first, int pages) {
  for (int page = 1; page <= pages; ++page) {
    folder.Write(PageFilePath(first, page).string(), "page");
  }
}

TEST(TemporaryFiles, TheRemovalRemovesExactlyTheFilesKnown) {
  TempFolder folder;
  WritePages(folder, "drawn.png", 3);
  folder.Write("drawn-5.png", "not of it: page 4 is missing");
  folder.Write("drawn.svg", "the same stem, another picture");
  WritePages(folder, "drawn.pdf", 1);
  WritePages(folder, "forgotten.png", 2);
  // The pages from 3 on are in place already.
  WritePages(folder, "placed.svg", 4);
  fs::remove(folder / "placed-3.svg");
  fs::remove(folder / "placed-4.svg");
  folder.Write("saved", "a stream");
  folder.Write("saved-2", "no page of a stream");
  // Drawn from page 4 on: pages 2 and 3 are the target's alone.
  WritePages(folder, "later.png", 1);
  for (const int page : {4, 5, 7}) folder.Write(PageFilePath("later.png", page).string(), "page");

  TemporaryFile png(folder / "drawn.png", TemporaryFile::kPages);
  TemporaryFile pdf(folder / "drawn.pdf", TemporaryFile::kPages);
  TemporaryFile placed(folder / "placed.svg", TemporaryFile::kPages);
  placed.PutInPlaceFrom(3);
  TemporaryFile saved(folder / "saved");
  TemporaryFile later(folder / "later.png", TemporaryFile::kPages);
  later.DrawnFrom(4);
  std::optional<TemporaryFile> forgotten(std::in_place, folder / "forgotten.png",
                                         TemporaryFile::kPages);
  forgotten.reset();
  for (const TemporaryFile* known : {&png, &pdf, &placed, &saved, &later}) {
    EXPECT_TRUE(known->Registered());
  }

  RemoveTemporaryFiles();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"drawn-5.png", "drawn.svg", "forgotten.png",
                                                   "forgotten-2.png", "saved-2", "later-7.png"}));
}

// A ReplacingPicture's temporary pages are known while it draws; the earlier picture is not.
TEST(TemporaryFiles, AReplacingPictureIsKnownWhileItDraws) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  folder.Write("out-2.png", "earlier");
  drawing::ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  WritePages(folder, picture.Temporary().filename().string(), 3);
  RemoveTemporaryFiles();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_EQ(folder.Read("out.png"), "earlier");
}

// Also one that draws from a later page, the pages before it being the target's.
TEST(TemporaryFiles, AReplacingPictureDrawnFromALaterPageIsKnownWhileItDraws) {
  TempFolder folder;
  WritePages(folder, "out.png", 3);
  drawing::ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  picture.DrawFromPage(3);
  for (const int page : {3, 4, 5}) {
    folder.Write(PageFilePath(picture.Temporary().filename(), page).string(), "drawn");
  }
  RemoveTemporaryFiles();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png", "out-3.png"}));
  EXPECT_EQ(folder.Read("out-3.png"), "page");
}

// Leftovers of killed writers go; what a live writer holds, and any other file, stays.
TEST(TemporaryFiles, AWriterRemovesTheLeftoversWhoseLockIsFree) {
  TempFolder folder;
  const std::string left = ".kestovar-0123456789ab";
  WritePages(folder, left + ".png", 3);  // a picture killed while drawing
  folder.Write(left, "a save killed while writing");
  folder.Write(".kestovar-ba9876543210-2.svg", "page 2 of a picture whose page 1 is gone");
  for (const char* other : {".kestovar-0123.png", ".kestovar-0123456789ab.png.bak",
                            ".kestovar-0123456789AB", "kestovar-0123456789ab", "labels.png"}) {
    folder.Write(other, "not a temporary file");
  }
  UniqueFd folderFd(::open(folder.Path().c_str(), O_RDONLY | O_DIRECTORY));
  LockedTemporary live = CreateLockedTemporary(folderFd.Get(), ".png");
  live.file.Reset();  // its lock holds on
  WritePages(folder, live.name, 2);
  // Pages of pictures drawn from a later page: of a live one, and of one whose page 1 is gone.
  LockedTemporary drawnFrom4 = CreateLockedTemporary(folderFd.Get(), ".png");
  drawnFrom4.file.Reset();
  for (const int page : {4, 5}) {
    folder.Write(PageFilePath(drawnFrom4.name, page).string(), "page");
    folder.Write(".kestovar-ba9876543211-" + std::to_string(page) + ".svg", "page 1 is gone");
  }
  const std::set<std::string> kept = {live.name,
                                      PageFilePath(live.name, 2).string(),
                                      drawnFrom4.name,
                                      PageFilePath(drawnFrom4.name, 4).string(),
                                      PageFilePath(drawnFrom4.name, 5).string(),
                                      ".kestovar-0123.png",
                                      ".kestovar-0123456789ab.png.bak",
                                      ".kestovar-0123456789AB",
                                      "kestovar-0123456789ab",
                                      "labels.png"};

  RemoveLeftoverTemporaries(folderFd.Get());
  EXPECT_EQ(folder.Names(), kept);
  live.lock.Reset();
  drawnFrom4.lock.Reset();
  RemoveLeftoverTemporaries(folderFd.Get());
  EXPECT_EQ(folder.Names().size(), kept.size() - 5) << "the writers were killed";
}

}  // namespace
}  // namespace kestovar::testing
