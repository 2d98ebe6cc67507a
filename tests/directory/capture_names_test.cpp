#include "directory/capture_names.h"

#include <gtest/gtest.h>

#include "directory/drive_status.h"
#include "directory_fixture.h"
#include "support/screen_text.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

TEST(CaptureNames, NamesAsTheListingShowsThem) {
  TempFolder folder;
  for (const char* name :
       {"AUTOEXEC.BAT", "DATA", "A_B.C", "readme.txt", "Long File Name.text", ".hidden"}) {
    folder.Write(name, "x");
  }
  fs::create_directory(folder.Path() / "SUBDIR");
  fs::create_directory(folder.Path() / "sub.dir");
  DirectoryProgram p(folder.Path());
  p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
  // Blanks and the characters above Z (the underscore, the tilde of a short name's tail) are
  // left out; the full stop stays only where there is an extension.
  const std::vector<std::string> expected = {"AUTOEXEC.BAT", "AB.C", "DATA", "LONGFI1.TEX",
                                             "README.TXT"};
  EXPECT_EQ(p.Names(), expected);
  for (int i = 6; i <= LabelJob::kNameTableSize; ++i) {
    EXPECT_EQ(p.t.state().labelJob.NameTable[i], "") << i;
  }
}

TEST(CaptureNames, CountsAsATable) {
  const struct {
    int files;
    int count;
    int firstName;  // the number of the first file captured
    int endRow;     // where the end of the listing was found
  } cases[] = {
      {1, 1, 1, 1},
      {6, 6, 1, 2},
      {7, 7, 1, 2},
      {36, 36, 1, 7},
      {37, 37, 1, 7},
      {72, 72, 1, 13},
      {73, 73, 1, 13},
      {119, 119, 1, 20},
      {120, 120, 1, 0},
      {130, 120, 1, 0},
      // Taller than the 24 rows that scroll: the listing has pushed its first two rows off the
      // top of the screen before it is read back.
      {150, 120, 13, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.files << " files");
    TempFolder folder;
    WriteNumberedFiles(folder, c.files);
    DirectoryProgram p(folder.Path());
    p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
    EXPECT_EQ(p.t.state().labelJob.NameCount, c.count);
    EXPECT_EQ(p.Names(), NumberedNames(c.firstName, c.firstName + c.count - 1));
    if (c.count < LabelJob::kNameTableSize) {
      EXPECT_EQ(p.t.state().listing.ListingRow, c.endRow);
      EXPECT_EQ(p.t.state().listing.ListingColumn, 1 + 13 * (c.count % 6));
    }
  }
}

TEST(CaptureNames, TheRunningCountCoversTheCheckingMessage) {
  const struct {
    int files;
    std::string row25;
    int colourAt31;
  } cases[] = {
      {1, std::string(30, ' ') + "Checking Drive Status", 0x0F},
      {7, std::string(24, ' ') + "Reading File Directory # 7", 0x07},
      {150, std::string(24, ' ') + "Reading File Directory # 120", 0x07},
  };
  for (const auto& c : cases) {
    TempFolder folder;
    WriteNumberedFiles(folder, c.files);
    DirectoryProgram p(folder.Path());
    p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
    EXPECT_EQ(GlyphRow(p.t.grid(), 25), c.row25) << c.files;
    EXPECT_EQ(p.t.grid().At(25, 31).attribute, c.colourAt31) << c.files;
  }
}

TEST(CaptureNames, TheListingIsHiddenAndTheProgressIsNot) {
  const struct {
    const char* monitor;
    int listing;
  } cases[] = {{"C", 0x01}, {"M", 0x00}};
  for (const auto& c : cases) {
    TempFolder folder;
    WriteNumberedFiles(folder, 8);
    DirectoryProgram p(folder.Path(), c.monitor);
    p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
    const ScreenGrid& grid = p.t.grid();
    EXPECT_EQ(RowText(grid, 1, 1, 12), "F001    .DAT");
    EXPECT_EQ(grid.At(1, 1).attribute, c.listing) << c.monitor;
    EXPECT_EQ(grid.At(2, 14).attribute, c.listing) << c.monitor;
    EXPECT_EQ(grid.At(25, 25).attribute, 0x07) << "the running count in white on black";
  }
}

TEST(CaptureNames, ReadsTheScreenAndNothingElse) {
  // A screen that never came from a listing: whatever stands there is taken.
  TestProgram t;
  ProgramState& s = t.state();
  s.listing.ListingColumnStep = ListingLayout::kColumnStep;
  s.labelJob.NameCount = 1;
  s.listing.ListingRow = 3;
  t.platform.ClearScreen();
  t.platform.SetCursor({.row = 3, .column = 1});
  // Column 13, between the entries, is never read.
  t.platform.PrintText("My File.tx~ !Z[a]{|}\x7f\xe9!09");
  CaptureNames(t.program, t.state().listing, t.state().labelJob);
  EXPECT_EQ(s.labelJob.NameCount, 2);
  EXPECT_EQ(s.labelJob.NameTable[1], "MF.");
  EXPECT_EQ(s.labelJob.NameTable[2], "Z!09");
}

}  // namespace
}  // namespace kestovar::testing
