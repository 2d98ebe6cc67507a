/*
 * Checks the two stages that turn a command line into a machine. ParseHostOptions reads the
 * arguments into options or an error text, and CompleteSetup then adds defaults, resolves paths
 * against the working folder and checks what depends on several options together. An empty error
 * means success in both stages, so tests look at it before the values. The help text and the
 * manual page are held to the same set of options.
 */
#include "host/host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/command_options.h"

namespace kestovar {
namespace {

using testing::ManualOptions;
using testing::TableOptions;

namespace fs = std::filesystem;

// Puts a program name in front, as in argv, so tests list only the real arguments. The vector is
// taken by value, so the insertion never touches the caller's list.
ParsedOptions Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "kestovar");
  return ParseHostOptions(arguments);
}

TEST(HostOptions, NoOptionsLeaveEverythingToTheDefaults) {
  const ParsedOptions parsed = Parse({});
  EXPECT_EQ(parsed.error, "");
  EXPECT_TRUE(parsed.options.drives.empty());
  // Absent rather than a default letter: defaults are filled in later by CompleteSetup, which can
  // then tell a given value from a missing one.
  EXPECT_FALSE(parsed.options.startDrive);
  EXPECT_TRUE(parsed.options.printers.empty());
  EXPECT_TRUE(parsed.options.ports.empty());
  EXPECT_FALSE(parsed.options.date);
  EXPECT_FALSE(parsed.options.help);
  EXPECT_FALSE(parsed.options.version);
}

TEST(HostOptions, GoodValuesAreTaken) {
  // Mixes the two spellings, "--drive VALUE" and "--drive=VALUE". A value is split at its first
  // '=', and the rest, spaces and '|' included, is kept as it stands.
  const ParsedOptions parsed =
      Parse({"--drive", "a=/tmp/disk", "--drive=B=rel/dir", "--start-drive", "b", "--lpt",
             "1=/dev/usb/lp0", "--lpt=2=|lp -o raw", "--lpt", "3=", "--port", "379=144",
             "--port=3bd=0", "--port", "0x279=255", "--date", "2024-02-29"});
  ASSERT_EQ(parsed.error, "");
  const HostOptions& o = parsed.options;
  // Letters are stored as capitals, but a relative folder stays relative until CompleteSetup knows
  // the working folder.
  EXPECT_EQ(o.drives, (std::map<char, fs::path>{{'A', "/tmp/disk"}, {'B', "rel/dir"}}));
  EXPECT_EQ(o.startDrive, 'B');
  // "3=" is kept as an entry with an empty target, which is not the same as leaving the option
  // out: it takes the printer away.
  EXPECT_EQ(o.printers,
            (std::map<int, std::string>{{1, "/dev/usb/lp0"}, {2, "|lp -o raw"}, {3, ""}}));
  // Addresses are hexadecimal in either case, with or without 0x, while values are decimal:
  // "379=144" becomes 0x379 with 144.
  EXPECT_EQ(o.ports, (std::map<int, int>{{0x379, 144}, {0x3BD, 0}, {0x279, 255}}));
  ASSERT_TRUE(o.date);
  EXPECT_EQ(o.date->year, 2024);
  EXPECT_EQ(o.date->month, 2);
  EXPECT_EQ(o.date->day, 29);
}

// The paper and look of the printers that draw, for every such target of the run.
TEST(HostOptions, DrawingOptionsReachTheSetup) {
  const ParsedOptions parsed =
      Parse({"--sheet", "a4-2x8", "--outline", "--look=dots", "--offset", "0.04in,-0.02in"});
  ASSERT_EQ(parsed.error, "");
  const MachineSetup setup = CompleteSetup(parsed.options, "/work/here", fs::path("/data"));
  EXPECT_EQ(setup.drawing.sheet.name, "a4-2x8");
  EXPECT_TRUE(setup.drawing.outline);
  EXPECT_EQ(setup.drawing.look, drawing::Look::kDots);
  // The stored offset is in inches, so values written with "in" arrive unchanged; bare numbers are
  // taken as millimetres.
  EXPECT_EQ(setup.drawing.offset, (drawing::SheetOffset{0.04, -0.02}));
  const ParsedOptions plain = Parse({});
  EXPECT_EQ(plain.options.drawing.sheet.name, "strip");
  EXPECT_FALSE(plain.options.drawing.outline);
  EXPECT_EQ(plain.options.drawing.look, drawing::Look::kFont);
  EXPECT_EQ(plain.options.drawing.offset, drawing::SheetOffset{});
}

