// kestovar-render as a user runs it: arguments, exit status, messages and the files it writes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>

#include "drawing/output_format.h"
#include "render/render_arguments.h"
#include "support/archived_diskette.h"
#include "support/background_command.h"
#include "support/command_options.h"
#include "support/diskette_image.h"
#include "support/ordinary_user.h"
#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/scripted_host.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

CommandResult RunRender(const std::string& arguments) {
  return RunShellCommand(std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render " + arguments +
                         " 2>&1");
}

// With the files it writes limited to the size: a disk that fills up under it.
CommandResult RunRenderWithin(int bytes, const std::string& arguments) {
  return RunShellCommand("trap '' XFSZ; ulimit -f " + std::to_string(bytes / 512) + "; " +
                         std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render " + arguments +
                         " 2>&1");
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

class RenderCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two lines ESC 3 24 apart.
    folder_.Write("job.prn",
                  "\x1b"
                  "3\x18"
                  "FIRST\r\nSECOND\r\n\x1a");
  }
  std::string In(const std::string& name) const {
    return ShellQuoted((folder_.Path() / name).string());
  }
  TempFolder folder_;
};

TEST_F(RenderCommand, BadArgumentsExitWithTwo) {
  const struct {
    const char* arguments;
    const char* message;
  } cases[] = {
      {"", "expected the printer stream"},
      {"job.prn", "expected the printer stream"},
      {"job.prn out.pdf extra.pdf", "expected the printer stream"},
      {"job.prn out.txt", "must end in .pdf, .png or .svg"},
      {"--type 5 job.prn out.pdf", "--type '5'"},
      {"--type job.prn out.pdf", "--type 'job.prn'"},
      {"--sheet letter job.prn out.pdf", "the nearest names: letter-2x10"},
      {"--sheet avery-5160 job.prn out.pdf", "that needs labels of 2.225 x 1.925 in or more"},
      {"--sheet avery-3274.2 job.prn out.pdf", "its labels are round; only rectangular"},
      {"--sheet avery-5824 job.prn out.pdf", "its labels are CD labels; only rectangular"},
      {"--sheet begalabel-v-100 job.prn out.pdf", "its labels are elliptic; only rectangular"},
      {"--look smooth job.prn out.pdf", "font or dots"},
      {"--offset 1 job.prn out.pdf", "--offset '1': expected X,Y"},
      {"--colour job.prn out.pdf", "unrecognised option '--colour'"},
      {"job.prn out.pdf --sheet", "--sheet needs a value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const CommandResult outcome = RunRender(c.arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_TRUE(Contains(outcome.output, c.message)) << outcome.output;
    EXPECT_TRUE(Contains(outcome.output, "see kestovar-render --help"));
  }
}

TEST_F(RenderCommand, HelpNamesEveryOptionAndSheet) {
  const CommandResult outcome = RunRender("--help");
  EXPECT_EQ(outcome.status, 0);
  for (const char* part : {"--type", "--sheet", "--outline", "--look", "--offset", "strip",
                           "letter-2x10", "a4-2x8", "OUT-2.png"}) {
    EXPECT_TRUE(Contains(outcome.output, part)) << part;
  }
}

TEST(RenderOptions, TheManualNamesEveryOption) {
  EXPECT_EQ(ManualOptions("kestovar-render.1"), TableOptions(HelpOf(render::RenderOptionTable())));
}

TEST_F(RenderCommand, InputItCannotReadExitsWithOne) {
  for (const std::string& input : {In("missing.prn"), In("")}) {
    const CommandResult outcome = RunRender(input + " " + In("out.pdf"));
    EXPECT_EQ(outcome.status, 1) << input;
    EXPECT_TRUE(Contains(outcome.output, "cannot read")) << outcome.output;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "out.pdf"));
  const CommandResult unwritable = RunRender(In("job.prn") + " " + In("no/such/out.pdf"));
  EXPECT_EQ(unwritable.status, 1);
  EXPECT_TRUE(Contains(unwritable.output, "cannot write")) << unwritable.output;
}

