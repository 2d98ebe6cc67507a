/*
 * Runs the batch on folders and diskette images the tests make, and checks its exit status, its
 * report and the bytes it writes. The expected stream is not stored: Interactive gives what the
 * program prints for one disk, and a batch must equal those streams joined in argument order, with
 * nothing for a refused disk. The two agree only when both use the same parameters and date, so
 * tests that compare streams fix the date or ask the host for today's. Status 0 means every disk
 * was labelled, 1 that some disk was refused, 2 that the arguments were rejected.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "batch/batch_options.h"
#include "batch_fixture.h"
#include "host/machine/host_machine.h"
#include "support/command_options.h"
#include "support/ordinary_user.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The output has a folder to itself, so a test can show that neither a stream nor a leftover of
// one was written by finding the folder empty.
class BatchCommand : public BatchFixture, public ::testing::Test {
 protected:
  // Built from work, which belongs to the base class and so exists before this member. The
  // constructor body then makes the folder, as the batch refuses an output whose folder is
  // missing.
  fs::path out = work.Path() / "out" / "labels.prn";
  BatchCommand() { fs::create_directories(out.parent_path()); }
};

TEST_F(BatchCommand, ARefusedDiskIsReportedAndSkippedAndTheOthersAreLabelled) {
  const fs::path first = Folder("first", {"ONE.TXT"});
  const fs::path empty = Folder("empty", {});
  const fs::path last = Folder("last", {"TWO.TXT"});
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "-o",
                              out.string(), first.string(), empty.string(), last.string()});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.report,
            "3 images, 2 labels, 1 refused\nrefused " + empty.string() + ": no files to list\n");
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(first, Params{}, LabelChoice{}) +
                        Interactive(last, Params{}, LabelChoice{}));
}

TEST_F(BatchCommand, DamagedImagesAmongGoodOnesAreReportedAndSkipped) {
  const fs::path good = Image("-f 1440", {"GOOD.TXT"});
  const fs::path truncated = Image("-f 1440", {"LOST.TXT"});
  // LastImage() is the image made by the latest Image call, so each damage must be done before the
  // next image is made. 1024 bytes keep the boot sector and one sector more: the layout can still
  // be read but the rest of the diskette is gone, hence "damaged" and not "not a diskette image".
  LastImage().Truncate(1024);
  const fs::path zeroed = Image("-f 720", {"LOST.TXT"});
  LastImage().Patch(0, std::string(512, '\0'));
  const fs::path text = work / "notes.img";
  std::ofstream(text) << "not a diskette at all";
  const fs::path empty = Image("-f 1440", {});
  const fs::path alsoGood = Image("-f 2880", {"ALSO.TXT"});

  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "-o",
                              out.string(), good.string(), truncated.string(), zeroed.string(),
                              text.string(), empty.string(), alsoGood.string()});
  EXPECT_EQ(run.status, 1);
  const std::string report = run.report;
  EXPECT_TRUE(report.starts_with("6 images, 2 labels, 4 refused\n")) << report;
  for (const fs::path& refused : {truncated, zeroed, text, empty}) {
    EXPECT_NE(report.find("refused " + refused.string() + ": "), std::string::npos) << refused;
  }
  EXPECT_NE(report.find(truncated.string() + ": a damaged diskette image"), std::string::npos)
      << report;
  EXPECT_NE(report.find(text.string() + ": not a FAT12 or FAT16 diskette image"), std::string::npos)
      << report;
  EXPECT_NE(report.find(empty.string() + ": no files to list"), std::string::npos) << report;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(good, Params{}, LabelChoice{}) +
                        Interactive(alsoGood, Params{}, LabelChoice{}));
}

TEST_F(BatchCommand, ImagesTheProgramReadsAreLabelledAsItLabelsThem) {
  // A DOS 1 diskette without a layout in its boot sector, one cut after its files, and one
  // whose first file's chain leaves the volume: each is labelled with the names DIR lists.
  const fs::path dos1 = Image("-f 320", {"DOS1.COM", "README"});
  // Bytes 11 to 61 hold the layout, from the bytes per sector to the file system type; 11 + 51 =
  // 62, where the boot code begins. The jump and the name before them stay.
  LastImage().Patch(11, std::string(51, '\0'));
  const fs::path cut = Image("-f 1440", {"CUT.TXT", "SHORT.DOC"});
  // A 1440 KB diskette has 1 boot sector, 18 sectors of FAT and 14 of root directory, so its files
  // begin at sector 33. Keeping 40 sectors keeps the directory and the first 7 sectors of data.
  LastImage().Truncate(40 * 512);
  const fs::path damaged = Image("-f 720", {"BROKEN.DAT", "WHOLE.TXT"});
  // On a 720 KB diskette the root directory begins at sector 7, after 1 boot sector and 2 FATs of
  // 3 sectors. Byte 26 of its first entry is the file's first cluster, low byte first: F0 0F is
  // 0x0FF0, or 4080, far beyond the 713 clusters of the volume.
  LastImage().Patch(7 * 512 + 26, "\xF0\x0F");
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "-o",
                              out.string(), dos1.string(), cut.string(), damaged.string()});
  EXPECT_EQ(run.status, 0) << run.report << run.errors;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(dos1, Params{}, LabelChoice{}) +
                        Interactive(cut, Params{}, LabelChoice{}) +
                        Interactive(damaged, Params{}, LabelChoice{}));
  // The comparison above would also pass if both left a name out, so a name from each diskette is
  // looked for.
  for (const char* name : {"DOS1.COM", "SHORT.DOC", "BROKEN.DAT"}) {
    EXPECT_NE(stream.find(name), std::string::npos) << name;
  }
}

TEST_F(BatchCommand, NameFromVolumeTakesTheLabelOrElseTheName) {
  const fs::path games = Image("-f 1440 -v GAMES_1994", {"PACMAN.EXE"});
  const fs::path unnamed = Image("-f 1440", {"DEAR.TXT"});
  const fs::path folder = Folder("folder", {"NOTE.TXT"});
  const BatchRun run =
      Batch({"--params", params.string(), "--date", "1987-05-18", "--name-from", "volume", "--name",
             "Unnamed", "-o", out.string(), games.string(), unnamed.string(), folder.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  // The volume label is the heading as if typed into the label name field, underscore and all.
  EXPECT_EQ(stream, Interactive(games, Params{}, LabelChoice{.name = "GAMES_1994"}) +
                        Interactive(unnamed, Params{}, LabelChoice{.name = "Unnamed"}) +
                        Interactive(folder, Params{}, LabelChoice{.name = "Unnamed"}));
}

TEST_F(BatchCommand, WhenNoDiskIsLabelledNothingIsWritten) {
  const BatchRun run =
      Batch({"--params", params.string(), "-o", out.string(), Folder("empty", {}).string()});
  // A batch that labels nothing still ends with 1, not with the 2 of bad arguments, and the output
  // is not created even as an empty file.
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.report.find("not written"), std::string::npos) << run.report;
  EXPECT_TRUE(FilesIn(out.parent_path()).empty());
}

// An output named through a symbolic link is the file the link points to.
TEST_F(BatchCommand, AStreamNamedThroughALinkIsWrittenWhereTheLinkPoints) {
  const fs::path disk = Folder("disk", {"A.TXT"});
  std::ofstream(out) << "earlier";
  const fs::path link = work.Path() / "link.prn";
  fs::create_symlink(out, link);
  const BatchRun run = Batch(
      {"--params", params.string(), "--date", "1987-05-18", "-o", link.string(), disk.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  // Renaming a finished file over the name given would turn the link into a plain file and leave
  // "earlier" in the target.
  EXPECT_TRUE(fs::is_symlink(link));
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(disk, Params{}, LabelChoice{}));
}

TEST_F(BatchCommand, WithoutParamsItUsesTheProgramsOwnFileAndSeedsItAsTheProgramDoes) {
  const fs::path disk = Folder("disk", {"A.TXT", "B.TXT"});
  const BatchRun run = Batch({"-o", out.string(), disk.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_TRUE(fs::exists(work.Path() / "data" / "INITIAL2"));
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  LabelChoice today;
  // With no --date the batch prints today's date, so the expected label asks the host for it in
  // place of the fixed date of a default LabelChoice.
  today.today = HostMachine({}, std::nullopt).Today();
  EXPECT_EQ(stream, Interactive(disk, Params{}, today));
}

TEST_F(BatchCommand, NameFromFileHeadsEachLabelWithItsOwnName) {
  const fs::path games = Folder("Games 1", {"PACMAN.EXE"});
  // This name has 21 characters, the most that --name accepts, so it must head the label uncut.
  const fs::path letters = Folder("Letters to the editor", {"DEAR.TXT"});
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "--name-from",
                              "file", "-o", out.string(), games.string(), letters.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(games, Params{}, LabelChoice{.name = "Games 1"}) +
                        Interactive(letters, Params{},
                                    LabelChoice{.name = "Letters to the edi"
                                                        "tor"}));
}

TEST_F(BatchCommand, CopiesOfAStreamAreEachImagesJobAgainBeforeTheNext) {
  const fs::path one = Folder("one", {"ONE.TXT"});
  const fs::path two = Image("-f 720", {"TWO.TXT", "THREE.TXT"});
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "--copies", "3",
                              "-o", out.string(), one.string(), two.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.report, "2 images, 6 labels, 0 refused\n");
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  const std::string first = Interactive(one, Params{}, LabelChoice{});
  const std::string second = Interactive(two, Params{}, LabelChoice{});
  // The copies of one image stay together; a whole pass repeated three times would give first,
  // second, first, second and so on.
  EXPECT_EQ(stream, first + first + first + second + second + second);
}

TEST_F(BatchCommand, AFolderNamedByADotIsHeadedByItsOwnName) {
  const fs::path games = Folder("Games 1", {"PACMAN.EXE"});
  // The last part of this path is ".", which would be the heading if the name were taken from the
  // path as written.
  const BatchRun run = Batch({"--params", params.string(), "--date", "1987-05-18", "--name-from",
                              "file", "-o", out.string(), (games / ".").string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(games, Params{}, LabelChoice{.name = "Games 1"}));
}

TEST_F(BatchCommand, AParameterFileWithLineFeedsAloneIsReadAsWithCrLf) {
  const Params chosen{.tab = "12", .type = "4", .readyFlag = "223", .port = "LPT2", .monitor = "M"};
  const fs::path edited = work.Path() / "edited";
  // The same five values as above, in the order of the fields, with no carriage return before each
  // line feed. A reader that split only at CR LF would see a single value.
  std::ofstream(edited, std::ios::binary) << "12\n4\n223\nLPT2\nM\n";
  const fs::path disk = Folder("disk", {"A.TXT", "B.TXT"});
  const BatchRun run = Batch(
      {"--params", edited.string(), "--date", "1987-05-18", "-o", out.string(), disk.string()});
  EXPECT_EQ(run.status, 0) << run.errors;
  std::ifstream file(out, std::ios::binary);
  const std::string stream{std::istreambuf_iterator<char>(file), {}};
  EXPECT_EQ(stream, Interactive(disk, chosen, LabelChoice{}));
}

// The table is the one list of options: the help is made from it, the manual is held to it.
TEST(BatchHelp, TheManualNamesEveryOptionAndTheHelpFitsEightyColumns) {
  // GoogleTest does not allow TEST and TEST_F in one suite, so this test, which needs no fixture,
  // has a suite of its own. An option added to the table but not to the manual, or left only in
  // the manual, fails here.
  EXPECT_EQ(ManualOptions("kestovar-batch.1"), TableOptions(HelpOf(BatchOptionTable())));
  const std::string help = BatchHelpText();
  // The short forms, as the other commands list them.
  EXPECT_NE(help.find("  -h, --help "), std::string::npos);
  EXPECT_NE(help.find("  -V, --version "), std::string::npos);
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// Worded as an unreadable image is, not as a damaged diskette.
TEST_F(BatchCommand, AnUnreadableFolderCannotBeRead) {
  const fs::path locked = Folder("locked", {"SECRET.TXT"});
  // Search permission without read permission: the folder is found, but its names cannot be
  // listed, so the refusal comes from reading it and not from a missing folder.
  fs::permissions(locked, fs::perms::owner_write | fs::perms::owner_exec);
  const std::string refusal =
      "1 image, 0 labels, 1 refused\nrefused " + locked.string() +
      ": cannot be read: Permission denied\nno label was made: " + out.string() + " not written\n";
  // Permission bits do not bind root: the batch runs as an ordinary user, who tells the outcome.
  const int outcome = AsOrdinaryUser(work.Path(), [&] {
    const BatchRun run = Batch({"--params", params.string(), "-o", out.string(), locked.string()});
    // The result has to travel as one number: 0 when status and report both match, else 10 plus
    // the status, so 11 means the right status with another report and 12 means rejected
    // arguments.
    return run.status == 1 && run.report == refusal ? 0 : 10 + run.status;
  });
  EXPECT_EQ(outcome, 0);
}

// Default parameters with one entry replaced, chosen through a pointer to member, so that a
// refusal can be laid to that entry.
Params Broken(std::string Params::*entry, const std::string& value) {
  Params params;
  params.*entry = value;
  return params;
}

TEST_F(BatchCommand, BadArgumentsSayOneLineAndWriteNothing) {
  const fs::path disk = Folder("disk", {"A.TXT"});
  const fs::path image = Image("-f 1440", {"B.TXT"});
  // One row names this image as the output; its bytes are kept to show at the end that it was not
  // overwritten. It must stay the last image made, or LastImage() would mean another.
  const std::string imageBefore = LastImage().Bytes();
  const std::string good = params.string();
  const std::string pdf = (out.parent_path() / "labels.pdf").string();
  const std::string csvOut = (out.parent_path() / "labels.csv").string();
  const fs::path shortFile = work.Path() / "short";
  // Gives the last row a file that exists, since that row names it both as image and as report;
  // otherwise the row could fail as a missing image.
  std::ofstream(image.string() + ".csv") << "an image by its name";
  // Three values and the DOS end-of-file byte, where the parameter file needs five values.
  std::ofstream(shortFile, std::ios::binary) << "0\r\n1\r\n0\r\n\x1a";
  // Several rows stand just outside a limit: a name of 22 characters where 21 are allowed, 100
  // copies where 99 are, place 21 on a sheet of 20 labels and place 17 on one of 16.
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"-o", out.string(), "--strict", disk.string(), (work.Path() / "missing.img").string()},
       "missing.img: no such image or folder"},
      {{"-o", out.string(), "/dev/null"}, "/dev/null: not an image, a folder or a block device"},
      {{"-o", (work.Path() / "nowhere" / "x.prn").string(), disk.string()},
       "nowhere: No such file or directory"},
      {{"-o", out.parent_path().string(), disk.string()}, "a folder, never replaced"},
      {{"-o", image.string(), disk.string(), image.string()}, "would replace an image"},
      {{"-o", out.string(), "--sheet", "a4-2x8", disk.string()}, "--sheet"},
      {{"-o", out.string()}, "no image"},
      {{disk.string()}, "no output"},
      {{"-o", out.string(), "--jobs", "0", disk.string()}, "--jobs '0'"},
      {{"-o", out.string(), "--offset", "1mm", disk.string()}, "--offset '1mm': expected X,Y"},
      {{"-o", out.string(), "--date", "2026-02-30", disk.string()}, "--date '2026-02-30'"},
      {{"-o", out.string(), "--name-from", "label", disk.string()}, "--name-from 'label'"},
      {{"-o", out.string(), "--name", "M\xc3\xbcller", disk.string()}, "printable ASCII"},
      {{"-o", out.string(), "--name", std::string(22, 'x'), disk.string()}, "at most 21"},
      {{"-o", out.string(), "--colour", disk.string()}, "unrecognised option '--colour'"},
      {{"-o", out.string(), "--params", (work.Path() / "none").string(), disk.string()},
       "none: No such file or directory"},
      {{"-o", out.string(), "--params", "/dev/zero", disk.string()},
       "a device, not a file to read"},
      {{"-o", out.string(), "--params", work.Path().string(), disk.string()},
       "a folder, not a file to read"},
      {{"-o", out.string(), "--params", shortFile.string(), disk.string()},
       "fewer than five values"},
      {{"-o", out.string(), "--params", WriteParams(Broken(&Params::readyFlag, "300")).string(),
        disk.string()},
       "ready flag 300"},
      // Only a drawing has places, edges and looks; a printer prints where its paper is.
      {{"-o", out.string(), "--first", "2", disk.string()}, "--first: a place on a sheet"},
      {{"-o", out.string(), "--outline", disk.string()}, "--outline: label edges are drawn"},
      {{"-o", out.string(), "--look", "dots", disk.string()}, "--look: a look is for"},
      {{"-o", pdf, "--first", "2", disk.string()}, "--first 2: the strip has no used places"},
      {{"-o", pdf, "--sheet", "strip", "--first", "2", disk.string()}, "the strip"},
      {{"-o", pdf, "--sheet", "letter-2x10", "--first", "21", disk.string()},
       "--first 21: a letter-2x10 sheet has 20 labels"},
      {{"-o", pdf, "--sheet", "a4-2x8", "--first", "17", disk.string()},
       "--first 17: an a4-2x8 sheet has 16 labels"},
      {{"-o", pdf, "--sheet", "a4-2x8", "--first", "0", disk.string()}, "--first '0'"},
      {{"-o", pdf, "--sheet", "a4-2x8", "--first", "2nd", disk.string()}, "--first '2nd'"},
      {{"-o", pdf, "--look", "smooth", disk.string()}, "font or dots"},
      {{"-o", out.string(), "--copies", "0", disk.string()}, "--copies '0': expected"},
      {{"-o", out.string(), "--copies", "100", disk.string()}, "from 1 to 99"},
      {{"-o", out.string(), "--copies", "two", disk.string()}, "--copies 'two'"},
      {{"-o", out.string(), "--report", (work.Path() / "r.txt").string(), disk.string()},
       "must end in .csv, .json, .xml or .html"},
      {{"-o", csvOut, "--report", csvOut, disk.string()}, "the report would replace the labels"},
      {{"-o", out.string(), "--report", (work.Path() / "nowhere" / "r.csv").string(),
        disk.string()},
       "nowhere/r.csv: No such file or directory"},
      {{"-o", out.string(), "--report", image.string() + ".csv", image.string() + ".csv"},
       "the report would replace an image"},
  };
  for (const auto& c : cases) {
    // A later --params takes the place of this one.
    std::vector<std::string> arguments = {"--params", good};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const BatchRun run = Batch(arguments);
    SCOPED_TRACE(c.says);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.errors.find(c.says), std::string::npos) << run.errors;
    EXPECT_TRUE(run.errors.starts_with("kestovar-batch: ")) << run.errors;
    // Exactly one line feed, with the prefix at the start, means a single message: a second
    // complaint or a usage text after it would fail.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.report.empty()) << run.report;
    EXPECT_TRUE(FilesIn(out.parent_path()).empty());
  }
  // The output folder does not hold this image, so the row that names it as the output needs a
  // check of its own.
  EXPECT_EQ(LastImage().Bytes(), imageBefore);
}

}  // namespace
}  // namespace kestovar::testing
