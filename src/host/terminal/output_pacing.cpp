/*
 * Keeps an estimate of the bytes still on the line: sending adds to it, and elapsed time drains it
 * at the line's speed.
 */
#include "host/terminal/output_pacing.h"

#include <algorithm>

namespace kestovar {
namespace {

constexpr double kBitsPerByte = 10;  // a start bit, eight data bits and a stop bit

}  // namespace

OutputPacing::OutputPacing(int baud)
    : bytesPerSecond_(baud > 0 && baud <= kFastestCounted ? baud / kBitsPerByte : 0) {}

double OutputPacing::Estimated(Clock::time_point now) const {
  const double elapsed = std::chrono::duration<double>(now - estimatedAt_).count();
  return std::max(0.0, estimated_ - elapsed * bytesPerSecond_);
}

void OutputPacing::Sent(std::size_t bytes, Clock::time_point now) {
  if (bytesPerSecond_ == 0) return;
  estimated_ = Estimated(now) + static_cast<double>(bytes);
  estimatedAt_ = now;
}

bool OutputPacing::Busy(Clock::time_point now, std::chrono::milliseconds frame,
                        std::size_t queuedByDriver) const {
  // At 9600 baud and a 40 ms frame this is 38.4 bytes, so 39 queued are busy; at an uncounted
  // speed it is 0, and one byte reported by the driver is enough.
  const double perFrame = bytesPerSecond_ * std::chrono::duration<double>(frame).count();
  return std::max(Estimated(now), static_cast<double>(queuedByDriver)) > perFrame;
}

}  // namespace kestovar
