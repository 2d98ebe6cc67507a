#pragma once

#include <chrono>
#include <cstddef>

namespace kestovar {

// How much of what the program sent a slow line still holds, so that a frame waits for the
// line instead of queueing behind it: a key is answered once the bytes before it are out,
// not after a backlog that grows while the screen waits. The driver's own count is taken
// where it gives one; a pseudo-terminal gives none, and its speed is the figure there is.
class OutputPacing {
 public:
  using Clock = std::chrono::steady_clock;

  // baud: the line's output speed; a pseudo-terminal says 38400 whatever it takes, so only a
  // slower speed is counted, and 0 (hung up) counts nothing.
  explicit OutputPacing(int baud);

  void Sent(std::size_t bytes, Clock::time_point now);
  // Whether more is queued than the line sends in a frame of the given length; queuedByDriver
  // is what the terminal's driver says it holds (0 when it cannot say).
  bool Busy(Clock::time_point now, std::chrono::milliseconds frame,
            std::size_t queuedByDriver) const;

  static constexpr int kFastestCounted = 19200;

 private:
  double Estimated(Clock::time_point now) const;

  double bytesPerSecond_ = 0;  // 0: the line's speed says nothing
  double estimated_ = 0;       // bytes still on the line at estimatedAt_
  Clock::time_point estimatedAt_{};
};

}  // namespace kestovar
