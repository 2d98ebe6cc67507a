// Choosing a stock as a user does: the list of stocks, a stock by its name, a template of
// one's own, and the commands without the label template library installed.
#include <gtest/gtest.h>

#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// GoogleTest builds a new fixture for each test, so the files one test writes into the scratch
// folder are not there for the next.
class StockChoice : public ::testing::Test {
 protected:
  // The template folder starts empty, and the last test alone fills it. The folder no-data stays
  // empty throughout, to stand in for a system without templates.
  StockChoice() {
    folder_.Write("job.prn", PrintedStream({.names = 40, .type = 1}));
    std::filesystem::create_directories(folder_ / "config/libglabels/templates");
    std::filesystem::create_directories(folder_ / "no-data");
  }

  // The command with the user's own template folder in the scratch folder, and the template
  // library where `data` says ("" for the system's).
  CommandResult Run(const std::string& command, const std::string& arguments,
                    const std::string& data = "") const {
    // XDG_CONFIG_HOME is set on every run, so templates of whoever runs the tests cannot change
    // the outcome. The blank at the end parts the assignments from the command that follows them.
    const std::string environment =
        "XDG_CONFIG_HOME=" + ShellQuoted((folder_ / "config").string()) +
        (data.empty() ? "" : " XDG_DATA_DIRS=" + ShellQuoted(data)) + " ";
    // The cd comes first so that arguments can name job.prn or out.pdf without a path. Errors join
    // the output, where the tests look for messages.
    return RunShellCommand("cd " + ShellQuoted(folder_.Path().string()) + " && " + environment +
                           KESTOVAR_BINARY_DIR "/" + command + " " + arguments + " 2>&1");
  }

  TempFolder folder_;
};

TEST_F(StockChoice, TheListNamesEachStockItsPaperLabelsAndFit) {
  const CommandResult listed = Run("kestovar-render", "--sheet list");
  ASSERT_EQ(listed.status, 0) << listed.output;
  const struct {
    const char* row;  // the row's fields, blanks between them
    bool listed;
  } rows[] = {
      {"NAME PAPER LABEL LABELS PRINT", true},
      {"strip 3.5 x 1 in 3.5 x 0.9375 in 1 actual size", true},
      {"letter-2x10 US-Letter 4 x 1 in 20 actual size", true},
      {"a4-2x8 A4 99.1 x 33.9 mm 16 actual size", true},
      {"avery-5196 US-Letter 2.75 x 2.75 in 9 scaled to 75 %", true},
      {"avery-5096 US-Letter 2.75 x 2.75 in 9 scaled to 75 %", true},  // another name for it
      {"herma-8803 A4 70 x 50.8 mm 10 scaled to 62 %", true},
      {"avery-5161 US-Letter 4 x 1 in 20 actual size", true},
      {"avery-3274.2", false},  // round labels
      {"avery-5160", false},    // a job would be too small on it
  };
  // Runs of blanks shrink to one and leading blanks go, so the expected rows do not depend on
  // column widths. A blank at the end of a line may remain.
  std::vector<std::string> found;
  for (std::size_t start = 0; start < listed.output.size();) {
    const std::size_t end = listed.output.find('\n', start);
    std::string row;
    for (const char c : listed.output.substr(start, end - start)) {
      if (c != ' ' || (!row.empty() && row.back() != ' ')) row += c;
    }
    found.push_back(row);
    // On a last line without a newline, end is npos; start then takes that value, which is past
    // the size, and the loop stops.
    start = end == std::string::npos ? end : end + 1;
  }
  for (const auto& row : rows) {
    // A line matches when it equals the row or goes on after a blank. The blank keeps a bare name
    // such as avery-5160 from matching a longer name that begins with it.
    const bool there = std::any_of(found.begin(), found.end(), [&](const std::string& line) {
      return line == row.row || line.starts_with(std::string(row.row) + " ");
    });
    EXPECT_EQ(there, row.listed) << row.row;
  }
  EXPECT_EQ(Run("kestovar-batch", "--sheet list").output, listed.output);
  EXPECT_EQ(Run("kestovar", "--sheet list").output, listed.output);
  // Run does not fit here: its closing 2>&1 would send the errors to /dev/full too. In this order
  // they go to the captured output first, and only the list meets the full device.
  const CommandResult full =
      RunShellCommand(KESTOVAR_BINARY_DIR "/kestovar-render --sheet list 2>&1 >/dev/full");
  EXPECT_EQ(full.status, 1);
  EXPECT_TRUE(Contains(full.output, "cannot write the list of stocks")) << full.output;
}

