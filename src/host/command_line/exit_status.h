#pragma once

namespace kestovar {

// The exit statuses every command of the package shares; kestovar-batch(1), kestovar(1) and
// kestovar-render(1) tell them.
inline constexpr int kExitFailure = 1;
// Bad arguments, or what they name cannot be used: nothing was written.
inline constexpr int kExitBadUsage = 2;
// A fault of the program itself (sysexits' EX_SOFTWARE).
inline constexpr int kExitInternalError = 70;

}  // namespace kestovar
