#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace kestovar {

// Returns 0 when done, or the errno of the failure; interrupted calls are repeated.
int WriteAll(int fd, std::span<const std::uint8_t> bytes);

// fsync(2) and renameat(2) within one folder, repeated when a signal interrupts them; 0 or the
// errno of the failure.
int SyncFile(int fd);
int RenameIn(int folder, const std::string& from, const std::string& to);

}  // namespace kestovar
