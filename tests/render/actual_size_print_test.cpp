// A sheet of labels sent through a real print pipeline (the PDF filter that a CUPS queue runs
// first, with a generic PDF printer's description) lands where it was drawn only when the
// job asks for its own paper and no scaling, as the manual pages tell users to print it.
#include <gtest/gtest.h>

#include <cmath>

#include "support/pdf_text.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPdfFilter = "/usr/lib/cups/filter/pdftopdf";
constexpr const char* kGenericPrinter = "/usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd";
// Points. A print at actual size keeps the name in place to the printer's own rounding of its
// paper (A4 is 595 x 842 points to the queue, 595.28 x 841.89 drawn): a twentieth of a mm.
constexpr double kInPlace = 0.5;

class ActualSizePrint : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_.Write("job.prn", "\x1b@Diskette Directory\r\nAUTOEXEC.BAT  CONFIG.SYS\r\n");
    for (const char* paper : {"Letter", "A4"}) MakeQueue(paper);
  }

  // The generic printer's description with the paper a queue for it was set up with.
  void MakeQueue(const std::string& paper) {
    const CommandResult made = RunShellCommand(
        "sed 's/^\\*Default\\(PageSize\\|PageRegion\\|ImageableArea\\|PaperDimension\\): .*/"
        "*Default\\1: " +
        paper + "/' " + ShellQuoted(kGenericPrinter) + " >" +
        ShellQuoted((folder_ / (paper + ".ppd")).string()));
    ASSERT_EQ(made.status, 0);
  }

  fs::path Drawn(const std::string& sheet) {
    fs::path pdf = folder_ / (sheet + ".pdf");
    const CommandResult drawn = RunShellCommand(
        KESTOVAR_BINARY_DIR "/kestovar-render --sheet " + sheet + " " +
        ShellQuoted((folder_ / "job.prn").string()) + " " + ShellQuoted(pdf.string()) + " 2>&1");
    EXPECT_EQ(drawn.status, 0) << drawn.output;
    return pdf;
  }

  // What the queue's filter makes of the job, as `lp -o OPTIONS` hands them on.
  fs::path Printed(const fs::path& pdf, const std::string& queue, const std::string& options) {
    fs::path printed = folder_ / ("printed-" + queue + ".pdf");
    const CommandResult filtered = RunShellCommand(
        "PPD=" + ShellQuoted((folder_ / (queue + ".ppd")).string()) + " " + kPdfFilter +
        " 1 user labels 1 " + ShellQuoted(options) + " " + ShellQuoted(pdf.string()) + " >" +
        ShellQuoted(printed.string()) + " 2>/dev/null");
    EXPECT_EQ(filtered.status, 0) << queue << ": " << options;
    return printed;
  }

  static PdfWord FirstName(const fs::path& pdf) {
    for (const PdfWord& word : PdfWords(pdf)) {
      if (word.text == "AUTOEXEC.BAT") return word;
    }
    ADD_FAILURE() << "no AUTOEXEC.BAT in " << pdf;
    return {};
  }

  // "letter" or "A4", as poppler names the page's size.
  static std::string Paper(const fs::path& pdf) {
    const std::string size = PdfPageSize(pdf);
    const std::size_t open = size.find('(');
    return open == std::string::npos ? size : size.substr(open);
  }

  static double Distance(const PdfWord& a, const PdfWord& b) {
    return std::hypot(a.xMin - b.xMin, a.yMin - b.yMin);
  }

  TempFolder folder_;
};

TEST_F(ActualSizePrint, ItsOwnPaperAndNoScalingKeepTheLabelsInPlace) {
  const struct {
    const char* sheet;
    const char* paper;  // of the sheet
    const char* otherQueue;
  } cases[] = {
      {"letter-2x10", "Letter", "A4"},
      {"a4-2x8", "A4", "Letter"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sheet);
    const fs::path pdf = Drawn(c.sheet);
    const PdfWord drawn = FirstName(pdf);
    const std::string recipe = std::string("media=") + c.paper + " print-scaling=none";
    for (const char* queue : {c.paper, c.otherQueue}) {
      SCOPED_TRACE(queue);
      const fs::path printed = Printed(pdf, queue, recipe);
      EXPECT_EQ(Paper(printed), Paper(pdf));
      EXPECT_LT(Distance(FirstName(printed), drawn), kInPlace);
    }
  }
}

// The faults the recipe mends, so that the check above can tell: the other paper's queue
// shrinks and centres the sheet, or without scaling still centres it on its own paper.
TEST_F(ActualSizePrint, OnTheOtherPaperTheLabelsMove) {
  const struct {
    const char* sheet;
    const char* queue;
    const char* options;
  } cases[] = {
      {"letter-2x10", "A4", ""},
      {"letter-2x10", "A4", "print-scaling=none"},
      {"letter-2x10", "A4", "fit-to-page"},
      {"a4-2x8", "Letter", ""},
      {"a4-2x8", "Letter", "print-scaling=none"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sheet) + " on " + c.queue + " with '" + c.options + "'");
    const fs::path pdf = Drawn(c.sheet);
    const fs::path printed = Printed(pdf, c.queue, c.options);
    EXPECT_NE(Paper(printed), Paper(pdf));
    EXPECT_GT(Distance(FirstName(printed), FirstName(pdf)), 5.0);
  }
}

}  // namespace
}  // namespace kestovar::testing
