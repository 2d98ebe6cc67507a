// A picture takes the place of an earlier one of its name only when it is complete.
#include "drawing/replacing_picture.h"

#include <gtest/gtest.h>

#include <fstream>

#include "drawing/label_document.h"
#include "support/interrupted_calls.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using drawing::OutputFormat;
using drawing::PageFilePath;
using drawing::ReplacingPicture;

// Draws a strip of `labels` labels, a line on each (six lines of 1/6 inch to a label), and
// returns its page count.
int Draw(const fs::path& path, int labels) {
  std::string stream;
  for (int label = 1; label <= labels; ++label) {
    stream += "LABEL" + std::to_string(label) + "\r\n" + std::string(label < labels ? 5 : 0, '\n');
  }
  drawing::LabelDocument document(path, OutputFormat::kPng, {});
  document.AddStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, 1);
  document.Close();
  return static_cast<int>(document.Files().size());
}

bool IsPng(const TempFolder& folder, const std::string& name) {
  return folder.Read(name).starts_with("\x89PNG");
}

TEST(ReplacingPicture, UntilItIsCommittedTheEarlierPictureStays) {
  TempFolder folder;
  folder.Write("out.png", "earlier page 1");
  folder.Write("out-2.png", "earlier page 2");
  {
    ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
    // Hidden beside the target, with its extension.
    EXPECT_EQ(picture.Temporary().parent_path(), folder.Path());
    EXPECT_TRUE(picture.Temporary().filename().string().starts_with(".kestovar-"));
    EXPECT_EQ(picture.Temporary().extension(), ".png");
    ASSERT_EQ(Draw(picture.Temporary(), 3), 3);
    EXPECT_EQ(folder.Names().size(), 5u);
    // A drawing's message names what the user asked for.
    EXPECT_EQ(picture.Named("cannot write " + PageFilePath(picture.Temporary(), 2).string() +
                            ": disk full"),
              "cannot write " + (folder / "out-2.png").string() + ": disk full");
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_EQ(folder.Read("out.png"), "earlier page 1");
  EXPECT_EQ(folder.Read("out-2.png"), "earlier page 2");
}

TEST(ReplacingPicture, ACommitPutsEveryPageInPlaceAndRemovesTheEarlierLaterOnes) {
  TempFolder folder;
  for (const char* name : {"out.png", "out-2.png", "out-3.png", "out-5.png"}) {
    folder.Write(name, "earlier");
  }
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  EXPECT_FALSE(picture.Commit(Draw(picture.Temporary(), 2)));
  // Page 5 is not of the earlier picture either: its page 4 is missing.
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png", "out-5.png"}));
  EXPECT_TRUE(IsPng(folder, "out.png"));
  EXPECT_TRUE(IsPng(folder, "out-2.png"));
}

// The pages are put in place from the last: page 1, whose lock keeps the others from being
// taken for leftovers, goes last.
TEST(ReplacingPicture, AnInterruptedRenameIsMadeAgain) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  const int pages = Draw(picture.Temporary(), 2);
  InterruptNextCalls(Call::kRename, 3);
  EXPECT_FALSE(picture.Commit(pages));
  EXPECT_EQ(InterruptionsLeft(Call::kRename), 0);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_TRUE(IsPng(folder, "out.png"));
}

TEST(ReplacingPicture, ARenameThatFailsLeavesNoTemporaryPage) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  // A folder that is not empty cannot be replaced by a file.
  fs::create_directories(folder / "out-2.png");
  folder.Write("out-2.png/mine", "mine");
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  EXPECT_TRUE(picture.Commit(Draw(picture.Temporary(), 3)));
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png", "out-3.png"}));
  EXPECT_EQ(folder.Read("out.png"), "earlier");
  EXPECT_TRUE(IsPng(folder, "out-3.png"));
  EXPECT_EQ(folder.Read("out-2.png/mine"), "mine");
}

