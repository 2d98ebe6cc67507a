#pragma once

#include <functional>

#include "platform/platform.h"

namespace kestovar::testing {

// The number of the host failure an operation raises, 0 when it raises none.
int FailureOf(const std::function<void()>& operation);

// The number of the platform failure an operation raises with the trap armed, 0 when it
// raises none. The failure is then handled and the trap removed, as a recovery screen would.
int TrappedFailureOf(Platform& platform, const std::function<void()>& operation);

}  // namespace kestovar::testing
