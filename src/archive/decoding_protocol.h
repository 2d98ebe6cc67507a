#pragma once

#include <cstdint>

namespace kestovar::archive::decoding {

// How the program and its decoding process, kestovar-decode-diskette, speak: the process is
// started with the image file at kInputFd, an empty result file at kResultFd and a pipe end
// at kRunningFd that closes when it ends; it exits with its Outcome. It confines itself before
// it reads its input; a process that could not be confined decodes nothing (kUnconfined).

inline constexpr int kInputFd = 3;
inline constexpr int kResultFd = 4;
inline constexpr int kRunningFd = 5;
inline constexpr const char* kInputName = "/proc/self/fd/3";

// libdsk's drivers, tried in this order.
inline constexpr const char* kDriverNames[] = {"imd", "tele", "copyqm"};
inline constexpr std::uint32_t kDriverCount = 3;
inline constexpr std::uint32_t kNoDriver = 0xFFFFFFFF;

// The largest diskette decoded: far above any diskette's 2.88 MB, so that a file claiming an
// absurd geometry cannot take the memory.
inline constexpr std::uint64_t kLargestImage = 64ull << 20;

enum Outcome : std::uint32_t { kDecoded, kNoneOfThese, kDamaged, kNoDosGeometry, kUnconfined };

// What the process leaves at the start of the result file; with kDecoded it is followed by
// one std::uint32_t for each sector, the numbers of the unreadable ones first, and then the
// sectors themselves. The program believes none of it before it has checked it: the process
// decodes hostile files and may be what they made of it.
struct ResultHeader {
  std::uint32_t outcome;
  std::uint32_t driver;  // the index of the driver that took the file, or kNoDriver
  std::uint32_t sectorSize;
  std::uint32_t unreadableCount;
  std::uint64_t sectors;
};

}  // namespace kestovar::archive::decoding