// A diskette given in place of the stream is refused in one line that names the command that
// labels it; nothing is drawn. A stream that merely begins as an image file would is drawn.
TEST_F(RenderCommand, ADisketteGivenAsTheStreamIsRefused) {
  const DisketteImage disk;
  disk.Add("GAME.EXE", "game");
  const std::filesystem::path folder = folder_.Path();
  std::filesystem::copy_file(disk.Path(), folder / "disk.img");
  Transcribe(disk.Path(), "imd", folder / "disk.imd");
  Pack(folder, {"disk.img"}, folder / "disks.zip");
  Pack(folder, {"disk.img"}, folder / "disk.img.gz");
  Pack(folder, {"job.prn"}, folder / "job.zip");
  const struct {
    std::string input;
    std::string what;  // empty: drawn
  } cases[] = {
      {"disk.img", "is a diskette image, not a printer stream"},
      {"disk.imd", "is a diskette image (ImageDisk), not a printer stream"},
      {"disks.zip", "is a zip archive of diskettes, not a printer stream"},
      {"disk.img.gz", "is a compressed diskette image, not a printer stream"},
      {"job.zip", "is an archive or image file, not a printer stream"},
      {"td.prn", ""},
  };
  folder_.Write("td.prn", "TD labels\r\n");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    std::filesystem::remove(folder / "out.pdf");
    const CommandResult outcome = RunRender(In(c.input) + " " + In("out.pdf"));
    if (c.what.empty()) {
      EXPECT_EQ(outcome.status, 0) << outcome.output;
      EXPECT_TRUE(std::filesystem::exists(folder / "out.pdf"));
      continue;
    }
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "kestovar-render: " + (folder / c.input).string() + " " + c.what +
                                  ": kestovar-batch labels diskettes\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "out.pdf"));
  }
}

// The last bytes of a picture count as much as the first: a picture cut short is no picture,
// and the failure is told in the command's one line.
TEST_F(RenderCommand, APictureItCannotWriteToItsEndExitsWithOne) {
  for (const char* name : {"short.pdf", "short.svg", "short.png"}) {
    SCOPED_TRACE(name);
    // Each is more than 2 KB.
    const CommandResult outcome = RunRenderWithin(2048, In("job.prn") + " " + In(name));
    EXPECT_EQ(outcome.status, 1);
    EXPECT_TRUE(outcome.output.starts_with("kestovar-render: cannot write " +
                                           (folder_.Path() / name).string()))
        << outcome.output;
    // In the system's words, not the drawing library's.
    EXPECT_TRUE(outcome.output.ends_with(": File too large\n")) << outcome.output;
    EXPECT_EQ(std::count(outcome.output.begin(), outcome.output.end(), '\n'), 1) << outcome.output;
  }
}

