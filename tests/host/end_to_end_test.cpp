#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

// The program in a real terminal: the opening credits, one label job printed into a file,
// and the exit, after which the closing screen stays on the terminal.
struct EndToEnd : ::testing::Test {
  TempFolder driveA, driveC, printer;
  TmuxServer tmux;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    driveA.Write("README.TXT", "text");
    driveA.Write("LETTER01.DOC", "text");
    std::filesystem::copy_file(KESTOVAR_SOURCE_DIR "/data/INITIAL2", driveC / "INITIAL2");
    tmux.Start("LANG=C.UTF-8 exec " + ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar") +
               " --drive A=" + ShellQuoted(driveA.Path().string()) +
               " --drive C=" + ShellQuoted(driveC.Path().string()) +
               " --lpt 1=" + ShellQuoted((printer / "lpt1.prn").string()) + " --date 1987-05-18");
  }

  // Waits for the text to show, then presses the key.
  void AtScreen(const std::string& text, const std::string& key, bool literal = true) {
    const std::string screen =
        tmux.WaitFor([&](const std::string& s) { return s.find(text) != std::string::npos; });
    ASSERT_NE(screen.find(text), std::string::npos) << "waiting for: " << text << "\n" << screen;
    tmux.SendKeys(key, literal);
  }
};

TEST_F(EndToEnd, PrintsALabelAndLeavesItsLastScreen) {
  // The opening credits copy the start-up's version line onto their first row.
  const std::string credits = tmux.WaitFor(
      [](const std::string& s) { return s.find("Press any key") != std::string::npos; });
  EXPECT_EQ(credits.substr(0, credits.find('\n')), "Ver 1.16") << credits;
  ASSERT_NO_FATAL_FAILURE(AtScreen("Press any key", "z"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("'C`ontinue", "c"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("`Yes' or `No'", "y"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("then press <ENTER>", "Enter", false));
  ASSERT_NO_FATAL_FAILURE(AtScreen("Install Target Diskette in Drive A", "z"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("'R`eturn", "r"));
  const std::string printed = printer.Read("lpt1.prn");
  EXPECT_NE(printed.find("Diskette Directory"), std::string::npos) << printed;
  EXPECT_NE(printed.find("README.TXT"), std::string::npos) << printed;
  EXPECT_NE(printed.find("LETTER01.DOC"), std::string::npos) << printed;

  ASSERT_NO_FATAL_FAILURE(AtScreen("'C`ontinue", "x"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("Press Same Key Again", "x"));
  ASSERT_NO_FATAL_FAILURE(AtScreen("Now Press ENTER", "Enter", false));
  EXPECT_EQ(tmux.WaitForExit(), 0);
  const std::string last = tmux.Capture();
  EXPECT_NE(last.find("Your Complimentary Copy of"), std::string::npos)
      << "the last screen is gone:\n"
      << last;
}

}  // namespace
}  // namespace kestovar::testing
