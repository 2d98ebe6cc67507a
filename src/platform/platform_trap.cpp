/*
 * Hands a failure to the error trap or ends the program. Fail throws TrappedFailure while a trap
 * is set and no failure is being handled; otherwise the message is printed and EndProgram throws
 * ProgramEnd, so Fail does not return. handling_ stays set until ResumeAt, which makes a second
 * failure inside the handler final.
 */
#include <algorithm>

#include "platform/platform.h"

namespace kestovar {

void Platform::TrapErrors() { trapSet_ = true; }

void Platform::ClearTrap() {
  // Clearing the trap inside a handler reports the pending failure and ends the program.
  if (handling_) {
    EndWithMessage(FailureMessage(pendingFailure_), pendingLocation_, pendingDetail_);
  }
  trapSet_ = false;
}

void Platform::ResumeAt() {
  if (!handling_) Fail(kResumeWithoutError, "ResumeAt");
  handling_ = false;
}

void Platform::Fail(int number, std::string_view location, std::string_view detail) {
  if (trapSet_ && !handling_) {
    handling_ = true;
    pendingFailure_ = number;
    pendingLocation_ = location;
    pendingDetail_ = detail;
    throw TrappedFailure{number};
  }
  EndWithMessage(FailureMessage(number), location, detail);
}

void Platform::EndWithMessage(std::string_view message, std::string_view location,
                              std::string_view detail) {
  grid_.LineEnd();
  PrintText(std::string(message) + " in " + std::string(location), true);
  for (std::size_t start = 0; start < detail.size();) {
    // Without a further newline find gives npos, which min cuts to the size. "a\nb" prints two
    // lines, an empty detail none.
    const std::size_t end = std::min(detail.find('\n', start), detail.size());
    PrintText(detail.substr(start, end - start), true);
    start = end + 1;
  }
  EndProgram(1);
}

void Platform::StopProgram(std::string_view location) {
  grid_.LineEnd();
  PrintText("STOP in " + std::string(location), true);
  EndProgram(1);
}

void Platform::EndProgram(int status) {
  grid_.LineEnd();
  for (FileChannel& channel : channels_) {
    // The program is ending: a device that fails now cannot be reported any more.
    try {
      CloseChannel(channel);
    } catch (const HostFailure&) {
    }
  }
  grid_.cursor.visible = true;
  grid_.cursor.start = 6;
  grid_.cursor.end = 7;
  host_.console.Show(grid_);
  throw ProgramEnd{status};
}

}  // namespace kestovar