// The rename that puts a picture in place would replace a file its user may not write; the
// command refuses, as the shell's > does, and for root too.
TEST_F(RenderCommand, AReadOnlyPictureIsNeverReplaced) {
  const ProgramForOrdinaryUser render("kestovar-render");
  // The picture itself, or a later page of a PNG or SVG, which the drawing replaces or removes.
  const struct {
    std::vector<std::string> pages;
    std::string readOnly;
  } cases[] = {{{"kept.pdf"}, "kept.pdf"},
               {{"kept.png", "kept-2.png", "kept-3.png"}, "kept-3.png"},
               {{"kept.svg", "kept-2.svg"}, "kept-2.svg"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.readOnly);
    std::set<std::string> names = {"job.prn"};
    for (const std::string& page : c.pages) {
      folder_.Write(page, "the earlier " + page);
      names.insert(page);
    }
    std::filesystem::permissions(folder_.Path() / c.readOnly, std::filesystem::perms(0444));
    const std::string arguments = In("job.prn") + " " + In(c.pages[0]);
    const CommandResult outcome = RunRender(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(outcome.output, "kestovar-render: " + (folder_.Path() / c.readOnly).string() +
                                  ": a read-only file, never replaced\n");
    EXPECT_EQ(
        AsOrdinaryUser(
            folder_.Path(),
            [&] {
              return RunShellCommand(ShellQuoted(render.Path().string()) + " " + arguments).status;
            }),
        2);
    for (const std::string& page : c.pages) EXPECT_EQ(folder_.Read(page), "the earlier " + page);
    EXPECT_EQ(folder_.Names(), names);
    for (const std::string& page : c.pages) std::filesystem::remove(folder_.Path() / page);
  }
}

// The earlier picture of the name stays until the new one is complete, and a drawing that fails
// leaves nothing of its own.
TEST_F(RenderCommand, AFailedDrawingKeepsTheEarlierPicture) {
  // Page 1 is empty, and small; page 2 has a line of text.
  folder_.Write("two.prn", std::string(6, '\n') + "NAME0001 TXT\r\n");
  // A PDF holds both pages; a PNG or SVG file holds one.
  const std::vector<std::vector<std::string>> pictures = {
      {"keep.pdf"}, {"keep.png", "keep-2.png"}, {"keep.svg", "keep-2.svg"}};
  for (const std::vector<std::string>& pages : pictures) {
    SCOPED_TRACE(pages[0]);
    for (const std::string& page : pages) folder_.Write(page, "earlier " + page);
    const std::set<std::string> before = folder_.Names();

    const CommandResult failed = RunRenderWithin(4096, In("two.prn") + " " + In(pages[0]));
    EXPECT_EQ(failed.status, 1);
    EXPECT_TRUE(Contains(failed.output, "cannot write " + folder_.Path().string() + "/keep"))
        << failed.output;
    EXPECT_EQ(folder_.Names(), before);
    for (const std::string& page : pages) EXPECT_EQ(folder_.Read(page), "earlier " + page);

    const CommandResult written = RunRender(In("two.prn") + " " + In(pages[0]));
    EXPECT_EQ(written.status, 0) << written.output;
    EXPECT_EQ(folder_.Names(), before) << "the pages in place, no temporary file left";
    for (const std::string& page : pages) {
      EXPECT_NE(folder_.Read(page), "earlier " + page);
      std::filesystem::remove(folder_.Path() / page);
    }
  }
}

// A drawing ended by a signal part way leaves none of its temporary pages behind, and the
// earlier picture of the name as it was; it still dies of the signal.
TEST_F(RenderCommand, ASignalThatEndsTheDrawingRemovesItsTemporaryPages) {
  // Thousands of pages, seconds of drawing: far longer than the signal takes to come.
  std::string stream;
  for (int line = 1; line <= 20000; ++line) stream += "LINE " + std::to_string(line) + "\r\n";
  folder_.Write("long.prn", stream);
  // Less the command's own report and errors.
  const auto names = [&] {
    std::set<std::string> names = folder_.Names();
    names.erase("report");
    names.erase("errors");
    return names;
  };
  for (const int signal : {SIGINT, SIGTERM, SIGUSR1, SIGALRM, SIGPWR, SIGPROF, SIGVTALRM, SIGIO,
                           SIGSTKFLT, SIGRTMIN, SIGRTMAX}) {
    SCOPED_TRACE(signal);
    folder_.Write("out.png", "earlier");
    const std::set<std::string> before = names();

    BackgroundCommand render(
        {std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render", "long.prn", "out.png"},
        folder_.Path());
    ASSERT_TRUE(render.WaitForUnnamedFiles(2)) << "page 1 and page 2 at least";
    const int status = render.EndWith(signal);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "wait status " << status;
    EXPECT_EQ(names(), before);
    EXPECT_EQ(folder_.Read("out.png"), "earlier");
  }
}

// A drawing killed outright, which no handler sees, leaves nothing behind either: its pages
// never had a name.
TEST_F(RenderCommand, ADrawingKilledOutrightLeavesNothing) {
  std::string stream;
  for (int line = 1; line <= 20000; ++line) stream += "LINE " + std::to_string(line) + "\r\n";
  folder_.Write("long.prn", stream);
  folder_.Write("out.png", "earlier");
  const std::set<std::string> before = folder_.Names();
  {
    BackgroundCommand killed(
        {std::string(KESTOVAR_BINARY_DIR) + "/kestovar-render", "long.prn", "out.png"},
        folder_.Path());
    ASSERT_TRUE(killed.WaitForUnnamedFiles(2));
    killed.EndWith(SIGKILL);
  }
  std::set<std::string> after = folder_.Names();
  after.erase("report");
  after.erase("errors");
  EXPECT_EQ(after, before);
  EXPECT_EQ(folder_.Read("out.png"), "earlier");
}

// The printer type gives the unit of ESC 3: 24/144 inch (12 points) on type 2, 24/216 inch
// (8 points) on type 1.
TEST_F(RenderCommand, ThePrinterTypeSetsTheLineSpacing) {
  for (const int type : {1, 2}) {
    SCOPED_TRACE(type);
    const std::string out = "type" + std::to_string(type) + ".pdf";
    const CommandResult outcome =
        RunRender("--type " + std::to_string(type) + " " + In("job.prn") + " " + In(out));
    ASSERT_EQ(outcome.status, 0) << outcome.output;
    EXPECT_EQ(outcome.output, "");
    const std::vector<PdfWord> words = PdfWords(folder_.Path() / out);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_NEAR(words[1].yMin - words[0].yMin, type == 2 ? 12 : 8, 0.01);
  }
}

// Millimetres or inches, right and down, on a sheet as on the strip.
TEST_F(RenderCommand, TheOffsetMovesTheLabelsOnThePage) {
  const struct {
    const char* sheet;
    const char* offset;
    double right, down;  // points
  } cases[] = {
      {"--sheet letter-2x10", "--offset 2,-1", 2 * 72 / 25.4, -72 / 25.4},
      {"--sheet a4-2x8", "--offset 0.1in,0.05in", 7.2, 3.6},
      {"", "--offset=-0.5mm,1.5mm", -0.5 * 72 / 25.4, 1.5 * 72 / 25.4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    const std::string sheet = c.sheet;
    const CommandResult plain = RunRender(sheet + " " + In("job.prn") + " " + In("plain.pdf"));
    const CommandResult moved =
        RunRender(sheet + " " + c.offset + " " + In("job.prn") + " " + In("moved.pdf"));
    ASSERT_EQ(plain.status, 0) << plain.output;
    ASSERT_EQ(moved.status, 0) << moved.output;
    const std::vector<PdfWord> before = PdfWords(folder_.Path() / "plain.pdf");
    const std::vector<PdfWord> after = PdfWords(folder_.Path() / "moved.pdf");
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(after.size(), 2u);
    for (std::size_t i = 0; i < before.size(); ++i) {
      EXPECT_EQ(after[i].text, before[i].text);
      EXPECT_NEAR(after[i].xMin - before[i].xMin, c.right, 0.05);
      EXPECT_NEAR(after[i].yMin - before[i].yMin, c.down, 0.05);
    }
  }
}

TEST_F(RenderCommand, WarnsOfWhatItSkipsAndWritesEveryPage) {
  folder_.Write("odd.prn", std::string("\x1b@ONE\x0c\r\n\x1b\0", 10) + std::string(20, '\n'));
  const CommandResult outcome =
      RunRender("--sheet strip --look dots --outline " + In("odd.prn") + " " + In("odd.png"));
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(Contains(outcome.output, "warning: skipped 3 commands and codes")) << outcome.output;
  // Twenty line feeds of 1/6 inch: three inches and a third of paper, four labels.
  for (int page = 1; page <= 4; ++page) {
    EXPECT_TRUE(std::filesystem::exists(drawing::PageFilePath(folder_.Path() / "odd.png", page)))
        << page;
  }
  EXPECT_FALSE(std::filesystem::exists(folder_.Path() / "odd-5.png"));

  // A shorter stream drawn to the same name: the earlier drawing's later pages are not its own.
  const CommandResult shorter = RunRender(In("job.prn") + " " + In("odd.png"));
  EXPECT_EQ(shorter.status, 0) << shorter.output;
  EXPECT_TRUE(std::filesystem::exists(folder_.Path() / "odd.png"));
  for (int page = 2; page <= 4; ++page) {
    EXPECT_FALSE(std::filesystem::exists(drawing::PageFilePath(folder_.Path() / "odd.png", page)))
        << page;
  }
}

// Without --type and --tab the stream tells both: a job printed for type 2 (names 1/12 inch
// apart in 1/144 inch) at tab 10 is drawn whole, the heading above the names; spacings that
// fit several types or none are drawn as type 1, with a word.
TEST_F(RenderCommand, WithoutTypeAndTabTheStreamTellsThem) {
  folder_.Write("type2.prn", PrintedStream({.names = 40, .type = 2, .tab = 10}));
  const CommandResult drawn = RunRender(In("type2.prn") + " " + In("type2.pdf"));
  ASSERT_EQ(drawn.status, 0) << drawn.output;
  EXPECT_EQ(drawn.output, "");
  const std::vector<PdfWord> words = PdfWords(folder_.Path() / "type2.pdf");
  const auto find = [&](const std::string& text) {
    return std::find_if(words.begin(), words.end(),
                        [&](const PdfWord& w) { return w.text == text; });
  };
  for (const std::string& name : JobNames(40)) EXPECT_NE(find(name), words.end()) << name;
  ASSERT_NE(find("Directory"), words.end());
  EXPECT_LT(find("Directory")->yMin, find("NAME0001.TXT")->yMin) << "the heading above the names";
  EXPECT_NEAR(find("F6.C")->yMin - find("F2.C")->yMin, 6, 0.01) << "names 1/12 inch apart";

  const struct {
    std::string stream;
    std::string warning;
  } unsure[] = {
      {"\x1b"
       "3\x0cONE\r\n",
       "kestovar-render: warning: the stream's line spacings fit printer types 1 and 2: drawn as "
       "type 1 (--type N chooses)\n"},
      {"\x1b"
       "3\x07ONE\r\n",
       "kestovar-render: warning: the stream's line spacings fit no printer type: drawn as type 1 "
       "(--type N chooses)\n"},
  };
  for (const auto& [stream, warning] : unsure) {
    folder_.Write("unsure.prn", stream);
    const CommandResult outcome = RunRender(In("unsure.prn") + " " + In("unsure.pdf"));
    EXPECT_EQ(outcome.status, 0);
    EXPECT_EQ(outcome.output, warning);
    EXPECT_EQ(RunRender("--type 1 " + In("unsure.prn") + " " + In("unsure.pdf")).output, "");
  }
}

// What a tab still pushes past the label is counted in one line, and --tab moves the labels.
TEST_F(RenderCommand, WhatFallsOutsideALabelIsCounted) {
  folder_.Write("wide.prn", PrintedStream({.names = 8, .tab = 10}));
  const CommandResult guessed = RunRender(In("wide.prn") + " " + In("wide.pdf"));
  EXPECT_EQ(guessed.output, "");
  const CommandResult atHome = RunRender("--tab 0 " + In("wide.prn") + " " + In("wide.pdf"));
  EXPECT_EQ(atHome.status, 0);
  EXPECT_TRUE(Contains(atHome.output,
                       "characters reach past the edge of their label and are "
                       "cut there (see --tab)\n"))
      << atHome.output;
  EXPECT_EQ(std::count(atHome.output.begin(), atHome.output.end(), '\n'), 1);
  EXPECT_EQ(RunRender("--tab 41 " + In("wide.prn") + " " + In("wide.pdf")).status, 2);
}

}  // namespace
}  // namespace kestovar::testing
