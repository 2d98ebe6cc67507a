#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "support/screen_text.h"
#include "support/tmux_server.h"

namespace kestovar::testing {

// The built program in a terminal of its own, on 18 May 1987, with drives A and C on folders
// (C current at start) and LPT1 printing into a file. Every wait has a deadline that leaves
// room for the sanitizer build; a wait that runs out throws, with the last screen in its
// message, so that a journey stops at the first screen that did not come.
class ProgramSession {
 public:
  struct Machine {
    std::filesystem::path driveA = {};
    std::filesystem::path driveC = {};
    std::filesystem::path printerFile = {};
    std::string printerTarget = "";  // in place of the file, e.g. "|command"
    std::string moreOptions = "";
    std::string shellPrefix = "";      // run before it in the same shell: "ulimit -v 1000; "
    std::string program = "kestovar";  // which of the build's programs
  };
  static constexpr std::chrono::seconds kPatience{20};

  explicit ProgramSession(const Machine& machine);

  // Waits until the screen shows the text somewhere.
  ScreenText Await(const std::string& text);
  // Waits until the predicate holds; what names the awaited screen in the failure message.
  ScreenText AwaitScreen(const std::function<bool(const ScreenText&)>& done,
                         const std::string& what);
  // tmux key names, separated by blanks: "Enter", "C-End", "Left Left", "F10".
  void Press(const std::string& keys);
  // The characters themselves.
  void Type(const std::string& characters);
  // The text as one paste of the terminal's.
  void Paste(const std::string& text) { tmux_.Paste(text); }
  TmuxServer::CursorCell Cursor() { return tmux_.Cursor(); }
  std::string CaptureWithAttributes() { return tmux_.CaptureWithAttributes(); }
  void RecordOutput(const std::filesystem::path& file) { tmux_.RecordOutput(file); }
  std::optional<int> AwaitExit() { return tmux_.WaitForExit(kPatience); }

  // From the opening credits to the diskette prompt, with the date on the labels or without.
  void ToDiskettePrompt(bool withDate);
  // From the opening credits through one label job with the date and the name unchanged, to
  // the closing prompt, whose screen it returns.
  ScreenText RunLabelJob();
  // From the main menu through the exit confirmation: X, X and Enter.
  void Leave();

 private:
  TmuxServer tmux_;
};

// The shell command line that starts the program on that machine.
std::string ProgramCommand(const ProgramSession::Machine& machine);

// Waits until the file holds at least size bytes and returns what it holds then.
std::string AwaitFileOfSize(const std::filesystem::path& file, std::size_t size);

std::string ReadWholeFile(const std::filesystem::path& file);

// Drive C as a first run leaves it: the shipped data of the build copied into the folder.
void CopyShippedData(const std::filesystem::path& driveC);

}  // namespace kestovar::testing