TEST(HostOptions, HelpAndVersionAreFlags) {
  EXPECT_TRUE(Parse({"--help"}).options.help);
  EXPECT_TRUE(Parse({"-h"}).options.help);
  EXPECT_TRUE(Parse({"--version"}).options.version);
  EXPECT_TRUE(Parse({"-V"}).options.version);
}

TEST(HostOptions, EveryBadOptionIsNamedInItsMessage) {
  struct Case {
    std::vector<std::string> arguments;
    std::string error;
  };
  // Messages are compared whole, so a change of wording must be made here too. Repeats are found
  // after the value is normalised: "A" and "a" are one drive, "379" and "0x379" one port. Numbers
  // must be used up to their last character, which is why "12a" fails. The list.xml case needs a
  // working folder without a file of that name.
  const std::vector<Case> cases = {
      {{"--bogus"}, "unrecognised option '--bogus'"},
      {{"-x"}, "unrecognised option '-x'"},
      {{"--d=A=/x"}, "unrecognised option '--d=A=/x'"},  // ambiguous: --drive or --date
      {{"--help=yes"}, "option '--help' takes no value"},
      {{"--drive"}, "option --drive needs a value"},
      {{"--date"}, "option --date needs a value"},
      {{"stray"}, "unexpected argument 'stray': the program takes no arguments"},
      {{"--drive", "A"}, "--drive 'A': expected a drive letter, '=' and a folder (A=PATH)"},
      {{"--drive", "1=/x"}, "--drive '1=/x': expected a drive letter, '=' and a folder (A=PATH)"},
      {{"--drive", "AB=/x"}, "--drive 'AB=/x': expected a drive letter, '=' and a folder (A=PATH)"},
      {{"--drive", "A="}, "--drive 'A=': expected a drive letter, '=' and a folder (A=PATH)"},
      {{"--drive", "A=/x", "--drive", "a=/y"}, "--drive: drive A is given twice"},
      {{"--start-drive", "AA"}, "--start-drive 'AA': expected a drive letter"},
      {{"--start-drive", "3"}, "--start-drive '3': expected a drive letter"},
      {{"--lpt", "/tmp/x"}, "--lpt '/tmp/x': expected N=TARGET"},
      {{"--lpt", "4=/tmp/x"}, "--lpt '4=/tmp/x': the printer port must be 1, 2 or 3"},
      {{"--lpt", "0=/tmp/x"}, "--lpt '0=/tmp/x': the printer port must be 1, 2 or 3"},
      {{"--lpt", "one=/tmp/x"}, "--lpt 'one=/tmp/x': the printer port must be 1, 2 or 3"},
      {{"--lpt", "1=| "}, "--lpt '1=| ': the command after '|' is empty"},
      {{"--lpt", "2=a", "--lpt", "2=b"}, "--lpt: LPT2 is given twice"},
      {{"--sheet", "A4", "--part", "x"}, "--part: a part is chosen from a --sheet FILE.xml"},
      {{"--sheet", "list.xml"}, "--sheet 'list.xml': cannot be read: No such file or directory"},
      {{"--look", "ink"}, "--look 'ink': the look must be font or dots"},
      {{"--offset", "2"}, "--offset '2': expected X,Y in millimetres, or in inches as 0.05in,0in"},
      {{"--outline=yes"}, "option '--outline' takes no value"},
      {{"--port", "379"}, "--port '379': expected ADDR=VALUE"},
      {{"--port", "378=1"}, "--port '378=1': the address must be 379, 279 or 3BD"},
      {{"--port", "zz=1"}, "--port 'zz=1': the address must be 379, 279 or 3BD"},
      {{"--port", "379=256"}, "--port '379=256': the value must be a number from 0 to 255"},
      {{"--port", "379=-1"}, "--port '379=-1': the value must be a number from 0 to 255"},
      {{"--port", "379=12a"}, "--port '379=12a': the value must be a number from 0 to 255"},
      {{"--port", "379="}, "--port '379=': the value must be a number from 0 to 255"},
      {{"--port", "379=1", "--port", "0x379=2"}, "--port: port 0x379 is given twice"},
      {{"--date", "2023-02-29"}, "--date '2023-02-29': expected a real date as YYYY-MM-DD"},
      {{"--date", "2024-13-01"}, "--date '2024-13-01': expected a real date as YYYY-MM-DD"},
      {{"--date", "2024-04-31"}, "--date '2024-04-31': expected a real date as YYYY-MM-DD"},
      {{"--date", "0000-01-01"}, "--date '0000-01-01': expected a real date as YYYY-MM-DD"},
      {{"--date", "2024-1-01"}, "--date '2024-1-01': expected a real date as YYYY-MM-DD"},
      {{"--date", "18.05.1987"}, "--date '18.05.1987': expected a real date as YYYY-MM-DD"},
  };
  for (const Case& c : cases) {
    // Only the first argument is shown on a failure, so cases for the same option have to be told
    // apart by the message.
    EXPECT_EQ(Parse(c.arguments).error, c.error) << "arguments: " << c.arguments.front();
  }
}

