#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "batch_fixture.h"
#include "host/machine/host_machine.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

class BatchCommand : public BatchFixture, public ::testing::Test {
 protected:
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
  EXPECT_NE(stream.find(" GAMES_1994" + std::string(11, ' ') + "  May 18,`87"), std::string::npos)
      << "the label as it stands, underscore and all, padded to 21";
  EXPECT_EQ(stream.substr(stream.find("\x1a") + 1),
            Interactive(unnamed, Params{}, LabelChoice{.name = "Unnamed"}) +
                Interactive(folder, Params{}, LabelChoice{.name = "Unnamed"}));
}

TEST_F(BatchCommand, WhenNoDiskIsLabelledNothingIsWritten) {
  const BatchRun run =
      Batch({"--params", params.string(), "-o", out.string(), Folder("empty", {}).string()});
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
  today.today = HostMachine({}, std::nullopt).Today();
  EXPECT_EQ(stream, Interactive(disk, Params{}, today));
}

TEST_F(BatchCommand, NameFromFileHeadsEachLabelWithItsOwnName) {
  const fs::path games = Folder("Games 1", {"PACMAN.EXE"});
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

Params Broken(std::string Params::*entry, const std::string& value) {
  Params params;
  params.*entry = value;
  return params;
}

TEST_F(BatchCommand, BadArgumentsSayOneLineAndWriteNothing) {
  const fs::path disk = Folder("disk", {"A.TXT"});
  const fs::path image = Image("-f 1440", {"B.TXT"});
  const std::string imageBefore = LastImage().Bytes();
  const std::string good = params.string();
  const fs::path shortFile = work.Path() / "short";
  std::ofstream(shortFile, std::ios::binary) << "0\r\n1\r\n0\r\n\x1a";
  const struct {
    std::vector<std::string> arguments;
    std::string says;
  } cases[] = {
      {{"-o", out.string(), disk.string(), (work.Path() / "missing.img").string()},
       "missing.img: no such image or folder"},
      {{"-o", out.string(), "/dev/null"}, "/dev/null: not an image, a folder or a block device"},
      {{"-o", (work.Path() / "nowhere" / "x.prn").string(), disk.string()},
       "nowhere: No such file or directory"},
      {{"-o", out.parent_path().string(), disk.string()}, "is a folder"},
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
      {{"-o", out.string(), "--params", "/dev/zero", disk.string()}, "not a regular file"},
      {{"-o", out.string(), "--params", work.Path().string(), disk.string()}, "not a regular file"},
      {{"-o", out.string(), "--params", shortFile.string(), disk.string()},
       "fewer than five values"},
      {{"-o", out.string(), "--params", WriteParams(Broken(&Params::readyFlag, "300")).string(),
        disk.string()},
       "ready flag 300"},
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
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_TRUE(run.report.empty()) << run.report;
    EXPECT_TRUE(FilesIn(out.parent_path()).empty());
  }
  EXPECT_EQ(LastImage().Bytes(), imageBefore);
}

}  // namespace
}  // namespace kestovar::testing
