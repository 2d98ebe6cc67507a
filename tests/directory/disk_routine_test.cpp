/*
 * Checks DiskRoutine, which takes a function code and a drive packed into one 16-bit request, and
 * SelectDriveA, which makes drive A current and loads its code table once. A fake set of drives
 * with fixed figures serves the request table, while host folders stand behind the SelectDriveA
 * tests. Both the result word and the drive left current matter, since a selection reports the
 * number of drives whether or not it succeeded.
 */
#include "directory/disk_routine.h"

#include <gtest/gtest.h>

#include "directory/select_drive.h"
#include "host/drives/host_drives.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

// Drives A, B and D with known figures; C does not exist, and E cannot be read.
class FiguredDrives : public NoDrives {
 public:
  // Drive numbers count from 0 here. Drive 2 is refused by leaving current unchanged, yet the
  // return value is still 5, so only CurrentDrive tells whether the selection took effect.
  int SelectDrive(int drive) override {
    if (drive == 0 || drive == 1 || drive == 3 || drive == 4) current = drive;
    return 5;
  }
  int CurrentDrive() override { return current; }
  std::optional<FreeSpace> GetFreeSpace(int drive) override {
    // Free-space requests count from 1 and keep 0 for the current drive, unlike selection: 4
    // becomes letter 3, which is D, and 0 with B current becomes letter 1.
    const int letter = drive == 0 ? current : drive - 1;
    switch (letter) {
      case 0:
        return FreeSpace{.sectorsPerCluster = 2,
                         .availableClusters = 300,
                         .bytesPerSector = 512,
                         .totalClusters = 354};
      case 1:
        return FreeSpace{.sectorsPerCluster = 1,
                         .availableClusters = 2000,
                         .bytesPerSector = 512,
                         .totalClusters = 2847};
      // Cluster counts above 32767 are here to overflow a signed 16-bit word: 40000 comes back as
      // 40000 - 65536 = -25536.
      case 3:
        return FreeSpace{.sectorsPerCluster = 64,
                         .availableClusters = 40000,
                         .bytesPerSector = 512,
                         .totalClusters = 65000};
      case 4:
        throw HostFailure{kDiskNotReady};
      default:
        return std::nullopt;
    }
  }
  // Starting on B keeps the default drive apart from A: request 0x0200 must give 2000, not 300.
  int current = 1;
};

TEST(DiskRoutine, RequestsAsATable) {
  const struct {
    const char* what;
    // The high byte is the function code and the low byte the drive. 0x0301 is code 3 for drive 1,
    // so A's 300 available clusters are expected.
    int request;
    int result;
    int currentAfter;
  } cases[] = {
      {"select A", 0x0000, 5, 0},
      {"select D", 0x0003, 5, 3},
      {"select with a negative code", static_cast<std::int16_t>(0x8003), 5, 3},
      {"select with code FF", static_cast<std::int16_t>(0xFF00), 5, 0},
      {"select a drive that does not exist", 0x0002, 5, 1},
      {"current drive", 0x0100, 1, 1},
      {"current drive, drive byte ignored", 0x0103, 1, 1},
      {"available clusters, default drive", 0x0200, 2000, 1},
      {"available clusters of A", 0x0301, 300, 1},
      {"bytes per sector", 0x0401, 512, 1},
      {"sectors per cluster", 0x0802, 1, 1},
      {"total clusters, code 5", 0x0501, 354, 1},
      {"total clusters, code 6", 0x0602, 2847, 1},
      {"total clusters, code 7", 0x0701, 354, 1},
      {"total clusters, code 9", 0x0901, 354, 1},
      {"total clusters, code 127", 0x7F02, 2847, 1},
      {"a word holds no more than 16 bits", 0x0204, -25536, 1},
      {"total clusters past 32767", 0x0504, -536, 1},
      {"free space of a drive that does not exist", 0x0203, -1, 1},
      {"sectors per cluster of a drive that does not exist", 0x0820, -1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestProgram t(std::make_unique<FiguredDrives>());
    const int request = c.request;
    // A value that no case expects, so a result left unwritten fails.
    int result = 12345;
    DiskRoutine(t.platform, request, result);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(t.drives->CurrentDrive(), c.currentAfter);
  }
}

TEST(DiskRoutine, ADriveThatCannotBeReadIsAFailure) {
  TestProgram t(std::make_unique<FiguredDrives>());
  int result = 0;
  // The same unreadable drive E is asked twice: untrapped, the failure ends the program, and only
  // after TrapErrors does it arrive as a TrappedFailure.
  EXPECT_THROW(DiskRoutine(t.platform, 0x0205, result), ProgramEnd);
  t.platform.TrapErrors();
  EXPECT_THROW(DiskRoutine(t.platform, 0x0405, result), TrappedFailure);
}

TEST(SelectDriveA, MakesDriveACurrentAndLoadsTheRoutineOnce) {
  TempFolder a, c;
  TestProgram t(std::make_unique<HostDrives>(
      std::map<char, std::filesystem::path>{{'A', a.Path()}, {'C', c.Path()}}, 'C'));
  ProgramState& s = t.state();
  SelectDriveA(t.platform, t.state().driveRoutine);
  EXPECT_EQ(t.drives->CurrentDrive(), 0);
  EXPECT_EQ(s.driveRoutine.DiskRoutineLoaded, 1);
  EXPECT_EQ(s.driveRoutine.DiskRequest, 0);
  EXPECT_EQ(s.driveRoutine.DiskResult, 5) << "the number of logical drives";
  const std::array<int, 41> loaded = s.driveRoutine.DiskRoutineCode;
  EXPECT_NE(loaded, (std::array<int, 41>{}));

  // A later pass finds the code loaded and does not read it again.
  s.driveRoutine.DiskRoutineCode.fill(7);
  // Moves back to C, so that the second call has a selection to make while the sevens show whether
  // the code was loaded again.
  t.drives->SelectDrive(2);
  SelectDriveA(t.platform, t.state().driveRoutine);
  EXPECT_EQ(t.drives->CurrentDrive(), 0);
  EXPECT_EQ(s.driveRoutine.DiskRoutineCode,
            (std::array<int, 41>{7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7,
                                 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}));

  // A fresh run loads the same code.
  TestProgram fresh(
      std::make_unique<HostDrives>(std::map<char, std::filesystem::path>{{'A', a.Path()}}, 'A'));
  SelectDriveA(fresh.platform, fresh.state().driveRoutine);
  EXPECT_EQ(fresh.state().driveRoutine.DiskRoutineCode, loaded);
}

TEST(SelectDriveA, WithoutADriveAThePreviousDriveStaysCurrent) {
  TempFolder c;
  TestProgram t(
      std::make_unique<HostDrives>(std::map<char, std::filesystem::path>{{'C', c.Path()}}, 'C'));
  SelectDriveA(t.platform, t.state().driveRoutine);
  EXPECT_EQ(t.drives->CurrentDrive(), 2);
  EXPECT_EQ(t.state().driveRoutine.DiskRoutineLoaded, 1);
}

}  // namespace
}  // namespace kestovar::testing