TEST(HostOptions, ParsingTwiceStartsAfresh) {
  // The failed run also holds a good --drive A. If anything of it survived, the second run would
  // report drive A as given twice.
  ASSERT_NE(Parse({"--bogus", "--drive", "A=/x"}).error, "");
  const ParsedOptions parsed = Parse({"--drive", "A=/x"});
  EXPECT_EQ(parsed.error, "");
  EXPECT_EQ(parsed.options.drives.at('A'), "/x");
}

TEST(HostOptions, HelpNamesEveryOptionAndThePrinterFile) {
  const std::string help = HelpText();
  for (const char* word :
       {"--drive X=PATH", "--start-drive X", "--lpt N=TARGET", "--port ADDR=VALUE",
        "--date YYYY-MM-DD", "--sheet NAME", "--outline", "--look LOOK", "--offset X,Y",
        "letter-2x10", "a4-2x8", ".pdf, .png or .svg", "--help", "--version", "lpt1.prn",
        "XDG_DATA_HOME"}) {
    EXPECT_NE(help.find(word), std::string::npos) << word;
  }
}

TEST(HostOptions, TheManualNamesEveryOption) {
  // Equality works both ways: an option added to the table but not to the manual fails, and so
  // does one left in the manual after its removal.
  EXPECT_EQ(ManualOptions("kestovar.1"), TableOptions(HelpOf(HostOptionTable())));
}

// Runs both stages with a fixed working folder, so expected paths can be written out in full.
// Passing std::nullopt as the data folder stands for a user who has none.
struct SetupFixture : ::testing::Test {
  MachineSetup Complete(
      std::vector<std::string> arguments,
      const std::optional<fs::path>& data = fs::path("/home/u/.local/share/kestovar")) {
    const ParsedOptions parsed = Parse(std::move(arguments));
    // EXPECT rather than ASSERT, since GoogleTest's fatal assertions return without a value and
    // cannot be used in a function that returns one.
    EXPECT_EQ(parsed.error, "");
    return CompleteSetup(parsed.options, "/work/here", data);
  }
};

TEST_F(SetupFixture, DefaultsPutDriveAHereAndDriveCAndLpt1InTheDataFolder) {
  const MachineSetup setup = Complete({});
  EXPECT_EQ(setup.error, "");
  EXPECT_EQ(setup.drives, (std::map<char, fs::path>{{'A', "/work/here"},
                                                    {'C', "/home/u/.local/share/kestovar"}}));
  EXPECT_EQ(setup.startDrive, 'C');
  EXPECT_EQ(setup.printers,
            (std::map<int, std::string>{{1, "/home/u/.local/share/kestovar/lpt1.prn"}}));
  // A port whose printer has a target reads 223 and one without reads 255; by default only LPT1,
  // at 0x379, has a target.
  EXPECT_EQ(setup.ports, (std::map<int, int>{{0x379, 223}, {0x279, 255}, {0x3BD, 255}}));
  EXPECT_EQ(setup.dataFolder, fs::path("/home/u/.local/share/kestovar"));
  EXPECT_FALSE(setup.date);
}

