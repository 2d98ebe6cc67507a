#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace kestovar::testing {

// A real xterm of 80 x 25 on an X display of its own (Xvfb), driven as a user drives it:
// keys typed, a selection pasted with Shift and the middle button (which pastes even where
// the terminal reports clicks), a click of the left button. The destructor ends both.
class XtermSession {
 public:
  static bool Installed();  // xterm, Xvfb, xdotool and xclip

  // command: a shell command line, run in the xterm.
  explicit XtermSession(const std::string& command);
  ~XtermSession();
  XtermSession(const XtermSession&) = delete;
  XtermSession& operator=(const XtermSession&) = delete;

  void Type(const std::string& text);
  // xdotool key names: "F1", "Return", "shift+Tab".
  void Keys(const std::string& keys);
  void Paste(const std::string& text);
  void Click(int x, int y);
  void Screenshot(const std::filesystem::path& png);

 private:
  std::string Run(const std::string& command);

  pid_t server_ = -1;
  pid_t terminal_ = -1;
  std::string display_;
  std::string window_;
};

}  // namespace kestovar::testing
