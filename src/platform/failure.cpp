/*
 * Turns failure numbers into message texts, with one fallback for numbers that have none.
 */
#include "platform/failure.h"

namespace kestovar {

// The views point at string literals, so they stay valid for the whole run and callers need not
// copy them.
std::string_view FailureMessage(int number) {
  switch (number) {
    case kIllegalFunctionCall:
      return "Illegal function call";
    case kOverflow:
      return "Overflow";
    case kResumeWithoutError:
      return "RESUME without error";
    case kDeviceTimeout:
      return "Device Timeout";
    case kBadFileNumber:
      return "Bad file number";
    case kFileNotFound:
      return "File not found";
    case kBadFileMode:
      return "Bad file mode";
    case kFileAlreadyOpen:
      return "File already open";
    case kDiskFull:
      return "Disk full";
    case kInputPastEnd:
      return "Input past end";
    case kBadFileName:
      return "Bad file name";
    case kTooManyFiles:
      return "Too many files";
    case kDiskWriteProtect:
      return "Disk Write Protect";
    case kDiskNotReady:
      return "Disk not Ready";
    case kDiskMediaError:
      return "Disk Media Error";
    // The parameter is a plain int, so numbers outside the enum arrive here too: 53 gives "File
    // not found", 99 gives this text.
    default:
      return "Unprintable error";
  }
}

}  // namespace kestovar