TEST_F(SetupFixture, GivenValuesReplaceTheDefaults) {
  // Drive A's relative folder is joined to the working folder, giving /work/here/disk, while
  // absolute ones stay as given. "1=" removes the default LPT1, so no entry for it is left among
  // the printers.
  const MachineSetup setup =
      Complete({"--drive", "A=disk", "--drive", "C=/c", "--drive", "D=/d", "--start-drive", "D",
                "--lpt", "1=", "--lpt", "3=|cat", "--port", "3BD=144", "--date", "1987-05-18"});
  EXPECT_EQ(setup.error, "");
  EXPECT_EQ(setup.drives,
            (std::map<char, fs::path>{{'A', "/work/here/disk"}, {'C', "/c"}, {'D', "/d"}}));
  EXPECT_EQ(setup.startDrive, 'D');
  EXPECT_EQ(setup.printers, (std::map<int, std::string>{{3, "|cat"}}));
  // LPT1 was taken off: its port reads as no printer; LPT3's given value stands.
  EXPECT_EQ(setup.ports, (std::map<int, int>{{0x379, 255}, {0x279, 255}, {0x3BD, 144}}));
  // Empty although a data folder was offered: drive C and LPT1, the two defaults that lie in it,
  // have both been replaced.
  EXPECT_FALSE(setup.dataFolder);
  ASSERT_TRUE(setup.date);
  EXPECT_EQ(setup.date->year, 1987);
}

TEST_F(SetupFixture, TheDataFolderIsNeededOnlyForADefaultInIt) {
  EXPECT_EQ(Complete({}, std::nullopt).error,
            "no folder for the program's data: set XDG_DATA_HOME or HOME");
  // Replacing drive C is not enough, because the default LPT1 file still needs the data folder.
  EXPECT_EQ(Complete({"--drive", "C=/c"}, std::nullopt).error,
            "no folder for the program's data: set XDG_DATA_HOME or HOME");
  const MachineSetup setup = Complete({"--drive", "C=/c", "--lpt", "1=/p"}, std::nullopt);
  EXPECT_EQ(setup.error, "");
  EXPECT_FALSE(setup.dataFolder);
  // The printer's file alone brings the data folder into use.
  EXPECT_EQ(Complete({"--drive", "C=/c"}).dataFolder, fs::path("/home/u/.local/share/kestovar"));
}

TEST_F(SetupFixture, TheStartDriveMustHaveAFolder) {
  // Without options only A and C have folders. The parser accepts B as a letter; the check waits
  // for CompleteSetup, where the drive map is complete.
  EXPECT_EQ(Complete({"--start-drive", "B"}).error,
            "--start-drive: drive B has no folder; give one with --drive B=PATH");
  EXPECT_EQ(Complete({"--start-drive", "a"}).error, "");
}

TEST(PrinterStatus, PortsOfPrinterDevicesAskTheDeviceUnlessGiven) {
  ParsedOptions parsed =
      ParseHostOptions({"kestovar", "--lpt", "1=/dev/usb/lp0", "--lpt", "2=/dev/lp1", "--lpt",
                        "3=/tmp/lp3.prn", "--port", "279=144"});
  ASSERT_EQ(parsed.error, "");
  const MachineSetup setup = CompleteSetup(parsed.options, "/work", "/data");
  // Maps a status port to its printer number. LPT2 is a device too, but its given value 144 takes
  // precedence, and LPT3 goes to an ordinary file, so LPT1 alone is left to ask.
  EXPECT_EQ(setup.devicePorts, (std::map<int, int>{{0x379, 1}}));
  // 0x379 keeps its ordinary value of 223 here even though its device is to be asked.
  EXPECT_EQ(setup.ports, (std::map<int, int>{{0x379, 223}, {0x279, 144}, {0x3BD, 223}}));
}

}  // namespace
}  // namespace kestovar
