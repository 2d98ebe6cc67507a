#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/program_session.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"
#include "support/xterm_session.h"

namespace kestovar::testing {
namespace {

// What the echo program printed after "N:" at the start of a complete line, if it has.
std::optional<std::string> EchoedLine(const std::string& screen, const std::string& label) {
  for (std::size_t start = 0; start < screen.size();) {
    const std::size_t end = screen.find('\n', start);
    if (end == std::string::npos) return std::nullopt;
    const std::string line = screen.substr(start, end - start);
    if (line.starts_with(label)) return line.substr(label.size());
    start = end + 1;
  }
  return std::nullopt;
}

// The key texts as the program sees them, for keys as tmux sends them to a terminal program.
TEST(KeyPath, RealKeySequencesArriveAsTheirKeyTexts) {
  if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  struct Case {
    std::string keys;
    bool literal;
    std::string codes;
  };
  const std::vector<Case> cases = {
      {"F1", false, "0 59"},
      {"F10", false, "0 68"},
      {"F11", false, "0 133"},
      {"F12", false, "0 134"},
      {"Escape", false, "27"},
      {"Up", false, "0 72"},
      {"Down", false, "0 80"},
      {"Left", false, "0 75"},
      {"Right", false, "0 77"},
      {"Home", false, "0 71"},
      {"End", false, "0 79"},
      {"PPage", false, "0 73"},
      {"NPage", false, "0 81"},
      {"IC", false, "0 82"},
      {"DC", false, "0 83"},
      {"BSpace", false, "8"},
      {"C-Left", false, "0 115"},
      {"C-Right", false, "0 116"},
      {"C-End", false, "0 117"},
      {"Enter", false, "13"},
      {"Tab", false, "9"},
      {"C-c", false, "3"},
      {"a", true, "97"},
      {"Z", true, "90"},
      {"é", true, "130"},
      {"Escape", false, "27"},
      // Alt and the modified keys: each one extended key.
      {"M-x", false, "0 45"},
      {"M-1", false, "0 120"},
      {"BTab", false, "0 15"},
      {"S-F1", false, "0 84"},
      {"C-F5", false, "0 98"},
      {"M-F10", false, "0 113"},
      {"C-Home", false, "0 119"},
      {"C-PPage", false, "0 132"},
      {"C-NPage", false, "0 118"},
      {"S-F12", false, "0 136"},
      {"C-Up", false, "0 255"},
      {"M-Left", false, "0 255"},
      {"Escape", false, "27"},
  };
  TmuxServer tmux;
  tmux.Start("LANG=C.UTF-8 exec " + ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar_key_echo"));
  const std::string ready =
      tmux.WaitFor([](const std::string& s) { return s.find("READY") != std::string::npos; });
  ASSERT_NE(ready.find("READY"), std::string::npos) << ready;

  int count = 0;
  for (const Case& c : cases) {
    ++count;
    // One key at a time: keys sent together could run into one escape sequence.
    tmux.SendKeys(c.keys, c.literal);
    const std::string label = std::to_string(count) + ":";
    const std::string screen =
        tmux.WaitFor([&](const std::string& s) { return EchoedLine(s, label).has_value(); });
    const std::string found = EchoedLine(screen, label).value_or("");
    EXPECT_EQ(found, " " + c.codes) << "key " << c.keys << "; screen:\n" << screen;
  }
  tmux.SendKeys("q", true);
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// What a terminal sends that no key is: a paste is typed up to its line end and no further,
// and a click of a terminal left in a mouse mode types nothing.
TEST(KeyPath, APasteStopsAtItsLineEndAndMouseReportsTypeNothing) {
  if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  TmuxServer tmux;
  tmux.Start("LANG=C.UTF-8 exec " + ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar_key_echo"));
  tmux.WaitFor([](const std::string& s) { return s.find("READY") != std::string::npos; });
  tmux.Paste("ab\nMORE");
  tmux.SendBytes("1b 5b 4d 20 21 21");           // X10
  tmux.SendBytes("1b 5b 3c 30 3b 35 3b 35 4d");  // SGR
  tmux.SendBytes("1b 5b 33 32 3b 35 3b 35 4d");  // urxvt
  tmux.SendKeys("z", true);
  const std::string screen =
      tmux.WaitFor([](const std::string& s) { return EchoedLine(s, "3:").has_value(); });
  EXPECT_EQ(EchoedLine(screen, "1:"), " 97") << screen;
  EXPECT_EQ(EchoedLine(screen, "2:"), " 98") << screen;
  EXPECT_EQ(EchoedLine(screen, "3:"), " 122") << screen;
  EXPECT_EQ(EchoedLine(screen, "4:"), std::nullopt) << screen;
  tmux.SendKeys("q", true);
  EXPECT_EQ(tmux.WaitForExit(), 0);
}

// The shell after the program gets a paste as plain text, however the program ended.
TEST(KeyPath, BracketedPasteEndsWithTheProgram) {
  if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string ending : {"q", "TERM", "HUP", "INT"}) {
    TmuxServer tmux;
    const std::string pidFile = "/tmp/kestovar-key-echo-" + std::to_string(::getpid());
    tmux.Start("LANG=C.UTF-8 sh -c " +
               ShellQuoted("echo $$ > " + pidFile + "; exec " +
                           ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar_key_echo")) +
               "; stty sane; echo AFTER; exec cat -v");
    tmux.WaitFor([](const std::string& s) { return s.find("READY") != std::string::npos; });
    if (ending == "q") {
      tmux.SendKeys("q", true);
    } else {
      CommandOutput("kill -" + ending + " $(cat " + pidFile + ")");
    }
    tmux.WaitFor([](const std::string& s) { return s.find("AFTER") != std::string::npos; });
    tmux.Paste("pasted");
    const std::string screen =
        tmux.WaitFor([](const std::string& s) { return s.find("pasted") != std::string::npos; });
    EXPECT_NE(screen.find("pasted"), std::string::npos) << ending << ":\n" << screen;
    EXPECT_EQ(screen.find("200~"), std::string::npos) << ending << ":\n" << screen;
    std::filesystem::remove(pidFile);
  }
}

// The same in a real xterm, left in X10 mouse mode by another program: a paste with a line
// end is typed up to it, and a click types nothing.
TEST(KeyPath, InARealXtermAPasteStopsAtItsLineEndAndAClickTypesNothing) {
  if (!XtermSession::Installed()) GTEST_SKIP() << "xterm, Xvfb, xdotool or xclip is missing";
  TempFolder folder;
  const std::filesystem::path keys = folder / "keys";
  XtermSession xterm("printf '\\033[?9h'; LANG=C.UTF-8 TERM=xterm exec " +
                     ShellQuoted(KESTOVAR_BINARY_DIR "/kestovar_key_echo") + " " +
                     ShellQuoted(keys.string()));
  const auto lines = [&](std::size_t count) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::string text;
    while (std::chrono::steady_clock::now() < deadline) {
      text = ReadWholeFile(keys);
      if (static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return text;
  };
  ASSERT_EQ(lines(1), "READY\n");
  xterm.Paste("ab\nMORE");
  xterm.Click(200, 150);
  xterm.Type("z");
  EXPECT_EQ(lines(4), "READY\n1: 97\n2: 98\n3: 122\n");
  xterm.Type("q");
}

}  // namespace
}  // namespace kestovar::testing
