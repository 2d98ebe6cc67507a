#pragma once

#include <string>
#include <string_view>

namespace kestovar {

// Failure numbers of the platform operations.
enum FailureNumber : int {
  kIllegalFunctionCall = 5,
  kOverflow = 6,
  kResumeWithoutError = 20,
  kDeviceTimeout = 24,
  kBadFileNumber = 52,
  kFileNotFound = 53,
  kBadFileMode = 54,
  kFileAlreadyOpen = 55,
  kDiskFull = 61,
  kInputPastEnd = 62,
  kBadFileName = 64,
  kTooManyFiles = 67,
  kDiskWriteProtect = 70,
  kDiskNotReady = 71,
  kDiskMediaError = 72,
};

std::string_view FailureMessage(int number);

// Raised by a host service (drives, printers) and turned into a platform failure. The note is
// what the failed device itself said, shown under the failure (one line of code page 437
// characters that fits the screen); empty when it said nothing.
struct HostFailure {
  int number;
  std::string note = {};
};

// Thrown while a trap is set: the code that armed the trap catches it and handles the failure.
struct TrappedFailure {
  int number;
};

// Thrown by EndProgram (and everything that ends like it) to leave the program; the host's
// main catches it after the screen has received its last writes.
struct ProgramEnd {
  int status;
};

}  // namespace kestovar