TEST(ReplacingPicture, ARenameThatFailsLeavesNoTemporaryPageOfAPictureDrawnFromALaterPage) {
  TempFolder folder;
  for (const char* name : {"out.png", "out-2.png", "out-3.png"}) folder.Write(name, "earlier");
  fs::create_directories(folder / "out-4.png");
  folder.Write("out-4.png/mine", "mine");
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  picture.DrawFromPage(3);
  for (const int page : {3, 4, 5}) {
    folder.Write(PageFilePath(picture.Temporary().filename(), page).string(), "new");
  }
  EXPECT_TRUE(picture.Commit(5));
  EXPECT_EQ(folder.Names(),
            (std::set<std::string>{"out.png", "out-2.png", "out-3.png", "out-4.png", "out-5.png"}));
  EXPECT_EQ(folder.Read("out-3.png"), "earlier");
  EXPECT_EQ(folder.Read("out-5.png"), "new");
  EXPECT_EQ(folder.Read("out-4.png/mine"), "mine");
}

// The pages before a later page that is drawn are the target's, final: nothing stands in for
// them beside it, and whether the drawing is committed or given up, only the target's pages are
// left, the ones before as they were.
TEST(ReplacingPicture, APictureDrawnFromALaterPageWritesThatPageOn) {
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "given up");
    TempFolder folder;
    const std::set<std::string> earlier = {"out.png", "out-2.png", "out-3.png", "out-4.png"};
    for (const std::string& name : earlier) folder.Write(name, "earlier " + name);
    {
      ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
      picture.DrawFromPage(4);
      const std::string page1 = picture.Temporary().filename().string();
      std::set<std::string> expected = earlier;
      expected.insert(page1);
      EXPECT_EQ(folder.Names(), expected);
      for (const int page : {4, 5}) {
        folder.Write(PageFilePath(page1, page).string(), "\x89PNG page " + std::to_string(page));
        expected.insert(PageFilePath(page1, page).string());
      }
      EXPECT_EQ(folder.Names(), expected);
      if (committed) {
        EXPECT_FALSE(picture.Commit(5));
      }
    }
    std::set<std::string> left = earlier;
    if (committed) left.insert("out-5.png");
    EXPECT_EQ(folder.Names(), left);
    for (const char* name : {"out.png", "out-2.png", "out-3.png"}) {
      EXPECT_EQ(folder.Read(name), "earlier " + std::string(name));
    }
    EXPECT_EQ(IsPng(folder, "out-4.png"), committed);
  }
}

// A picture killed while it drew left its pages; the next picture in the folder removes them.
TEST(ReplacingPicture, ItRemovesThePagesAKilledPictureLeft) {
  TempFolder folder;
  for (const char* name : {".kestovar-00000000abcd.png", ".kestovar-00000000abcd-2.png",
                           ".kestovar-00000000abce.PNG"}) {
    folder.Write(name, "left behind");
  }
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{picture.Temporary().filename().string()}));
  // And its own, locked, are left alone by the next one.
  ReplacingPicture another(folder / "other.png", OutputFormat::kPng);
  EXPECT_TRUE(fs::exists(picture.Temporary()));
}

// A name that is a symbolic link stands for the file it points to: that file gets the picture,
// and the link stays, as any other program's output through a link.
TEST(ReplacingPicture, ANameThatIsALinkReplacesTheFileItPointsTo) {
  TempFolder folder;
  fs::create_directories(folder / "pictures");
  folder.Write("pictures/labels.png", "earlier");
  fs::create_symlink("pictures/labels.png", folder / "link.png");
  fs::create_symlink("link.png", folder / "link-of-link.png");
  ReplacingPicture picture(folder / "link-of-link.png", OutputFormat::kPng);
  EXPECT_EQ(picture.Temporary().parent_path(), folder / "pictures");
  EXPECT_FALSE(picture.Commit(Draw(picture.Temporary(), 2)));
  EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
  EXPECT_TRUE(fs::is_symlink(folder / "link-of-link.png"));
  EXPECT_TRUE(IsPng(folder, "pictures/labels.png"));
  EXPECT_TRUE(IsPng(folder, "pictures/labels-2.png"));
}

}  // namespace
}  // namespace kestovar::testing
