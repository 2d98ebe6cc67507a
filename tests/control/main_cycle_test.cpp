#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "control/program_entry.h"
#include "host/drives/host_drives.h"
#include "support/screen_text.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

const Text kF1 = ExtendedKey(59), kDown = ExtendedKey(80);
const std::string kShippedData = KESTOVAR_BINARY_DIR "/data";

// The whole program on drives A (the diskette) and C (the program's files, current at start).
class WholeProgram : public ::testing::Test {
 protected:
  WholeProgram() {
    a.Write("README.TXT", "x");
    a.Write("LETTER.DOC", "x");
    a.Write("NOTES", "x");
  }

  void ShipParameterFile() { fs::copy_file(kShippedData + "/INITIAL2", c.Path() / "INITIAL2"); }
  void ShipHelpOn(const TempFolder& folder) {
    for (const auto& entry : fs::directory_iterator(kShippedData)) {
      if (entry.path().extension() == ".HLP")
        fs::copy_file(entry, folder.Path() / entry.path().filename());
    }
  }
  void Keys(std::initializer_list<Text> keys) {
    for (const Text& key : keys) t->console.Add(key);
  }
  bool Shows(const std::string& text) const {
    for (int row = 1; row <= 25; ++row) {
      if (GlyphRow(t->grid(), row).find(text) != std::string::npos) return true;
    }
    return false;
  }
  // Runs until the script ends; the exit status when the program ended instead.
  std::optional<int> Run() {
    try {
      RunProgram(t->program, t->state());
    } catch (const ScriptEnded&) {
      return std::nullopt;
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return std::nullopt;
  }
  std::string Printed() { return t->printers.received[1]; }

  TempFolder a, c;
  std::unique_ptr<TestProgram> t = std::make_unique<TestProgram>(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
};

TEST_F(WholeProgram, ANormalStartShowsTheVersionOnTheCredits) {
  ShipParameterFile();
  Run();
  EXPECT_EQ(GlyphRow(t->grid(), 1), "Ver 1.16");
  EXPECT_TRUE(Shows("Press any key"));
  EXPECT_EQ(t->state().parameters.settings.PortParam, "LPT1");
  EXPECT_FALSE(t->state().parameters.ParamsNotLoaded);
  EXPECT_EQ(t->state().printer.codes.LineSpaceNames, 18) << "the printer codes were set";
}

TEST_F(WholeProgram, WithoutAParameterFileEscSkipsTheCreditsAndEveryPassWarns) {
  Keys({"\x1b"});  // at the recovery screen's drive letter
  Run();
  EXPECT_TRUE(Shows("The Parameter file `INITIAL2' was not loaded"));
  EXPECT_TRUE(t->program.marker.text.empty()) << "the credits never ran";
  EXPECT_TRUE(t->state().parameters.ParamsNotLoaded);

  // Continue, leave the exit unconfirmed: the next pass warns again.
  t = std::make_unique<TestProgram>(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
  Keys({"\x1b", "c", "x", "a"});
  Run();
  EXPECT_TRUE(Shows("Operation will be un-predicable"));
  EXPECT_EQ(t->program.colours.cyan, 7) << "no monitor type: the monochrome scheme";
}

TEST_F(WholeProgram, ALabelJobThenANewPassKeepsTheLabelOptionsAndEmptiesTheNames) {
  ShipParameterFile();
  Keys({"z", "c", "n", ExtendedKey(117), "W", "o", "r", "k", "\r", "a", "r"});
  Run();
  const std::string first = Printed();
  EXPECT_NE(first.find("README.TXT"), std::string::npos);
  EXPECT_NE(first.find("Work"), std::string::npos);
  EXPECT_EQ(first.find("May 18,`87"), std::string::npos) << "no date was asked for";
  EXPECT_TRUE(Shows("'C`ontinue      ESCape    'P`arameters")) << "a new pass shows the menu";
  EXPECT_EQ(t->state().labelJob.LabelName, "Work                 ");
  EXPECT_FALSE(t->state().labelJob.IncludeDate);
  for (int i = 1; i <= LabelJob::kNameTableSize; ++i) {
    EXPECT_TRUE(t->state().labelJob.NameTable[i].empty()) << i;
  }
}

TEST_F(WholeProgram, HelpFromTheLabelOptionsShowsTheMainMenuAfreshAndThePassGoesOn) {
  ShipParameterFile();
  ShipHelpOn(a);  // the current drive once the pass has begun
  Keys({"z", "c", kF1, "\x1b", "c", "y", "\r", "a"});
  Run();
  EXPECT_TRUE(Shows("'R`eturn    'P`rint another"));
  EXPECT_NE(Printed().find("LETTER.DOC"), std::string::npos);
  EXPECT_EQ(t->printers.opens[1], 1) << "one label, one job";
}

TEST_F(WholeProgram, LeavingThePreviewsLeavesNothingPending) {
  ShipParameterFile();
  Keys({"z", "q", "1", "\x1b", "3", "\x1b", "x", "c", "y", "\r", "a"});
  Run();
  EXPECT_TRUE(Shows("'R`eturn    'P`rint another"));
  EXPECT_EQ(t->printers.opens[1], 1);
}

TEST_F(WholeProgram, ParametersLeftWithXApplyFromTheNextPass) {
  ShipParameterFile();
  Keys({"z", "p", kDown, "2", "x", "x", "c", "y", "\r", "a"});
  Run();
  const std::string printed = Printed();
  EXPECT_NE(printed.find("\x1b"
                         "3\x0c"),
            std::string::npos)
      << "type 2 spacing";
  EXPECT_EQ(printed.find("\x1b"
                         "3\x12"),
            std::string::npos)
      << "no type 1 spacing left";
  EXPECT_EQ(c.Read("INITIAL2").substr(0, 6), "0 \r\n1\r") << "nothing was saved";
}

TEST_F(WholeProgram, ASaveWithoutALoadedFileLoadsItFromTheDriveNamedAndShowsTheCredits) {
  Keys({"\x1b",              // start-up recovery: go on without parameters
        "c", "p", "x", "s",  // warning, menu, editor, save
        "C", "\r"});         // the recovery screen of the save names drive C
  // C holds the file only once start-up has looked for it and the warning is showing.
  t->console.onPoll = [this](long poll) {
    if (poll == 1) ShipParameterFile();
  };
  Run();
  EXPECT_FALSE(t->state().parameters.ParamsNotLoaded);
  EXPECT_EQ(t->state().parameters.settings.MonitorParam, "C");
  EXPECT_TRUE(Shows("Press any key")) << "start-up's credits follow the load";
}

// Help at the closing prompt, then a smaller diskette in the same pass: no name of the first
// one may reach the second label.
TEST_F(WholeProgram, ASecondJobInOnePassPrintsOnlyItsOwnNames) {
  ShipParameterFile();
  ShipHelpOn(c);
  for (const auto& entry : fs::directory_iterator(a.Path())) fs::remove(entry);
  for (int i = 1; i <= 50; ++i) a.Write("OLD" + std::to_string(100 + i) + ".TXT", "x");
  bool swapped = false;
  t->console.onPoll = [&](long) {
    if (swapped || !Shows("Cannot Find HELP files")) return;
    for (const auto& entry : fs::directory_iterator(a.Path())) fs::remove(entry);
    for (int i = 1; i <= 10; ++i) a.Write("NEW" + std::to_string(100 + i) + ".TXT", "x");
    swapped = true;
  };
  Keys({"z", "c", "y", "\r", "a",  // the first job
        kF1, "c", "\r", "\x1b",    // help from the closing prompt, found on drive C
        "c", "y", "\r", "a"});     // the second job, on the main menu shown afresh
  Run();
  ASSERT_TRUE(swapped);
  const std::string printed = Printed();
  const std::size_t second = printed.find("NEW101.TXT");
  ASSERT_NE(second, std::string::npos);
  EXPECT_NE(printed.find("OLD150.TXT"), std::string::npos) << "the first job printed all";
  EXPECT_EQ(printed.find("OLD", second), std::string::npos) << printed.substr(second);
  EXPECT_EQ(t->state().labelJob.NameCount, 10);
}

// Help at the first pass's parameter warning comes back before the pass chose drive A and
// the colour scheme.
TEST_F(WholeProgram, HelpFromTheFirstWarningStillShowsAVisibleMenuAndListsDriveA) {
  ShipHelpOn(c);  // the drive current at start
  Keys({"\x1b", kF1, "\x1b", "c", "y", "\r"});
  bool menuSeen = false;
  t->console.onPoll = [&](long) {
    if (Shows("For information about other R A R Ovevor products")) {
      menuSeen = true;
      EXPECT_EQ(t->grid().At(6, 14).attribute, 0x07) << "the menu text is white on black";
    }
  };
  Keys({"a"});
  const auto status = Run();
  EXPECT_TRUE(menuSeen) << "the main menu was never shown";
  EXPECT_EQ(t->state().labelJob.NameTable[1], "LETTER.DOC");
  EXPECT_EQ(t->state().labelJob.NameTable[3], "README.TXT");
  EXPECT_EQ(t->state().labelJob.NameCount, 3) << "drive A was listed, not drive C";
  EXPECT_EQ(status, std::nullopt) << "no port was ever named: the labels go to LPT1";
  EXPECT_NE(Printed().find("LETTER.DOC"), std::string::npos);
  EXPECT_FALSE(fs::exists(c.Path() / "README.TXT")) << "an empty port is no file name";
}

// Without parameters the screens reached from the first warning must still be visible.
TEST_F(WholeProgram, TheFirstWarningsExitAndHelpRecoveryScreensAreVisible) {
  Keys({"\x1b", "x"});
  Run();
  ASSERT_TRUE(Shows("Press Same Key Again"));
  EXPECT_EQ(t->grid().At(16, 31).attribute, 0x70) << "black on white, not black on black";

  t = std::make_unique<TestProgram>(std::make_unique<HostDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
  Keys({"\x1b", kF1});
  Run();
  ASSERT_TRUE(Shows("Cannot Find HELP files"));
  EXPECT_EQ(t->grid().At(10, 29).attribute, 0x07);
  EXPECT_EQ(t->grid().At(9, 17).attribute, 0x8F) << "the blinking bright white frame";
}

TEST_F(WholeProgram, TheExitEndsWithTheClosingCredits) {
  ShipParameterFile();
  Keys({"z", "\x1b", "\x1b", "\r"});
  EXPECT_EQ(Run(), 0);
  EXPECT_TRUE(Shows("Your Complimentary Copy of"));
  EXPECT_FALSE(Shows("Press any key"));
  EXPECT_EQ(t->grid().cursor.row, 2);
  EXPECT_EQ(t->grid().cursor.column, 1);
}

// Folders whose listing takes long: the screen shown while it runs is what the user sees.
class SlowListingDrives : public HostDrives {
 public:
  using HostDrives::HostDrives;
  std::vector<DirectoryEntry> ListFiles() override {
    if (whileListing) whileListing();
    return HostDrives::ListFiles();
  }
  std::function<void()> whileListing;
};

bool FrameShows(const ScreenGrid& frame, const std::string& text) {
  for (int row = 1; row <= 25; ++row) {
    if (GlyphRow(frame, row).find(text) != std::string::npos) return true;
  }
  return false;
}

// A slow drive and a slow printer: each shows what the program is doing while it works.
TEST_F(WholeProgram, TheScreenIsPresentedWhileTheDriveAndThePrinterWork) {
  for (int i = 1; i <= 40; ++i) a.Write("F" + std::to_string(100 + i) + ".DAT", "x");
  auto drives = std::make_unique<SlowListingDrives>(
      std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C');
  SlowListingDrives& slow = *drives;
  t = std::make_unique<TestProgram>(std::move(drives));
  ShipParameterFile();
  std::string shownWhileListing = "nothing presented";
  slow.whileListing = [&] {
    if (!t->console.frames.empty()) shownWhileListing = GlyphRow(t->console.frames.back(), 25);
  };
  std::string shownWhilePrinting = "nothing presented";
  t->printers.onWrite = [&](int) {
    if (!t->console.frames.empty()) shownWhilePrinting = GlyphRow(t->console.frames.back(), 13);
  };
  Keys({"z", "c", "y", "\r", "a"});
  Run();
  ASSERT_TRUE(Shows("'R`eturn    'P`rint another"));
  EXPECT_NE(shownWhileListing.find("Checking Drive Status"), std::string::npos)
      << shownWhileListing;
  EXPECT_NE(shownWhilePrinting.find("Printing 43  Filenames to Label"), std::string::npos)
      << shownWhilePrinting;
  // The running count is shown between the names, before the printing screen.
  const auto& frames = t->console.frames;
  const auto counting = std::find_if(frames.begin(), frames.end(), [](const ScreenGrid& f) {
    return FrameShows(f, "Reading File Directory # 2");
  });
  const auto printing = std::find_if(frames.begin(), frames.end(),
                                     [](const ScreenGrid& f) { return FrameShows(f, "Printing"); });
  EXPECT_TRUE(counting < printing) << "no count before the printing screen";
}

// A hand-edited parameter file is as usable as one the editor wrote: nothing in it is opened as
// a file and nothing stops the program.
TEST_F(WholeProgram, DamagedParameterFilesTakeTheEditorsCorrections) {
  const struct {
    const char* name;
    std::string file;
    int port;
    std::string shown[3];  // tab, type and port, as the parameter screen shows them
  } cases[] = {
      {"a file name as the port", "5\r\n2\r\n0\r\nREADME.TXT\r\nC\r\n", 1, {"5 ", "2", "LPT1"}},
      {"the parameter file as the port",
       "5\r\n2\r\n0\r\nC:INITIAL2\r\nC\r\n",
       1,
       {"5 ", "2", "LPT1"}},
      {"a device that is no printer port", "5\r\n3\r\n0\r\nPRN\r\nC\r\n", 1, {"5 ", "3", "LPT1"}},
      {"an empty port", "5\r\n4\r\n0\r\n\r\nC\r\n", 1, {"5 ", "4", "LPT1"}},
      {"a port in small letters and a colon",
       "5\r\n1\r\n0\r\nlpt2:\r\nC\r\n",
       2,
       {"5 ", "1", "LPT2"}},
      {"a type out of range", "99\r\n7\r\n0\r\nLPT3\r\nC\r\n", 3, {"40", "1", "LPT3"}},
      {"an empty type", "-3\r\n\r\n0\r\nLPT1\r\nC\r\n", 1, {"0 ", "1", "LPT1"}},
      {"a type written as a decimal", "5\r\n1.0\r\n0\r\nLPT2\r\nC\r\n", 2, {"5 ", "1", "LPT2"}},
      // The comma splits the line: every later value moves up one place.
      {"a stray comma", "40,x\r\n0\r\nLPT2\r\nC\r\n", 2, {"40", "1", "LPT2"}},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    for (const bool labelJob : {false, true}) {
      for (const auto& entry : fs::directory_iterator(c.Path())) fs::remove(entry);
      c.Write("INITIAL2", k.file);
      t = std::make_unique<TestProgram>(std::make_unique<HostDrives>(
          std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
      if (labelJob) {
        Keys({"z", "c", "y", "\r", "a"});
      } else {
        Keys({"z", "p"});
      }
      ASSERT_EQ(Run(), std::nullopt) << "the program ended";
      if (labelJob) {
        EXPECT_NE(t->printers.received[k.port].find("LETTER.DOC"), std::string::npos);
      } else {
        ASSERT_TRUE(Shows("Program Parameters"));
        EXPECT_EQ((GlyphRow(t->grid(), 6) + " ").substr(64, 2), k.shown[0]);
        EXPECT_EQ(GlyphRow(t->grid(), 8).substr(64, 1), k.shown[1]);
        EXPECT_EQ(GlyphRow(t->grid(), 12).substr(61, 4), k.shown[2]);
      }
      std::set<std::string> names;
      for (const auto& entry : fs::directory_iterator(c.Path())) {
        names.insert(entry.path().filename().string());
      }
      EXPECT_EQ(names, std::set<std::string>{"INITIAL2"}) << "a file was written";
      EXPECT_EQ(c.Read("INITIAL2"), k.file);
      EXPECT_EQ(a.Read("README.TXT"), "x");
    }
  }
}

// A paste answers the read it came to and nothing after it: a menu or a question takes its
// first key, a field its characters up to the line end, and the rest is dropped with one beep.
// The same keys typed answer each screen in turn, as keys do.
TEST_F(WholeProgram, APasteNeverAnswersALaterDialogue) {
  const Text kCtrlEnd = ExtendedKey(117);
  struct Case {
    const char* what;
    std::vector<Text> before;  // typed
    std::string pasted;        // "" when the keys are typed instead
    std::string typed;         // typed instead of the paste, or after it
    std::string shows;         // the screen waiting when the keys have been read
    std::string notShown;
    Text labelName;  // "" when no name was entered
    int prints;
    int beeps;
  };
  const std::string question = "Should the printed label include today's date ?";
  const std::string dated = "The  printed label will include today's date";
  const std::string diskette = "Install Target Diskette in Drive A";
  const std::string closing = "'R`eturn    'P`rint another";
  const Text nameWork = "Work                 ";
  const std::vector<Case> cases = {
      {"letters at the main menu", {"z"}, "CY", "", question, dated, "", 0, 1},
      {"typed at the main menu", {"z"}, "", "CY", "today's date (", question, "", 0, 0},
      {"a name with a line end",
       {"z", "c", "n", kCtrlEnd},
       "Name\nMORE",
       "",
       "``Name  ",
       diskette,
       "",
       0,
       1},
      {"the field's own Enter after it",
       {"z", "c", "n", kCtrlEnd},
       "Name\nMORE",
       "\r",
       diskette,
       "MORE",
       "Name                 ",
       0,
       1},
      {"yes at the date question",
       {"z", "c"},
       "Yes",
       "\r",
       diskette,
       "",
       "Diskette Directory   ",
       0,
       1},
      {"typed at the date question",
       {"z", "c"},
       "",
       "Yes\r",
       diskette,
       "",
       "esskette Directory   ",
       0,
       0},
      {"any key at the diskette prompt",
       {"z", "c", "n", kCtrlEnd, "W", "o", "r", "k", "\r"},
       "aP",
       "",
       closing,
       "",
       nameWork,
       1,
       1},
      {"typed at the diskette prompt",
       {"z", "c", "n", kCtrlEnd, "W", "o", "r", "k", "\r"},
       "",
       "aP",
       closing,
       "",
       nameWork,
       2,
       0},
  };
  for (const Case& k : cases) {
    t = std::make_unique<TestProgram>(std::make_unique<HostDrives>(
        std::map<char, fs::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
    if (!fs::exists(c.Path() / "INITIAL2")) ShipParameterFile();
    for (const Text& key : k.before) t->console.Add(key);
    if (!k.pasted.empty()) t->console.AddPaste(k.pasted);
    t->console.AddText(k.typed);
    // Start-up's own beep is not the paste's.
    int beepsBefore = 0;
    t->console.onPoll = [&](long poll) {
      if (poll == static_cast<long>(k.before.size())) beepsBefore = t->console.beeps;
    };
    ASSERT_EQ(Run(), std::nullopt) << k.what;
    EXPECT_TRUE(Shows(k.shows)) << k.what << "\n" << GlyphRow(t->grid(), 17);
    if (!k.notShown.empty()) {
      EXPECT_FALSE(Shows(k.notShown)) << k.what;
    }
    if (!k.labelName.empty()) {
      EXPECT_EQ(t->state().labelJob.LabelName, k.labelName) << k.what;
    }
    EXPECT_EQ(t->printers.opens[1], k.prints) << k.what;
    EXPECT_EQ(t->console.beeps - beepsBefore, k.beeps) << k.what;
  }
}

}  // namespace
}  // namespace kestovar::testing
