#pragma once

namespace kestovar {

enum class Access { kRead, kWrite };

// The failure number a host error (an errno value) stands for in a drive's file operation.
int DriveFailure(int error, Access access);

// Throws HostFailure for the host error, as DriveFailure maps it.
[[noreturn]] void ThrowDriveFailure(int error, Access access);

// The failure a host error stands for when a printer target is opened, and when it is written
// to or closed.
int PrinterOpenFailure(int error);
int PrinterFailure(int error);

}  // namespace kestovar
