// The catalogue as a page to look at, loaded in a real browser: headless Chromium.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "batch_fixture.h"
#include "support/shell_command.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

int Count(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

// Chromium run headless on the page, with a profile of its own. what: its options.
CommandResult Chromium(const fs::path& profile, const std::string& what, const std::string& url) {
  return RunShellCommand("HOME=" + Quote(profile.string()) +
                         " timeout 120 chromium --headless --no-sandbox --disable-gpu "
                         "--no-first-run --user-data-dir=" +
                         Quote((profile / "chromium").string()) + " " + what + " " + Quote(url) +
                         " 2>/dev/null");
}

class ReportPage : public BatchFixture, public ::testing::Test {};

// 3000 images, the 2500th the only one holding a file deep in its tree: the page shows each
// row with its labels, and its search box finds that file's row and hides the others.
TEST_F(ReportPage, ABrowserShowsEveryImageAndItsSearchFindsAFile) {
  const fs::path common = Image("-f 1440 -v COMMON", {"LETTER.DOC", "BUDGET.XLS"});
  const fs::path needle = Image("-f 720 -v NEEDLE", {"README.TXT"});
  LastImage().Mtool("mmd", "::OLD");
  LastImage().Add("OLD/TREASURE.DAT", "found");
  std::string list;
  for (int i = 1; i <= 3000; ++i) list += (i == 2500 ? needle : common).string() + "\n";
  std::ofstream(work.Path() / "list") << list;
  const fs::path page = work.Path() / "catalogue.html";
  const BatchRun run = Batch({"--params", params.string(), "--sheet", "letter-2x10", "-o",
                              (work.Path() / "labels.pdf").string(), "--report", page.string(),
                              "--files-from", (work.Path() / "list").string()});
  ASSERT_EQ(run.status, 0) << run.errors;
  const std::string html = FileBytes(page);
  // Readable without a script or the network: every row is in the page, nothing fetched.
  EXPECT_EQ(Count(html, "<section class=\"rec\">"), 3000);
  EXPECT_EQ(Count(html, "<svg class=\"label\""), 3000);
  EXPECT_FALSE(std::regex_search(html, std::regex("(src|href)=")));

  const fs::path profile = work.Path() / "profile";
  fs::create_directories(profile);
  const fs::path shot = work.Path() / "first-rows.png";
  Chromium(profile, "--window-size=1280,1000 --screenshot=" + Quote(shot.string()),
           "file://" + page.string());
  ASSERT_TRUE(fs::exists(shot));
  EXPECT_EQ(RunTool("identify -format '%w %h' " + Quote(shot.string())), "1280 1000");
  // The page as the browser has it once its script ran on the search in the address.
  const CommandResult dom =
      Chromium(profile, "--dump-dom", "file://" + page.string() + "#treasure.dat");
  EXPECT_EQ(Count(dom.output, "<section class=\"rec\" hidden"), 2999) << dom.output.substr(0, 2000);
  const std::size_t shown = dom.output.find("<section class=\"rec\">");
  ASSERT_NE(shown, std::string::npos);
  const std::string row = dom.output.substr(shown, dom.output.find("</section>", shown) - shown);
  EXPECT_NE(row.find("NEEDLE"), std::string::npos) << row.substr(0, 500);
  EXPECT_NE(row.find("OLD/TREASURE.DAT"), std::string::npos) << row.substr(0, 500);
}

}  // namespace
}  // namespace kestovar::testing
