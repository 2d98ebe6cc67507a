#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace kestovar::testing {

// What a shell command line writes on its standard output.
std::string CommandOutput(const std::string& command);

// A tmux server of a test's own, with one 80 x 25 window without a status line, that keeps a
// pane whose program has ended (with its last screen and exit status) until the server is
// killed. The destructor kills this server only.
class TmuxServer {
 public:
  TmuxServer();
  ~TmuxServer();
  TmuxServer(const TmuxServer&) = delete;
  TmuxServer& operator=(const TmuxServer&) = delete;

  static bool Installed();

  // Runs the shell command line in the window.
  void Start(const std::string& command);
  // The pane's text, one line per row.
  std::string Capture();
  // The same with the cells' attributes as SGR sequences, and the cells drawn in the
  // terminal's line-drawing set between SO and SI (as capture-pane -e gives them).
  std::string CaptureWithAttributes();
  // Polls the pane until the predicate holds for its text or the time is up; the last text
  // captured is returned either way.
  std::string WaitFor(const std::function<bool(const std::string&)>& done,
                      std::chrono::milliseconds limit = std::chrono::seconds(20));
  // tmux key names (F1, C-Left, BSpace, ...) or, with literal, the characters themselves.
  void SendKeys(const std::string& keys, bool literal = false);
  // The bytes themselves, as the terminal would send them: "1b 5b 4d" for ESC [ M.
  void SendBytes(const std::string& hexadecimal);
  // The text as a paste, marked as one when the program asked for bracketed paste.
  void Paste(const std::string& text);
  // The exit status once the pane's program has ended and the pane shows all it wrote
  // (128 + n for a death by signal n); the pane itself stays.
  std::optional<int> DeadStatus();
  std::optional<int> WaitForExit(std::chrono::milliseconds limit = std::chrono::seconds(20));
  // Where the terminal's cursor stands, counted from 1 as the program counts rows and columns;
  // a pane whose program has ended keeps its last position.
  struct CursorCell {
    int row = 0;
    int column = 0;
    bool operator==(const CursorCell&) const = default;
  };
  CursorCell Cursor();
  // Whether the pane shows the alternate screen, and whether its cursor is shown.
  bool AlternateScreen();
  bool CursorShown();
  // From now on every byte the program writes to the terminal is added to the file.
  void RecordOutput(const std::filesystem::path& file);

 private:
  std::string Tmux(const std::string& arguments);

  std::string name_;
  std::filesystem::path config_;
  std::filesystem::path statusFile_;
};

// The text in single quotes for sh.
std::string ShellQuoted(const std::string& text);

}  // namespace kestovar::testing
