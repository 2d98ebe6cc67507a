/*
 * Splits a request word into a code and a drive, asks the host's drive service and hands back one
 * number. A host failure is passed to the platform with its own number.
 */
#include "directory/disk_routine.h"

#include <cstdint>

namespace kestovar {
namespace {

constexpr int kInvalidDrive = -1;

int FreeSpaceFigure(Platform& platform, int code, int drive) {
  const std::optional<FreeSpace> space = platform.Drives().GetFreeSpace(drive);
  // No figures for the drive: the caller gets -1 whatever the code.
  if (!space) return kInvalidDrive;
  switch (code) {
    case 2:
    case 3:
      return space->availableClusters;
    case 4:
      return space->bytesPerSector;
    case 8:
      return space->sectorsPerCluster;
    default:
      return space->totalClusters;
  }
}

}  // namespace

void DiskRoutine(Platform& platform, const int& request, int& result) {
  // The request's high byte is a signed code: 0 and below select the drive.
  // NOLINTNEXTLINE(bugprone-signed-char-misuse): the sign is wanted
  const int code = static_cast<std::int8_t>((request >> 8) & 0xFF);
  // Request 0x0401 gives code 4 and drive 1, so bytes per sector.
  const int drive = request & 0xFF;
  DriveService& drives = platform.Drives();
  int value = 0;
  try {
    if (code <= 0) {
      value = drives.SelectDrive(drive) & 0xFF;
    } else if (code == 1) {
      value = drives.CurrentDrive() & 0xFF;
    } else {
      value = FreeSpaceFigure(platform, code, drive);
    }
  } catch (const HostFailure& failure) {
    platform.Fail(failure.number, "DiskRoutine");
  }
  // Figures above 32767 turn negative: 40000 becomes -25536.
  result = static_cast<std::int16_t>(value);
}

}  // namespace kestovar
