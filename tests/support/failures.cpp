/*
 * Runs an operation and turns the failure it throws into its number, so a test can compare plain
 * integers.
 */
#include "support/failures.h"

namespace kestovar::testing {

// Exceptions of other types pass through to the caller.
int FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const HostFailure& failure) {
    return failure.number;
  }
  return 0;
}

int TrappedFailureOf(Platform& platform, const std::function<void()>& operation) {
  platform.TrapErrors();
  int number = 0;
  try {
    operation();
  } catch (const TrappedFailure& failure) {
    number = failure.number;
    platform.ResumeAt();
  }
  platform.ClearTrap();
  return number;
}

}  // namespace kestovar::testing
