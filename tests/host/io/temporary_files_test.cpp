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

  TemporaryFile png(folder / "drawn.png", TemporaryFile::kPages);
  TemporaryFile pdf(folder / "drawn.pdf", TemporaryFile::kPages);
  TemporaryFile placed(folder / "placed.svg", TemporaryFile::kPages);
  placed.PutInPlaceFrom(3);
  TemporaryFile saved(folder / "saved");
  std::optional<TemporaryFile> forgotten(std::in_place, folder / "forgotten.png",
                                         TemporaryFile::kPages);
  forgotten.reset();
  for (const TemporaryFile* known : {&png, &pdf, &placed, &saved}) {
    EXPECT_TRUE(known->Registered());
  }

  RemoveTemporaryFiles();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"drawn-5.png", "drawn.svg", "forgotten.png",
                                                   "forgotten-2.png", "saved-2"}));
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
  const std::set<std::string> kept = {live.name,
                                      PageFilePath(live.name, 2).string(),
                                      ".kestovar-0123.png",
                                      ".kestovar-0123456789ab.png.bak",
                                      ".kestovar-0123456789AB",
                                      "kestovar-0123456789ab",
                                      "labels.png"};

  RemoveLeftoverTemporaries(folderFd.Get());
  EXPECT_EQ(folder.Names(), kept);
  live.lock.Reset();
  RemoveLeftoverTemporaries(folderFd.Get());
  EXPECT_EQ(folder.Names().size(), kept.size() - 2) << "the writer was killed";
}

}  // namespace
}  // namespace kestovar::testing
