// Hand-written template files, read as the installed library's are: lengths in every unit,
// paper by name or by its own size, several layouts on one sheet, margins, other names for a
// part, and the templates that cannot be printed on.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "stock/stock_library.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

using drawing::Rect;

// Lengths pass through divisions such as 1 / 25.4, so two doubles that mean the same length can
// differ in their last bits.
constexpr double kClose = 1e-9;  // inches

// A template names its paper by the id. "Foolscap" must stay off this list, since no-paper is
// refused for it; a template of size "Other" brings its own width and height.
constexpr const char* kPapers = R"(<?xml version="1.0"?>
<Glabels-paper-sizes>
  <Paper-size id="A4" _name="A4" width="210mm" height="297mm"/>
  <Paper-size id="US-Letter" _name="US Letter" width="8.5in" height="11in"/>
</Glabels-paper-sizes>
)";

// An XML declaration has to be the very first characters of a file, so it is put here and not in
// the bodies, whose raw strings begin with a line break.
std::string Templates(const std::string& body) {
  return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + body + "</Glabels-templates>\n";
}

// A library folder holding the paper sizes and one file of templates.
class TemplateReading : public ::testing::Test {
 protected:
  // Both files are written before the library is built over them. Their names are fixed, so a
  // second call in one test writes over the templates of the first. The user's folder "none" is
  // not created here.
  stock::StockLibrary Library(const std::string& body) {
    const std::filesystem::path library = folder_ / "templates";
    std::filesystem::create_directories(library);
    folder_.Write("templates/paper-sizes.xml", kPapers);
    folder_.Write("templates/test-templates.xml", Templates(body));
    return stock::StockLibrary({.library = {library}, .user = folder_ / "none"});
  }

  TempFolder folder_;
};

// Lengths are in inches; a scale of 1 is actual size. firstPlaces gives x and y alone and may be
// shorter than places: TWO COPY lists two of its four. The size of a place is checked against
// labelWidth and labelHeight.
struct Expected {
  double pageWidth, pageHeight, labelWidth, labelHeight, margin, round;
  std::vector<Rect> firstPlaces;  // in the order they are filled
  int places;
  bool stacked;
  double scale;
};

void ExpectSheet(const drawing::SheetLayout& sheet, const Expected& expected) {
  EXPECT_NEAR(sheet.pageWidth, expected.pageWidth, kClose);
  EXPECT_NEAR(sheet.pageHeight, expected.pageHeight, kClose);
  EXPECT_NEAR(sheet.labelWidth, expected.labelWidth, kClose);
  EXPECT_NEAR(sheet.labelHeight, expected.labelHeight, kClose);
  EXPECT_NEAR(sheet.margin, expected.margin, kClose);
  EXPECT_NEAR(sheet.round, expected.round, kClose);
  // ASSERT leaves this function when the count is wrong, so LabelEdge is not asked for a place the
  // sheet lacks. That needs a function returning void; the caller still goes on to its next case.
  ASSERT_EQ(sheet.LabelsPerPage(), expected.places);
  for (std::size_t i = 0; i < expected.firstPlaces.size(); ++i) {
    SCOPED_TRACE("place " + std::to_string(i));
    const Rect edge = sheet.LabelEdge(static_cast<int>(i));
    EXPECT_NEAR(edge.x, expected.firstPlaces[i].x, kClose);
    EXPECT_NEAR(edge.y, expected.firstPlaces[i].y, kClose);
    EXPECT_NEAR(edge.width, expected.labelWidth, kClose);
    EXPECT_NEAR(edge.height, expected.labelHeight, kClose);
  }
  EXPECT_EQ(sheet.fit.stacked, expected.stacked);
  EXPECT_NEAR(sheet.fit.scale, expected.scale, 1e-6);
}

