#include "directory/disk_routine_code.h"

#include <iterator>
#include <span>

namespace kestovar {
namespace {

// The drive routine as 8086 code, two bytes to a word, low byte first. Called far with the
// offsets of the request and result words pushed in that order, it dispatches on the
// request's high byte: 0 or less selects the drive (INT 21h 0Eh), 1 gets the current drive
// (19h), anything above asks for the free space (36h) and picks the wanted figure.
constexpr int kRecord1[] = {-29867, -29716, 2166, 1163, -12150, -896, 32512, -19448, -13042, 12833};
constexpr int kRecord2[] = {-5148, -32718, 508, 2165, 6580, 8653, -7118, 9707, 14004, 8653, -195};
constexpr int kRecord3[] = {29951, -32740, 380, 32515, -29948, -5181, -32750, 380, 29956, -29948};
constexpr int kRecord4[] = {-5183, -32760, 380, 29704, -29950, -29758, 1654, 1161, -13731, 4};

constexpr std::span<const int> kRecords[] = {kRecord1, kRecord2, kRecord3, kRecord4};

static_assert(std::size(kRecord1) + std::size(kRecord2) + std::size(kRecord3) +
                  std::size(kRecord4) ==
              41);

}  // namespace

void LoadDiskRoutineCode(std::array<int, 41>& code) {
  std::size_t next = 0;
  for (std::span<const int> record : kRecords) {
    for (int word : record) {
      code[next++] = word;
    }
  }
}

}  // namespace kestovar
