/*
 * Drives the previews menu and its pages with scripted keys and compares what is left in the
 * screen grid, in text and in colour. A test chooses the monitor, which settles the colour scheme,
 * queues its keys and then runs the browser. With a run through TestProgram::Run the browser keeps
 * going until the script is used up, so the grid holds the last screen drawn. Ways out that end in
 * an exception are tested by calling BrowsePreviews directly. The first tests use a made-up book
 * whose lines name their own page and number; the ProductPreviews tests check the shipped one.
 */
#include "info/product_previews.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "info/preview_texts.h"
#include "previews_menu_reference.h"
#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"
#include "ui/screen_pos.h"

namespace kestovar::testing {
namespace {

using C = ColorScheme;

// Turns attribute bytes into the letters of the expected pictures. The high digit is the
// background and the low one the foreground: 0x1E is colour 14 on colour 1, 0x17 colour 7 on
// colour 1.
const std::map<int, char> kColourLegend = {{0x1E, 'y'}, {0x17, 'b'}};
const std::map<int, char> kMonochromeLegend = {{0x07, 'k'}};
const Text kEscape = "\x1B";
const Text kF1 = ExtendedKey(59);
constexpr const char* kPrompt = "Press ESCape key to Return";

std::string Blanks(int count) { return std::string(count, ' '); }
// The text must not exceed 80 characters: a negative count would become a huge size and make the
// string constructor throw.
std::string Padded(const std::string& text) {
  return text + Blanks(80 - static_cast<int>(text.size()));
}

// Pages that say which page and line they are, so a test sees what was drawn where.
PreviewBook TestBook() {
  // The last title is 14 characters long with its "- ", the longest that the shipped titles may
  // be.
  PreviewBook book{{"- One", "- Two", "- Three", "- Four", "- Five", "- Six", "- Twelve Chars"},
                   {}};
  for (int page = 1; page <= PreviewBook::kEntries; ++page) {
    PreviewPage& p = book.pages[page - 1];
    p.foreground = SchemeColour(&C::white);
    p.background = SchemeColour(&C::blue);
    for (int line = 1; line <= PreviewPage::kLines; ++line) {
      p.lines[line - 1] = "Page " + std::to_string(page) + " line " + std::to_string(line);
    }
  }
  return book;
}

class PreviewsTest : public ::testing::Test {
 protected:
  // Has to run before Browse: the scheme is chosen from the monitor setting, so the setting is
  // stored first.
  void Prepare(const char* monitor) {
    ProgramState& s = t.state();
    s.parameters.settings.MonitorParam = monitor;
    ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
    SetBoxChars(t.program.box);
  }
  void Keys(std::initializer_list<Text> keys) {
    for (const Text& k : keys) t.console.Add(k);
  }
  // Returns when the queued keys run out, so a test without keys sees the menu as first drawn.
  void Browse() {
    t.Run([&] { BrowsePreviews(t.program, book); });
  }
  // An empty result means that text and colours both match.
  std::string MenuDifferences() {
    return CompareScreen(t.grid(), kMenuText, kMenuColourAttributes, kColourLegend);
  }
  bool ShowsPage(int page) {
    return RowText(t.grid(), 2) == Padded("Page " + std::to_string(page) + " line 1");
  }