TEST_F(StockChoice, WithoutTheLibraryTheBuiltInSheetsWorkAndAStockSaysWhatIsMissing) {
  // An existing but empty folder replaces the system's search path, and the user's template folder
  // is empty as well.
  const std::string none = (folder_ / "no-data").string();
  const CommandResult stock = Run("kestovar-render", "--sheet avery-5196 job.prn out.pdf", none);
  EXPECT_EQ(stock.status, 2);
  EXPECT_TRUE(Contains(stock.output,
                       "--sheet 'avery-5196': no label templates are installed; the package "
                       "glabels-data brings them"))
      << stock.output;
  // This check has to precede the loop below, which draws to the same out.pdf.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.pdf"));
  for (const char* sheet : {"strip", "letter-2x10", "a4-2x8"}) {
    const CommandResult drawn =
        Run("kestovar-render", std::string("--sheet ") + sheet + " job.prn out.pdf", none);
    EXPECT_EQ(drawn.status, 0) << sheet << ": " << drawn.output;
  }
  const CommandResult listed = Run("kestovar-batch", "--sheet list", none);
  EXPECT_EQ(listed.status, 0);
  EXPECT_TRUE(Contains(listed.output, "a4-2x8 "));
  EXPECT_FALSE(Contains(listed.output, "avery"));
  EXPECT_TRUE(Contains(listed.output, "the package glabels-data brings it")) << listed.output;
}

// A template of one's own, by its name in the user's folder or as a file.
TEST_F(StockChoice, ATemplateOfOnesOwnByItsNameOrItsFile) {
  // The two templates differ in paper, so the page size of the drawing tells which one was used.
  // Both fit their sheets: two Wide labels end at 5 + 2 x 100 = 205 mm of A4's 210.
  const std::string own = R"(<?xml version="1.0"?>
<Glabels-templates>
  <Template brand="Home" part="Disk Square" size="US-Letter">
    <Label-rectangle width="2.75in" height="2.75in"><Markup-margin size="0.0625in"/>
      <Layout nx="2" ny="1" x0="1in" y0="1in" dx="3in" dy="0"/></Label-rectangle></Template>
  <Template brand="Home" part="Wide" size="A4">
    <Label-rectangle width="100mm" height="40mm">
      <Layout nx="2" ny="7" x0="5mm" y0="8.5mm" dx="100mm" dy="40mm"/></Label-rectangle>
  </Template>
</Glabels-templates>
)";
  // The same text serves three lookups: by name in the user's folder, as an .xml file, and by a
  // path whose file has no extension.
  folder_.Write("config/libglabels/templates/home.template", own);
  folder_.Write("own.xml", own);
  std::filesystem::create_directories(folder_ / "labels");
  folder_.Write("labels/own", own);
  const struct {
    const char* arguments;
    // Paper size in points, 72 to the inch: 8.5 x 11 in gives 612 x 792, and A4's 210 mm gives 210
    // / 25.4 x 72 = 595.276.
    const char* page;
  } drawn[] = {
      {"--sheet home-disk-square", "612 x 792 pts (letter)"},
      {"--sheet 'Home Wide'", "595.276 x 841.89 pts (A4)"},
      {"--sheet own.xml --part 'Disk Square'", "612 x 792 pts (letter)"},
      {"--part wide --sheet own.xml", "595.276 x 841.89 pts (A4)"},
      {"--sheet labels/own --part wide", "595.276 x 841.89 pts (A4)"},
  };
  for (const auto& c : drawn) {
    SCOPED_TRACE(c.arguments);
    const CommandResult result =
        Run("kestovar-render", std::string(c.arguments) + " job.prn out.pdf");
    // A failure ends the test here, since out.pdf could still be the previous case's drawing and
    // pass the checks below.
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_EQ(PdfPageSize(folder_ / "out.pdf"), c.page);
    EXPECT_TRUE(Contains(PdfText(folder_ / "out.pdf", 1), "NAME0001.TXT"));
  }
  const CommandResult several = Run("kestovar-render", "--sheet own.xml job.prn out.pdf");
  EXPECT_EQ(several.status, 2);
  EXPECT_TRUE(Contains(several.output,
                       "--sheet 'own.xml': it holds 2 templates: choose one with --part (Disk "
                       "Square, Wide)"))
      << several.output;
  const CommandResult folder = Run("kestovar-render", "--sheet ./labels job.prn out.pdf");
  EXPECT_EQ(folder.status, 2);
  EXPECT_TRUE(Contains(folder.output, "--sheet './labels': cannot be read: a folder"))
      << folder.output;
  const CommandResult part = Run("kestovar-batch", "--part wide --sheet letter-2x10 -o x.pdf .");
  EXPECT_EQ(part.status, 2);
  EXPECT_TRUE(Contains(part.output, "--part: a part is chosen from a --sheet FILE.xml"));
}

}  // namespace
}  // namespace kestovar::testing
