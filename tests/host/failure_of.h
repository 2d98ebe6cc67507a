#pragma once

#include <functional>

#include "platform/failure.h"

namespace kestovar::testing {

// The failure number a host operation raises, 0 when it raises none.
inline int FailureOf(const std::function<void()>& operation) {
  try {
    operation();
  } catch (const HostFailure& failure) {
    return failure.number;
  }
  return 0;
}

}  // namespace kestovar::testing
