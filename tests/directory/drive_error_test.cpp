/*
 * Brings CheckDriveStatus to its error screen with host folders that yield no listing, then checks
 * the screen, the keys that leave it and the state afterwards. The onPoll hook can fill the folder
 * while the program waits, like a diskette put in late. Tests that need to know how the call ended
 * invoke it directly and catch its exceptions; the others go through Run, which ends when no key
 * is left.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "directory/drive_status.h"
#include "directory_fixture.h"
#include "support/screen_text.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// Element 0 is row 1, so the frame covers rows 10 to 14 and the message stands in row 11 from
// column 30.
const char* const kErrorText[25] = {"",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "                        ┌──────────────────────────────┐",
                                    "                        │    Disk Drive is Not Ready   │",
                                    "                        │                              │",
                                    "                        │  'T`ry again       'R`eturn  │",
                                    "                        └──────────────────────────────┘",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    "",
                                    ""};

// Everything in the listing's blue but the texts; the frame is as hidden as the listing.
const std::string kBlue(80, 'b');
// 29 + 23 + 28 = 80 letters, one per column. The yellow part covers columns 30 to 52, exactly the
// 23 characters of the message.
const std::string kMessageColours =
    std::string(29, 'b') + std::string(23, 'y') + std::string(28, 'b');
// Also 80 letters: 27 + 2 + 17 + 1 + 6 + 27. The two W letters fall on column 29, the T, and
// column 47, the R.
const std::string kPromptColours = std::string(27, 'b') + "yW" + std::string(17, 'y') + "W" +
                                   std::string(6, 'y') + std::string(27, 'b');
// These pointers go into the strings above, so the array must stay below them: objects in one
// source file are initialised in order of definition, and an earlier array would call c_str on
// strings not yet constructed.
const char* const kErrorColours[25] = {
    kBlue.c_str(),           kBlue.c_str(), kBlue.c_str(),          kBlue.c_str(), kBlue.c_str(),
    kBlue.c_str(),           kBlue.c_str(), kBlue.c_str(),          kBlue.c_str(), kBlue.c_str(),
    kMessageColours.c_str(), kBlue.c_str(), kPromptColours.c_str(), kBlue.c_str(), kBlue.c_str(),
    kBlue.c_str(),           kBlue.c_str(), kBlue.c_str(),          kBlue.c_str(), kBlue.c_str(),
    kBlue.c_str(),           kBlue.c_str(), kBlue.c_str(),          kBlue.c_str(), kBlue.c_str()};
const std::map<int, char> kLegend = {{0x01, 'b'}, {0x0E, 'y'}, {0x0F, 'W'}};

TEST(DriveErrorScreen, EveryListingFailureLooksTheSame) {
  const struct {
    const char* what;
    std::function<void(const fs::path&)> make;
    fs::path driveA;  // relative to the folder
  } cases[] = {
      {"a missing folder", [](const fs::path&) {}, "missing"},
      {"an empty folder", [](const fs::path&) {}, "."},
      {"only subdirectories",
       [](const fs::path& f) { fs::create_directories(f / "SUB" / "INNER"); }, "."},
      {"only dot-files", [](const fs::path& f) { std::ofstream(f / ".profile") << "x"; }, "."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    c.make(folder.Path());
    DirectoryProgram p(folder.Path() / c.driveA);
    p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
    EXPECT_EQ(CompareScreen(p.t.grid(), kErrorText, kErrorColours, kLegend), "");
    EXPECT_EQ(p.t.console.polls, 1) << "waiting for a key";
    EXPECT_FALSE(p.t.platform.Handling());
  }
}

// One value for each way the call can end in the table: a normal return, RestartCycle, ScriptEnded
// or HelpOpened.
enum class Outcome { kCaptured, kRestart, kWaiting, kHelp };

TEST(DriveErrorScreen, KeysAsATable) {
  const Text kUp = ExtendedKey(72);
  const struct {
    const char* what;
    std::vector<Text> keys;
    Outcome outcome;
  } cases[] = {
      {"T", {"T"}, Outcome::kCaptured},
      {"t", {"t"}, Outcome::kCaptured},
      {"R", {"R"}, Outcome::kRestart},
      {"r", {"r"}, Outcome::kRestart},
      {"other keys, then t", {"\r", "\x1b", "x", kUp, "5", " ", "t"}, Outcome::kCaptured},
      {"other keys only", {"\r", "\x1b", "x", kUp, ExtendedKey(60)}, Outcome::kWaiting},
      {"F1", {ExtendedKey(59)}, Outcome::kHelp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    DirectoryProgram p(folder.Path());
    for (const Text& key : c.keys) p.t.console.Add(key);
    // The diskette goes in while the error screen waits.
    p.t.console.onPoll = [&](long poll) {
      // Only the first poll writes the files, after the first listing has already failed. Keys
      // other than T must still leave the error screen up, although the drive now has nine files
      // to list.
      if (poll == 0) WriteNumberedFiles(folder, 9);
    };
    Outcome outcome = Outcome::kCaptured;
    try {
      CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob);
    } catch (const RestartCycle&) {
      outcome = Outcome::kRestart;
    } catch (const ScriptEnded&) {
      outcome = Outcome::kWaiting;
    } catch (const HelpOpened&) {
      outcome = Outcome::kHelp;
    }
    EXPECT_EQ(outcome, c.outcome);
    if (outcome == Outcome::kCaptured) {
      EXPECT_EQ(p.Names(), NumberedNames(1, 9));
      EXPECT_EQ(RowText(p.t.grid(), 1, 1, 12), "F001    .DAT");
    } else {
      EXPECT_EQ(CompareScreen(p.t.grid(), kErrorText, kErrorColours, kLegend), "");
      // Each key costs one poll, and a script that runs dry costs one more: five ignored keys make
      // six polls, while a lone R makes one.
      EXPECT_EQ(p.t.console.polls,
                static_cast<long>(c.keys.size()) + (outcome == Outcome::kWaiting ? 1 : 0));
    }
  }
}

TEST(DriveErrorScreen, TryingAgainOnAStillEmptyDriveShowsTheScreenAgain) {
  TempFolder folder;
  DirectoryProgram p(folder.Path());
  p.t.console.AddText("TT");
  p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
  // Two for the T keys and a third that finds no key after the last failure.
  EXPECT_EQ(p.t.console.polls, 3);
  EXPECT_EQ(CompareScreen(p.t.grid(), kErrorText, kErrorColours, kLegend), "");
  // A count of 1 with an empty first name is the starting state, not one captured file; the failed
  // attempts must leave it so.
  EXPECT_EQ(p.t.state().labelJob.NameCount, 1);
  EXPECT_EQ(p.t.state().listing.ListingRow, 1);
  EXPECT_EQ(p.t.state().labelJob.NameTable[1], "");
}

TEST(DriveErrorScreen, TheFailureClosesTheOpenChannels) {
  TempFolder folder;
  DirectoryProgram p(folder.Path());
  p.t.platform.OpenFile('O', 3, "LPT2");
  p.t.Run([&] { CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob); });
  EXPECT_FALSE(p.t.platform.IsOpen(3));
  // The printer has received only the end-of-file byte sent as the channel was closed. The index
  // follows LPT2, not channel 3.
  EXPECT_EQ(p.t.printers.received[2], "\x1a");
}

// The trap covers the listing only: a failure before or after it ends the program.
TEST(DriveTrap, IsDisarmedOnEveryWayOut) {
  const struct {
    const char* what;
    int files;
    std::vector<Text> keys;
  } cases[] = {
      {"after a capture", 3, {}},
      {"after trying again", 0, {"t"}},
      {"after returning", 0, {"r"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    WriteNumberedFiles(folder, c.files);
    DirectoryProgram p(folder.Path());
    for (const Text& key : c.keys) p.t.console.Add(key);
    p.t.console.onPoll = [&](long) { WriteNumberedFiles(folder, 3); };
    try {
      CheckDriveStatus(p.t.program, p.t.state().listing, p.t.state().labelJob);
    } catch (const RestartCycle&) {
    }
    EXPECT_EQ(p.t.console.polls, static_cast<long>(c.keys.size()));
    // Row 26 lies below the 25-row screen, so the read fails on purpose. ProgramEnd shows that no
    // trap is armed; an armed one would give TrappedFailure.
    EXPECT_THROW(p.t.platform.ReadCell(26, 1, CellPart::kCharacter), ProgramEnd);
  }
}

}  // namespace
}  // namespace kestovar::testing
