// What a signal that ends the process removes: the pages of the pictures still being drawn.
#include "drawing/temporary_pictures.h"

#include <gtest/gtest.h>

#include <optional>

#include "drawing/replacing_picture.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using drawing::OutputFormat;
using drawing::PageFilePath;
using drawing::RemoveTemporaryPictures;
using drawing::TemporaryPicture;

void WritePages(const TempFolder& folder, const std::string& first, int pages) {
  for (int page = 1; page <= pages; ++page) {
    folder.Write(PageFilePath(first, page).string(), "page");
  }
}

TEST(TemporaryPictures, TheRemovalRemovesExactlyThePagesOfThePicturesKnown) {
  TempFolder folder;
  WritePages(folder, "drawn.png", 3);
  folder.Write("drawn-5.png", "not of it: page 4 is missing");
  folder.Write("drawn.svg", "the same stem, another picture");
  WritePages(folder, "drawn.pdf", 1);
  WritePages(folder, "forgotten.png", 2);
  // The pages before 2 are in place already: only a moment ago, page 2 too.
  WritePages(folder, "placed.svg", 4);
  fs::remove(folder / "placed-2.svg");

  TemporaryPicture png(folder / "drawn.png");
  TemporaryPicture pdf(folder / "drawn.pdf");
  TemporaryPicture placed(folder / "placed.svg");
  placed.PutInPlaceBefore(2);
  std::optional<TemporaryPicture> forgotten(folder / "forgotten.png");
  forgotten.reset();
  for (const TemporaryPicture* known : {&png, &pdf, &placed}) EXPECT_TRUE(known->Registered());

  RemoveTemporaryPictures();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"drawn-5.png", "drawn.svg", "forgotten.png",
                                                   "forgotten-2.png", "placed.svg"}));
}

// A ReplacingPicture's temporary pages are known while it draws; the earlier picture is not.
TEST(TemporaryPictures, AReplacingPictureIsKnownWhileItDraws) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  folder.Write("out-2.png", "earlier");
  drawing::ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  WritePages(folder, picture.Temporary().filename().string(), 3);
  RemoveTemporaryPictures();
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_EQ(folder.Read("out.png"), "earlier");
}

}  // namespace
}  // namespace kestovar::testing
