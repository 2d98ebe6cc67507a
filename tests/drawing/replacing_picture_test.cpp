// A picture takes the place of an earlier one of its name only when it is complete.
#include "drawing/replacing_picture.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "drawing/drawing_error.h"
#include "drawing/label_document.h"
#include "support/diskette_image.h"
#include "support/interrupted_calls.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using drawing::OutputFormat;
using drawing::ReplacingPicture;

// Draws a strip of `labels` labels, a line on each (six lines of 1/6 inch to a label), and
// returns its page count.
int Draw(drawing::PageFiles& files, int labels, OutputFormat format = OutputFormat::kPng) {
  std::string stream;
  for (int label = 1; label <= labels; ++label) {
    stream += "LABEL" + std::to_string(label) + "\r\n" + std::string(label < labels ? 5 : 0, '\n');
  }
  drawing::LabelDocument document(files, format, {});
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
    ASSERT_EQ(Draw(picture, 3), 3);
    // The pages drawn have no name yet: nobody can open or take them.
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
    EXPECT_EQ(picture.Name(2), folder / "out-2.png");
  }
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_EQ(folder.Read("out.png"), "earlier page 1");
  EXPECT_EQ(folder.Read("out-2.png"), "earlier page 2");
}

// Of the pages an earlier, longer picture left, only those this program drew are removed: a
// file of the user's that goes by such a name stays, and so does one that may not be removed.
TEST(ReplacingPicture, ACommitRemovesOnlyTheLaterPagesThisProgramDrew) {
  for (const OutputFormat format : {OutputFormat::kPng, OutputFormat::kSvg}) {
    TempFolder folder;
    const std::string extension = format == OutputFormat::kPng ? ".png" : ".svg";
    {
      ReplacingPicture earlier(folder / ("out" + extension), format);
      ASSERT_FALSE(earlier.Commit(Draw(earlier, 6, format)));
    }
    folder.Write("out-3" + extension, "the user's own");
    ::chmod((folder / ("out-5" + extension)).c_str(), 0444);
    ReplacingPicture picture(folder / ("out" + extension), format);
    EXPECT_FALSE(picture.Commit(Draw(picture, 2, format)));
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"out" + extension, "out-2" + extension,
                                                     "out-3" + extension, "out-5" + extension}));
    EXPECT_EQ(folder.Read("out-3" + extension), "the user's own");
  }
}

// A signal that interrupts a page's write or its sync fails nothing: the call is made again.
TEST(ReplacingPicture, AnInterruptedWriteOrSyncIsMadeAgain) {
  for (const OutputFormat format : {OutputFormat::kPdf, OutputFormat::kPng, OutputFormat::kSvg}) {
    TempFolder folder;
    const std::string name = format == OutputFormat::kPdf   ? "out.pdf"
                             : format == OutputFormat::kPng ? "out.png"
                                                            : "out.svg";
    ReplacingPicture picture(folder / name, format);
    InterruptNextCalls(Call::kWrite, 2);
    const int pages = Draw(picture, 2, format);
    InterruptNextCalls(Call::kFsync, 2);
    EXPECT_FALSE(picture.Commit(pages)) << name;
    EXPECT_EQ(InterruptionsLeft(Call::kWrite), 0) << name;
    EXPECT_EQ(InterruptionsLeft(Call::kFsync), 0) << name;
    EXPECT_GT(folder.Read(name).size(), 100u) << name;
  }
}

TEST(ReplacingPicture, AnInterruptedRenameIsMadeAgain) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  const int pages = Draw(picture, 2);
  InterruptNextCalls(Call::kRenameat, 3);
  EXPECT_FALSE(picture.Commit(pages));
  EXPECT_EQ(InterruptionsLeft(Call::kRenameat), 0);
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_TRUE(IsPng(folder, "out.png"));
}