  TestProgram t;
  // Built anew for each test, so a test may change its lines without touching the others.
  PreviewBook book = TestBook();
};

TEST_F(PreviewsTest, MenuOnAColourMonitor) {
  Prepare("C");
  Browse();
  EXPECT_EQ(MenuDifferences(), "");
  EXPECT_EQ(RowText(t.grid(), 25), std::string(80, '\0')) << "row 25 keeps the cleared code 0";
}

TEST_F(PreviewsTest, MenuOnAMonochromeMonitorIsWhiteOnBlack) {
  Prepare("M");
  Browse();
  const std::string white(80, 'k');
  // The 25 entries point into the one string above, which must live as long as the array.
  const char* const attributes[25] = {
      white.c_str(), white.c_str(), white.c_str(), white.c_str(), white.c_str(),
      white.c_str(), white.c_str(), white.c_str(), white.c_str(), white.c_str(),
      white.c_str(), white.c_str(), white.c_str(), white.c_str(), white.c_str(),
      white.c_str(), white.c_str(), white.c_str(), white.c_str(), white.c_str(),
      white.c_str(), white.c_str(), white.c_str(), white.c_str(), white.c_str()};
  EXPECT_EQ(CompareScreen(t.grid(), kMenuText, attributes, kMonochromeLegend), "");
}

TEST_F(PreviewsTest, OtherKeysOnTheMenuAreReadAndChangeNothing) {
  Prepare("C");
  // The digits 8, 9 and 0 lie just outside the entries 1 to 7.
  Keys({"8", "9", "0", "a", "Q", "v", "m", "\r", " ", ExtendedKey(72), ExtendedKey(60)});
  Browse();
  EXPECT_TRUE(t.console.keys.empty()) << "every key was read";
  EXPECT_EQ(MenuDifferences(), "");
}

TEST_F(PreviewsTest, XOrEscOnTheMenuShowTheMainMenuAfresh) {
  for (const Text& key : {Text("X"), Text("x"), kEscape}) {
    TestProgram fresh;
    ProgramState& s = fresh.state();
    s.parameters.settings.MonitorParam = "C";
    ChooseColorScheme(s.parameters.settings.MonitorParam, fresh.program.colours);
    SetBoxChars(fresh.program.box);
    fresh.console.Add(key);
    // A key that must stay unread: one left in the queue shows that leaving took a single key.
    fresh.console.Add("C");
    EXPECT_THROW(BrowsePreviews(fresh.program, book), ShowMainMenuAfresh) << key;
    EXPECT_EQ(fresh.console.keys.size(), 1u) << key;
  }
}

TEST_F(PreviewsTest, F1OpensTheHelpFromTheMenuAndFromAPage) {
  Prepare("C");
  Keys({kF1});
  EXPECT_THROW(BrowsePreviews(t.program, book), HelpOpened);

  TestProgram onPage;
  onPage.state().parameters.settings.MonitorParam = "C";
  ChooseColorScheme(onPage.state().parameters.settings.MonitorParam, onPage.program.colours);
  SetBoxChars(onPage.program.box);
  onPage.console.Add("4");
  onPage.console.Add(kF1);
  EXPECT_THROW(BrowsePreviews(onPage.program, book), HelpOpened);
  // The exception leaves the grid as it was, so the page can still be read from it.
  EXPECT_EQ(RowText(onPage.grid(), 2), Padded("Page 4 line 1"));
}

TEST_F(PreviewsTest, OnAPageOnlyEscLeavesAndItLeadsBackToTheMenu) {
  Prepare("C");
  Keys({"3", "X", "q", ExtendedKey(72)});
  // The prompt is blotted out before "X" is read: the page writes it again for the next key.
  t.console.onPoll = [&](long poll) {
    // Polls count from 0: poll 0 takes the "3", poll 1 the "X". The 26 dots cover columns 27 to
    // 52, exactly the prompt.
    if (poll == 1) PrintAt(t.platform, 25, 27, std::string(26, '.'));
  };
  Browse();
  EXPECT_TRUE(ShowsPage(3));
  EXPECT_EQ(RowText(t.grid(), 25, 27, 26), kPrompt);

  TestProgram back;
  back.state().parameters.settings.MonitorParam = "C";
  ChooseColorScheme(back.state().parameters.settings.MonitorParam, back.program.colours);
  SetBoxChars(back.program.box);
  back.console.Add("3");
  back.console.Add(kEscape);
  back.Run([&] { BrowsePreviews(back.program, book); });
  EXPECT_EQ(CompareScreen(back.grid(), kMenuText, kMenuColourAttributes, kColourLegend), "");
}

TEST_F(PreviewsTest, ALineLongerThanTheRowRunsOnIntoTheNext) {
  Prepare("C");
  // 85 characters: 80 fill row 2 and "bcdef" starts row 3, where "XY" then replaces "bc" and
  // leaves "XYdef".
  book.pages[0].lines[0] = std::string(80, 'a') + "bcdef";
  book.pages[0].lines[1] = "XY";
  book.pages[0].lines[21] = std::string(80, 'z') + "tail";
  Keys({"1"});
  Browse();
  EXPECT_EQ(RowText(t.grid(), 2), std::string(80, 'a'));
  EXPECT_EQ(RowText(t.grid(), 3), Padded("XYdef")) << "the next line overwrites the run-on";
  EXPECT_EQ(RowText(t.grid(), 23), std::string(80, 'z'));
  EXPECT_EQ(RowText(t.grid(), 24), Padded("tail"));
  EXPECT_EQ(RowText(t.grid(), 25, 27, 26), kPrompt);
}

TEST_F(PreviewsTest, LeavingAfterSeveralPagesLeavesNothingPending) {
  Prepare("C");
  // "X" and "A" are ignored on pages 5 and 7, and "9" on the menu; "x" then leaves, with "C" and
  // Enter still queued.
  Keys({"1", kEscape, "5", "X", kEscape, "7", "A", kEscape, "9", "x", "C", "\r"});
  EXPECT_THROW(BrowsePreviews(t.program, book), ShowMainMenuAfresh);
  ASSERT_EQ(t.console.keys.size(), 2u) << "the keys after the exit are left to the main menu";
  EXPECT_EQ(t.console.keys.front().key, "C");
  EXPECT_EQ(MenuDifferences(), "");
}

// The shipped pages, each in its own colours; on a monochrome monitor all are white on black.
TEST(ProductPreviews, ShippedPagesInTheirColours) {
  const struct {
    // Indexed by page less one: page 6 in colour is 0x47, colour 7 on colour 4.
    const char* monitor;
    int attributes[PreviewBook::kEntries];
  } monitors[] = {{"C", {0x1E, 0x17, 0x07, 0x0A, 0x0C, 0x47, 0x1E}},
                  {"M", {0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07}}};
  const PreviewBook& shipped = ShippedPreviews();
  for (const auto& monitor : monitors) {
    for (int page = 1; page <= PreviewBook::kEntries; ++page) {
      TestProgram t;
      t.state().parameters.settings.MonitorParam = monitor.monitor;
      ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
      SetBoxChars(t.program.box);
      t.console.Add(std::to_string(page));
      t.Run([&] { ProductPreviews(t.program); });
      const std::string where = std::string(monitor.monitor) + " page " + std::to_string(page);
      const std::string colours(80, 'p');
      for (int row = 1; row <= 25; ++row) {
        // The legend knows just the expected attribute, so 80 times 'p' means that the whole row
        // has it.
        EXPECT_EQ(AttributeRow(t.grid(), row, {{monitor.attributes[page - 1], 'p'}}), colours)
            << where << " row " << row;
      }
      EXPECT_EQ(RowText(t.grid(), 1), Blanks(80)) << where;
      for (int line = 1; line <= PreviewPage::kLines; ++line) {
        EXPECT_EQ(RowText(t.grid(), line + 1), Padded(shipped.pages[page - 1].lines[line - 1]))
            << where << " line " << line;
      }
      EXPECT_EQ(RowText(t.grid(), 24), Blanks(80)) << where;
      // 26 + 26 + 28 makes the 80 columns. Around the prompt the cells hold code 0, not blanks,
      // unlike rows 1 and 24.
      EXPECT_EQ(RowText(t.grid(), 25), std::string(26, '\0') + kPrompt + std::string(28, '\0'))
          << where;
    }
  }
}

TEST(ProductPreviews, ShippedMenuShowsTheShippedTitles) {
  TestProgram t;
  t.state().parameters.settings.MonitorParam = "C";
  ChooseColorScheme(t.state().parameters.settings.MonitorParam, t.program.colours);
  SetBoxChars(t.program.box);
  t.Run([&] { ProductPreviews(t.program); });
  for (int entry = 1; entry <= PreviewBook::kEntries; ++entry) {
    const Text& title = ShippedPreviews().titles[entry - 1];
    // Entry 1 is on row 9 and entry 7 on row 21. From column 33 come a blank, the digit and the
    // title, hence the 2 added to its length.
    EXPECT_EQ(RowText(t.grid(), 7 + 2 * entry, 33, 2 + static_cast<int>(title.size())),
              " " + std::to_string(entry) + title);
  }
}

// What the screens rely on: short titles, lines that fit a row, and no control codes, which
// would beep, clear or move the cursor instead of showing.
TEST(ProductPreviews, ShippedTextsFitTheScreen) {
  const PreviewBook& shipped = ShippedPreviews();
  auto printable = [](const Text& text) {
    for (char c : text) {
      if (Code(c) < 32) return false;
    }
    return true;
  };
  for (const Text& title : shipped.titles) {
    EXPECT_EQ(title.substr(0, 2), "- ") << title;
    EXPECT_GT(title.size(), 2u) << title;
    EXPECT_LE(title.size(), 14u) << title;
    EXPECT_TRUE(printable(title)) << title;
  }
  for (const PreviewPage& page : shipped.pages) {
    int written = 0;
    for (const Text& line : page.lines) {
      // A longer line would spill into the row below.
      EXPECT_LE(line.size(), 80u) << line;
      EXPECT_TRUE(printable(line)) << line;
      if (!line.empty()) ++written;
    }
    // Catches a page left mostly empty: with 22 lines, at least 12 would need text.
    EXPECT_GT(written, PreviewPage::kLines / 2) << page.lines[0];
  }
}

}  // namespace
}  // namespace kestovar::testing
