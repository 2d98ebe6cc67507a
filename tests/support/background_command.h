#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kestovar::testing {

// A command of the package started in the background in a folder, to be ended by a signal as
// a user ends it: HOME is the folder, the ending signals have their default actions whatever
// the test was started with (but ignored, ignored as nohup does), and its output goes to the
// folder's file "report".
class BackgroundCommand {
 public:
  enum class Errors {
    kFile,  // into the folder's file "errors"
    // onto a terminal of 200 columns that nobody reads: the command waits once it holds 16 KB
    kStalledTerminal,
  };
  BackgroundCommand(const std::vector<std::string>& argv, const std::filesystem::path& folder,
                    Errors errors = Errors::kFile, int ignored = 0);
  // Kills the command if it still runs.
  ~BackgroundCommand();
  BackgroundCommand(const BackgroundCommand&) = delete;
  BackgroundCommand& operator=(const BackgroundCommand&) = delete;

  // Waits until a name in the folder satisfies wanted: false when the command ended first, or
  // nothing came within a minute.
  bool WaitForName(const std::function<bool(const std::string&)>& wanted);
  // Waits until the command holds `count` files open for writing in the folder that have no
  // name yet (temporary files being written): false as WaitForName.
  bool WaitForUnnamedFiles(int count);
  void Send(int signalNumber);
  // Sends the signal and waits for the command's end: its wait status.
  int EndWith(int signalNumber);

 private:
  // Polls until done, or the command ends, or a minute is over.
  bool WaitUntil(const std::function<bool()>& done);

  std::filesystem::path folder_;
  pid_t pid_ = -1;
  int terminal_ = -1;  // the terminal's master side, held open and never read
};

}  // namespace kestovar::testing
