/*
 * Plays a user at the built program inside tmux: it composes the start command, sends keys and
 * polls the captured screen. The journeys alternate Await with Type or Press, so a key is sent
 * only once the screen meant to take it has appeared. The waits for text throw on timeout, while
 * the wait for a file returns what it has.
 */
#include "support/program_session.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <thread>

namespace kestovar::testing {

std::string ProgramCommand(const ProgramSession::Machine& machine) {
  // With exec the program takes the shell's place, so a limit set by shellPrefix holds for it. The
  // paths and the printer target are quoted, but moreOptions is added as it stands and may hold
  // several options.
  return machine.shellPrefix + "LANG=C.UTF-8 exec " +
         ShellQuoted(KESTOVAR_BINARY_DIR "/" + machine.program) +
         " --drive A=" + ShellQuoted(machine.driveA.string()) +
         " --drive C=" + ShellQuoted(machine.driveC.string()) + " --start-drive C" + " --lpt 1=" +
         ShellQuoted(machine.printerTarget.empty() ? machine.printerFile.string()
                                                   : machine.printerTarget) +
         " --date 1987-05-18 " + machine.moreOptions;
}

ProgramSession::ProgramSession(const Machine& machine) { tmux_.Start(ProgramCommand(machine)); }

ScreenText ProgramSession::Await(const std::string& text) {
  return AwaitScreen([&](const ScreenText& screen) { return screen.Contains(text); },
                     "\"" + text + "\"");
}

ScreenText ProgramSession::AwaitScreen(const std::function<bool(const ScreenText&)>& done,
                                       const std::string& what) {
  // The steady clock keeps the deadline unaffected by changes of the system time.
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    ScreenText screen(tmux_.Capture());
    // The screen is tested before the deadline, so it is looked at least once, and a screen that
    // arrives during a slow last capture still counts.
    if (done(screen)) return screen;
    if (std::chrono::steady_clock::now() > deadline) {
      const TmuxServer::CursorCell cursor = tmux_.Cursor();
      throw std::runtime_error("the screen never showed " + what + "; it shows (cursor at row " +
                               std::to_string(cursor.row) + ", column " +
                               std::to_string(cursor.column) + "):\n" + screen.Text());
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

void ProgramSession::Press(const std::string& keys) { tmux_.SendKeys(keys); }

void ProgramSession::Type(const std::string& characters) {
  // Quoted as one shell word, so blanks and quotes stay characters; Press leaves its text unquoted
  // because blanks separate key names there.
  tmux_.SendKeys(ShellQuoted(characters), true);
}

// Must start at the opening credits. It stops with the diskette prompt on screen and unanswered,
// so the caller can act before pressing Enter.
void ProgramSession::ToDiskettePrompt(bool withDate) {
  Await("Press any key");
  Type("z");
  Await("'C`ontinue");
  Type("c");
  Await("`Yes' or `No'");
  Type(withDate ? "y" : "n");
  Await("then press <ENTER>");
  Press("Enter");
  Await("Install Target Diskette in Drive A");
}

ScreenText ProgramSession::RunLabelJob() {
  ToDiskettePrompt(true);
  Press("Enter");
  return Await("'R`eturn    'P`rint another");
}

// Returns after the last key without waiting for the program to end; AwaitExit does that.
void ProgramSession::Leave() {
  Await("'C`ontinue");
  Type("x");
  Await("Press Same Key Again");
  Type("x");
  Await("Now Press ENTER");
  Press("Enter");
}

std::string ReadWholeFile(const std::filesystem::path& file) {
  // A file that cannot be opened reads as empty, which lets AwaitFileOfSize begin before the file
  // exists.
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void CopyShippedData(const std::filesystem::path& driveC) {
  for (const auto& entry : std::filesystem::directory_iterator(KESTOVAR_BINARY_DIR "/data")) {
    // Throws when a file of that name is already there, so the folder must exist and hold none of
    // the shipped files.
    std::filesystem::copy_file(entry.path(), driveC / entry.path().filename());
  }
}

std::string AwaitFileOfSize(const std::filesystem::path& file, std::size_t size) {
  const auto deadline = std::chrono::steady_clock::now() + ProgramSession::kPatience;
  for (;;) {
    std::string content = ReadWholeFile(file);
    // Running out of time returns the short content instead of throwing, so the caller has to
    // check it. The content returned is the same reading whose size was tested.
    if (content.size() >= size || std::chrono::steady_clock::now() > deadline) return content;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace kestovar::testing