TEST_F(TemplateReading, LengthsPapersLayoutsMarginsAndOtherNames) {
  // In units-all 72pt is 1 in, 1pc is 12pt or 1/6 in, 25.4mm and 2.54cm are 1 in, and dx 288
  // without a unit counts as points, 4 in. Its second column therefore starts at 1/6 + 4 in and
  // its second row at 2 in.
  const stock::StockLibrary library = Library(R"(
  <Template brand="Units" part="All" size="US-Letter" _description="every unit">
    <Label-rectangle id="0" width="4in" height="72pt" round="1mm">
      <Markup-margin size="0.5cm"/>
      <Layout nx="2" ny="3" x0="1pc" y0="25.4mm" dx="288" dy="2.54cm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Own Paper" part="P 1" size="Other" width="5in" height="3in">
    <Label-rectangle id="0" width="4.5in" height="1.25in">
      <Layout nx="1" ny="2" x0="0.25in" y0="0.25in" dx="0" dy="1.5in"/>
    </Label-rectangle>
  </Template>
  <Template brand="Two" part="Grids" size="A4">
    <Label-rectangle id="0" width="70mm" height="70mm" round="3mm">
      <Markup-margin size="2mm"/>
      <Layout nx="1" ny="2" x0="10mm" y0="20mm" dx="0" dy="100mm"/>
      <Layout nx="1" ny="2" x0="110mm" y0="20mm" dx="0" dy="100mm"/>
    </Label-rectangle>
  </Template>
  <Template brand="Two" part="Copy" equiv="Grids"/>
  <Template brand="Bare" part="Lengths" size="US-Letter">
    <Label-rectangle id="0" width="4in" height="1in" round="in">
      <Layout nx="1" ny="2" x0="" y0="0.5in" dx="0" dy="1in"/>
    </Label-rectangle>
  </Template>
)");
  constexpr double kMm = 1 / 25.4;
  struct Case {
    const char* name;
    Expected expected;
  };
  // Names are asked for in either case, with spaces or hyphens. The scale of two-grids is the
  // printable width over 3.5 in: 70 mm less 2 mm on both sides is 66 mm or 2.598 in, which gives
  // 0.742. The height would allow 2.598 / 3 = 0.866, so the width decides.
  const Case cases[] = {
      {"units-all",
       {8.5,
        11,
        4,
        1,
        0.5 / 2.54,
        kMm,
        {{1.0 / 6, 1}, {1.0 / 6 + 4, 1}, {1.0 / 6, 2}},
        6,
        false,
        1}},
      {"Own Paper P 1", {5, 3, 4.5, 1.25, 0, 0, {{0.25, 0.25}, {0.25, 1.75}}, 2, false, 1}},
      // Rows of two grids side by side are filled across both.
      {"two-grids",
       {210 * kMm,
        297 * kMm,
        70 * kMm,
        70 * kMm,
        2 * kMm,
        3 * kMm,
        {{10 * kMm, 20 * kMm},
         {110 * kMm, 20 * kMm},
         {10 * kMm, 120 * kMm},
         {110 * kMm, 120 * kMm}},
        4,
        true,
        (70 - 4) * kMm / 3.5}},
      {"TWO COPY",
       {210 * kMm,
        297 * kMm,
        70 * kMm,
        70 * kMm,
        2 * kMm,
        3 * kMm,
        {{10 * kMm, 20 * kMm}, {110 * kMm, 20 * kMm}},
        4,
        true,
        (70 - 4) * kMm / 3.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::StockSheet found = library.Find(c.name);
    // Stops the test before a sheet that is not there is dereferenced, and prints the library's
    // reason.
    ASSERT_TRUE(found.sheet) << found.refusal;
    ExpectSheet(*found.sheet, c.expected);
  }
  // The other name has the measures of two-grids but keeps a name of its own, in lower case with a
  // hyphen.
  EXPECT_EQ(library.Find("two copy").sheet->name, "two-copy");
}

// A stacked print is as wide as the label inside its margin allows, and as tall as three
// labels of a job allow, and never larger than actual size.
TEST_F(TemplateReading, TheFitIsTheSmallerOfWidthAndHeightAndAtMostActualSize) {
  // A stacked scale is the least of 1, printable width / 3.5 and printable height / 3, the margin
  // being taken off on both sides. For fit-wide 3 - 2 x 0.25 leaves 2.5 in each way, and 2.5 / 3.5
  // = 0.714 is less than 2.5 / 3 = 0.833.
  const stock::StockLibrary library = Library(R"(
  <Template brand="Fit" part="Wide" size="US-Letter">
    <Label-rectangle width="3in" height="3in"><Markup-margin size="0.25in"/>
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="Fit" part="Low" size="US-Letter">
    <Label-rectangle width="3in" height="2in"><Markup-margin size="0.1in"/>
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="Fit" part="Square" size="US-Letter">
    <Label-rectangle width="5in" height="5in"><Markup-margin size="0.1in"/>
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="Fit" part="Tall" size="US-Letter">
    <Label-rectangle width="3.5in" height="5in">
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="Fit" part="Big" size="US-Letter">
    <Label-rectangle width="3.5in" height="1in">
      <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
)");
  struct Case {
    const char* name;
    bool stacked;
    double scale;
  };
  // fit-low has 2.8 / 3.5 = 0.8 by width and 1.8 / 3 = 0.6 by height, and 0.6 itself must still be
  // accepted. fit-square would reach 4.8 / 3.5 = 1.37 and is held at 1. fit-big has a third of the
  // height a stack needs, yet passes, since its 3.5 in of width take the print unstacked.
  const Case cases[] = {
      {"fit-wide", true, 2.5 / 3.5},  // the width holds it back
      {"fit-low", true, 1.8 / 3},     // the height of three labels does, just at the least
      {"fit-square", true, 1},        // square: stacked, at actual size
      {"fit-tall", false, 1},        {"fit-big", false, 1},  // as large as the print
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::StockSheet found = library.Find(c.name);
    ASSERT_TRUE(found.sheet) << found.refusal;
    EXPECT_EQ(found.sheet->fit.stacked, c.stacked);
    EXPECT_NEAR(found.sheet->fit.scale, c.scale, 1e-9);
  }
}

TEST_F(TemplateReading, WhatCannotBePrintedOnSaysWhyInOneLine) {
  // The templates stand in one file, so the test also shows that a bad template does not spoil its
  // neighbours. Give a new one a single fault, or the order of the checks decides which reason
  // comes out.
  const stock::StockLibrary library = Library(R"(
  <Template brand="No" part="Round" size="A4"><Label-round radius="1in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-round></Template>
  <Template brand="No" part="Disc" size="A4"><Label-cd radius="2in" hole="0.5in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-cd></Template>
  <Template brand="No" part="Oval" size="A4"><Label-ellipse width="2in" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-ellipse></Template>
  <Template brand="No" part="Small" size="US-Letter">
    <Label-rectangle width="2.625in" height="1in" round="0.1in"><Markup-margin size="0.0625in"/>
      <Layout nx="3" ny="10" x0="0.1875in" y0="0.5in" dx="2.75in" dy="1in"/></Label-rectangle>
  </Template>
  <Template brand="No" part="Unit" size="A4"><Label-rectangle width="2furlong" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="No" part="Count" size="A4"><Label-rectangle width="4in" height="1in">
    <Layout nx="two" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="No" part="Empty" size="A4"><Label-rectangle width="4in" height="1in">
    </Label-rectangle></Template>
  <Template brand="No" part="Negative" size="A4"><Label-rectangle width="-4in" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="No" part="Flood" size="A4"><Label-rectangle width="4in" height="1in">
    <Layout nx="100000" ny="100000" x0="0" y0="0" dx="1" dy="1"/></Label-rectangle></Template>
  <Template brand="No" part="Paper" size="Foolscap"><Label-rectangle width="4in" height="1in">
    <Layout nx="1" ny="1" x0="0" y0="0"/></Label-rectangle></Template>
  <Template brand="No" part="Off" size="US-Letter"><Label-rectangle width="4in" height="1in">
    <Layout nx="2" ny="10" x0="20in" y0="0.5in" dx="4.2in" dy="1in"/></Label-rectangle></Template>
  <Template brand="No" part="Loop" equiv="Loop"/>
  <Template brand="No" part="Lost" equiv="Nowhere"/>
)");
  struct Case {
    const char* name;
    const char* refusal;
  };
  // no-small: the margin leaves 1 - 2 x 0.0625 = 0.875 in of height, and 0.875 / 3 is 29 %. The
  // least label follows from 60 %: 0.6 x 3.5 + 0.125 = 2.225 in by 0.6 x 3 + 0.125 = 1.925 in.
  // no-flood asks for 10,000,000,000 places, more than a 32-bit int holds. no-loop names itself
  // and must end in a refusal, not in a search without end. no-lost shows that equiv is read with
  // the template's own brand before it.
  const Case cases[] = {
      {"no-round", "its labels are round; only rectangular labels can be printed on"},
      {"no-disc", "its labels are CD labels; only rectangular labels can be printed on"},
      {"no-oval", "its labels are elliptic; only rectangular labels can be printed on"},
      {"no-small",
       "its labels (2.625 x 1 in) would hold a label job at 29 % of its size, and a job is "
       "printed at 60 % at least: that needs labels of 2.225 x 1.925 in or more"},
      {"no-unit", "its template cannot be read: width '2furlong' is no length"},
      {"no-count", "its template cannot be read: nx 'two' is no whole number"},
      {"no-empty", "it places no labels (no Layout)"},
      {"no-negative", "its label's size or margin is no size"},
      {"no-flood", "it places more than 2000 labels"},
      {"no-paper", "its paper 'Foolscap' is not known"},
      {"no-off", "its Layouts place every label off its paper"},
      {"no-loop", "it is another name for no-loop, which is not installed"},
      {"no-lost", "it is another name for no-nowhere, which is not installed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const stock::StockSheet found = library.Find(c.name);
    EXPECT_FALSE(found.sheet);
    EXPECT_EQ(found.refusal, c.refusal);
  }
}

// A slip in a Layout (the library has a few) would send labels off the sheet, printed nowhere.
TEST_F(TemplateReading, OnlyTheLabelsWhosePrintablePartIsOnThePaperAreFilled) {
  // The second Layout has rows at 0.5, 21.5 and 42.5 in on paper 11 in high, so one of its three
  // labels counts, beside ten of the first Layout.
  const stock::StockLibrary library = Library(R"(
  <Template brand="Slip" part="Rows" size="US-Letter">
    <Label-rectangle width="4in" height="1in"><Markup-margin size="0.1in"/>
      <Layout nx="1" ny="12" x0="-0.09in" y0="0.5in" dx="0" dy="1in"/>
      <Layout nx="1" ny="3" x0="4.5in" y0="0.5in" dx="0" dy="21in"/></Label-rectangle>
  </Template>
)");
  const stock::StockSheet found = library.Find("slip-rows");
  ASSERT_TRUE(found.sheet) << found.refusal;
  // Ten rows of the first Layout fit 11 in, the eleventh ends at 11.5 in; its margin 0.1 in
  // keeps the print on the paper where the label overhangs the left edge by 0.09 in.
  ASSERT_EQ(found.sheet->LabelsPerPage(), 11);
  // Dropped places leave no gap in the numbers. Places 0 and 1 are the first row, left and right;
  // from 2 on the left column stands alone, so place 10 is its tenth row, at 0.5 + 9 x 1 = 9.5 in.
  EXPECT_NEAR(found.sheet->LabelEdge(0).x, -0.09, kClose);
  EXPECT_NEAR(found.sheet->LabelEdge(1).x, 4.5, kClose);
  EXPECT_NEAR(found.sheet->LabelEdge(10).y, 9.5, kClose);
}

TEST_F(TemplateReading, ANameOfNoStockNamesTheNearestAndTheUsersOwnComeFirst) {
  const std::filesystem::path user = folder_ / "user";
  std::filesystem::create_directories(user);
  // The user's 5196 holds one label and the library's 3 x 3 = 9, so LabelsPerPage tells which of
  // the two was found.
  folder_.Write("user/mine.template", Templates(R"(
  <Template brand="Avery" part="5196" size="Other" width="4in" height="4in">
    <Label-rectangle width="3.75in" height="3.75in">
      <Layout nx="1" ny="1" x0="0.125in" y0="0.125in"/></Label-rectangle></Template>)"));
  stock::StockLibrary library = Library(R"(
  <Template brand="Avery" part="5196" size="US-Letter">
    <Label-rectangle width="2.75in" height="2.75in">
      <Layout nx="3" ny="3" x0="0.125in" y0="0.5in" dx="2.75in" dy="3in"/></Label-rectangle>
  </Template>
  <Template brand="Avery" part="5096" equiv="5196"/>
)");
  // The library returned above looks for the user's files in "none", so a second one is built over
  // the same templates with the real user folder.
  library = stock::StockLibrary({.library = {folder_ / "templates"}, .user = user});
  EXPECT_EQ(library.Find("avery-5196").sheet->LabelsPerPage(), 1) << "the user's own";
  EXPECT_EQ(library.Find("avery-5096").sheet->LabelsPerPage(), 1)
      << "an other name for a part is the part as the user has it";
  // Two letters swapped are one slip; a part typed alone lies within its maker's name.
  const std::string none = "no label stock of that name is installed; the nearest names: ";
  // 5169 is one swap away from 5196, but a swap and a changed digit away from 5096, which sets the
  // order of the two.
  EXPECT_TRUE(library.Find("Avery 5169").refusal.starts_with(none + "avery-5196, avery-5096, "))
      << library.Find("Avery 5169").refusal;
  EXPECT_TRUE(library.Find("5096").refusal.starts_with(none + "avery-5096, avery-5196, "))
      << library.Find("5096").refusal;
  // A file of the user's own that cannot be read may hold the stock sought: it is named.
  folder_.Write("user/home.xml", Templates(R"(<Template brand="Home" part="Disk">)"));
  // The Template element is left open, so home.xml is not well-formed. The library is built again
  // because the one before was made when that file did not exist yet.
  library = stock::StockLibrary({.library = {folder_ / "templates"}, .user = user});
  const std::string refusal = library.Find("home-disk").refusal;
  EXPECT_TRUE(refusal.starts_with(none)) << refusal;
  EXPECT_NE(refusal.find("; " + (user / "home.xml").string() + ": not XML: "), std::string::npos)
      << refusal;
}

TEST_F(TemplateReading, WithoutTheLibraryTheNameSaysWhichPackageBringsIt) {
  // Built directly and not with Library(), which would write paper sizes and templates. This test
  // creates neither folder.
  const stock::StockLibrary library({.library = {folder_ / "nothing"}, .user = folder_ / "none"});
  EXPECT_FALSE(library.Installed());
  EXPECT_EQ(library.Find("avery-5196").refusal,
            "no label templates are installed; the package glabels-data brings them");
}

TEST_F(TemplateReading, AFileOfOnesOwnWithOneTemplateOrAPartChosen) {
  // FromFile is given its file by path, so the library has no folders. A4 and US-Letter must still
  // be known, though this test writes no paper-sizes.xml.
  const stock::StockLibrary library({.library = {}, .user = {}});
  folder_.Write("one.xml", Templates(R"(
  <Template brand="Mine" part="Disk" size="A4">
    <Label-rectangle width="70mm" height="70mm"><Markup-margin size="3mm"/>
      <Layout nx="2" ny="4" x0="20mm" y0="8mm" dx="100mm" dy="70mm"/></Label-rectangle>
  </Template>)"));
  folder_.Write("two.xml", Templates(R"(
  <Template brand="Mine" part="Wide" size="US-Letter">
    <Label-rectangle width="4in" height="1in"><Layout nx="2" ny="10" x0="0" y0="0.5in"
      dx="4.25in" dy="1in"/></Label-rectangle></Template>
  <Template brand="Mine" part="Same" equiv="Wide"/>)"));
  folder_.Write("broken.xml", "<Glabels-templates><Template");
  const stock::StockSheet one = library.FromFile(folder_ / "one.xml", "");
  ASSERT_TRUE(one.sheet) << one.refusal;
  EXPECT_EQ(one.sheet->name, "mine-disk");
  EXPECT_EQ(one.sheet->LabelsPerPage(), 8);
  // An other name counts as a template of the file: Wide and Same make two, and an empty part does
  // not pick between them.
  EXPECT_EQ(library.FromFile(folder_ / "two.xml", "").refusal,
            "it holds 2 templates: choose one with --part (Wide, Same)");
  // The part is found in either case and without its brand. Same leads to Wide in the same file, 2
  // x 10 = 20 places, but keeps its own name.
  const stock::StockSheet same = library.FromFile(folder_ / "two.xml", "same");
  ASSERT_TRUE(same.sheet) << same.refusal;
  EXPECT_EQ(same.sheet->name, "mine-same");
  EXPECT_EQ(same.sheet->LabelsPerPage(), 20);
  EXPECT_EQ(library.FromFile(folder_ / "two.xml", "Tall").refusal,
            "it holds no part 'Tall', only Wide, Same");
  EXPECT_TRUE(library.FromFile(folder_ / "broken.xml", "").refusal.starts_with("not XML: "));
  EXPECT_EQ(library.FromFile(folder_ / "missing.xml", "").refusal,
            "cannot be read: No such file or directory");
}

// A slip of the shell's (a folder, a FIFO, a device where a file belongs) is refused at once:
// reading it would wait for ever or never end.
TEST_F(TemplateReading, WhatIsNoFileIsRefusedAtOnce) {
  const stock::StockLibrary library({.library = {}, .user = {}});
  std::filesystem::create_directories(folder_ / "folder.xml");
  // The test opens no writer for this FIFO, so a plain open for reading would block and hang the
  // run instead of failing it.
  ASSERT_EQ(::mkfifo((folder_ / "fifo.xml").c_str(), 0600), 0);
  // What the link leads to must be judged, not the link itself: the refusal expected is that of a
  // device.
  std::filesystem::create_symlink("/dev/zero", folder_ / "zero.xml");
  const std::pair<const char*, const char*> cases[] = {
      {"folder.xml", "cannot be read: a folder, not a file to read"},
      {"fifo.xml", "cannot be read: a FIFO, not a file to read"},
      {"zero.xml", "cannot be read: a device, not a file to read"},
  };
  for (const auto& [name, refusal] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(library.FromFile(folder_ / name, "").refusal, refusal);
  }
}

// A template file is data: an entity it declares is not expanded and a file it names is not
// read.
TEST_F(TemplateReading, AnEntityOrAnOutsideFileInATemplateIsNotFollowed) {
  // The text is a valid width on purpose: if the entity were followed, the label would be 4 x 1
  // in, which can be printed on, and a sheet would be found. With text that is no length the
  // template would be refused either way and the test would show nothing.
  folder_.Write("secret.txt", "4in");
  folder_.Write("hostile.xml", "<?xml version=\"1.0\"?>\n<!DOCTYPE t [<!ENTITY w SYSTEM \"" +
                                   (folder_ / "secret.txt").string() +
                                   "\">]>\n<Glabels-templates><Template brand=\"H\" part=\"1\" "
                                   "size=\"A4\"><Label-rectangle width=\"&w;\" height=\"1in\">"
                                   "<Layout nx=\"1\" ny=\"1\" x0=\"0\" y0=\"0\"/>"
                                   "</Label-rectangle></Template></Glabels-templates>\n");
  const stock::StockLibrary library({.library = {}, .user = {}});
  const stock::StockSheet found = library.FromFile(folder_ / "hostile.xml", "");
  EXPECT_FALSE(found.sheet);
  EXPECT_FALSE(found.refusal.empty());
}

}  // namespace
}  // namespace kestovar::testing