// Every page is a target: a later page that holds a diskette, or links to one, stops the
// drawing at that page with its one line, and nothing is replaced.
TEST(ReplacingPicture, ALaterPageThatMayNotBeReplacedStopsTheDrawing) {
  const DisketteImage image;
  for (const bool linked : {false, true}) {
    TempFolder folder;
    folder.Write("out.png", "earlier");
    if (linked) {
      fs::create_symlink(image.Path(), folder / "out-3.png");
    } else {
      fs::copy_file(image.Path(), folder / "out-3.png");
    }
    const std::string before = folder.Read("out-3.png");
    {
      ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
      try {
        Draw(picture, 3);
        ADD_FAILURE() << "drew over a diskette image";
      } catch (const drawing::DrawingError& refused) {
        EXPECT_TRUE(std::string(refused.what())
                        .starts_with(
                            (folder / "out-3.png").string() +
                            (linked ? ": a link to a diskette image (" + image.Path().string() + ")"
                                    : ": a diskette image")))
            << refused.what();
      }
    }
    EXPECT_EQ(folder.Read("out.png"), "earlier");
    EXPECT_EQ(folder.Read("out-3.png"), before);
    EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-3.png"}));
  }
}

TEST(ReplacingPicture, ARenameThatFailsLeavesNoTemporaryPage) {
  TempFolder folder;
  folder.Write("out.png", "earlier");
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  const int pages = Draw(picture, 3);
  // A folder that is not empty cannot be replaced by a file.
  fs::create_directories(folder / "out-2.png");
  folder.Write("out-2.png/mine", "mine");
  EXPECT_TRUE(picture.Commit(pages));
  EXPECT_EQ(folder.Names(), (std::set<std::string>{"out.png", "out-2.png"}));
  EXPECT_EQ(folder.Read("out-2.png/mine"), "mine");
}

// A printer's run draws only the pages after its final ones; those before stay as they are.
TEST(ReplacingPicture, APictureDrawnFromALaterPageWritesThatPageOn) {
  TempFolder folder;
  const std::set<std::string> earlier = {"out.png", "out-2.png", "out-3.png"};
  for (const std::string& name : earlier) folder.Write(name, "earlier " + name);
  ReplacingPicture picture(folder / "out.png", OutputFormat::kPng);
  drawing::LabelDocument document(picture, OutputFormat::kPng, {}, drawing::KeptPages{3});
  std::string stream;
  for (int label = 1; label <= 4; ++label) stream += "LABEL\r\n" + std::string(5, '\n');
  document.AddStream({reinterpret_cast<const std::uint8_t*>(stream.data()), stream.size()}, 1);
  document.Close();
  EXPECT_FALSE(picture.Commit(3 + static_cast<int>(document.Files().size())));
  for (const std::string& name : earlier) EXPECT_EQ(folder.Read(name), "earlier " + name);
  EXPECT_TRUE(IsPng(folder, "out-4.png"));
}

// A name that is a symbolic link stands for the file it points to: that file gets the picture,
// its later pages beside it, and the link stays, as any other program's output through a link.
TEST(ReplacingPicture, ANameThatIsALinkReplacesTheFileItPointsTo) {
  TempFolder folder;
  fs::create_directories(folder / "pictures");
  folder.Write("pictures/labels.png", "earlier");
  ::chmod((folder / "pictures/labels.png").c_str(), 0640);
  fs::create_symlink("pictures/labels.png", folder / "link.png");
  fs::create_symlink("link.png", folder / "link-of-link.png");
  ReplacingPicture picture(folder / "link-of-link.png", OutputFormat::kPng);
  EXPECT_FALSE(picture.Commit(Draw(picture, 2)));
  EXPECT_TRUE(fs::is_symlink(folder / "link.png"));
  EXPECT_TRUE(fs::is_symlink(folder / "link-of-link.png"));
  EXPECT_TRUE(IsPng(folder, "pictures/labels.png"));
  EXPECT_TRUE(IsPng(folder, "pictures/labels-2.png"));
  struct stat status {};
  ::stat((folder / "pictures/labels.png").c_str(), &status);
  EXPECT_EQ(status.st_mode & 0777, 0640u);
}

}  // namespace
}  // namespace kestovar::testing
