#pragma once

#include <sys/types.h>

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace kestovar::testing {

// A program on a pseudo-terminal of 80 x 25 (TERM xterm-256color) that says it runs at a slow
// speed, with what it writes taken from the terminal only as fast as such a line carries it,
// ten bits a byte: a serial line in a test. Keys go to the program at once. What the line
// has not yet carried waits in the terminal, as it would in a serial port's driver.
class ThrottledTerminal {
 public:
  using Clock = std::chrono::steady_clock;

  // command: a shell command line; baud: the line's speed (2400: 240 bytes a second).
  ThrottledTerminal(const std::string& command, int baud);
  ~ThrottledTerminal();  // kills the program
  ThrottledTerminal(const ThrottledTerminal&) = delete;
  ThrottledTerminal& operator=(const ThrottledTerminal&) = delete;

  void Send(const std::string& keys);
  // Waits until what came through from the offset on holds text; the offset just past it,
  // or nullopt when the time ran out.
  std::optional<std::size_t> AwaitOutput(const std::string& text, std::size_t from,
                                         std::chrono::milliseconds limit);
  // The bytes that came through so far.
  std::size_t Received();
  std::string Output();

 private:
  void Relay(double bytesPerSecond);

  int master_ = -1;
  pid_t child_ = -1;
  std::mutex mutex_;
  std::string received_;
  bool stop_ = false;
  std::thread relay_;
};

}  // namespace kestovar::testing
