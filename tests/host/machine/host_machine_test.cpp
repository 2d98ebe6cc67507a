/*
 * Checks where HostMachine takes its answers from. A port read uses the live status function if
 * that gives a value, then the value given for the port, then 255. The date is the one given or,
 * without it, the local date.
 */
#include "host/machine/host_machine.h"

#include <gtest/gtest.h>

#include <ctime>

namespace kestovar {
namespace {

TEST(HostMachineTest, PortsWithoutAValueReadAsNotInstalled) {
  HostMachine machine({{0x379, 223}, {0x3BD, 144}}, std::nullopt);
  EXPECT_EQ(machine.ReadPort(0x379), 223);
  EXPECT_EQ(machine.ReadPort(0x3BD), 144);
  EXPECT_EQ(machine.ReadPort(0x279), 255);
}

TEST(HostMachineTest, GivenDateStandsForToday) {
  HostMachine machine({}, MachineService::Date{.year = 1987, .month = 5, .day = 18});
  const MachineService::Date today = machine.Today();
  EXPECT_EQ(today.year, 1987);
  EXPECT_EQ(today.month, 5);
  EXPECT_EQ(today.day, 18);
}

TEST(HostMachineTest, WithoutAGivenDateTodayIsTheLocalDate) {
  HostMachine machine({}, std::nullopt);
  const std::time_t before = std::time(nullptr);
  const MachineService::Date today = machine.Today();
  const std::time_t after = std::time(nullptr);
  // Either end of the call is right when it runs across midnight.
  const auto matches = [&](std::time_t moment) {
    std::tm local{};
    ::localtime_r(&moment, &local);
    // The tm structure counts years from 1900 and months from 0, so May 1987 is held as 87 and 4.
    return today.year == local.tm_year + 1900 && today.month == local.tm_mon + 1 &&
           today.day == local.tm_mday;
  };
  EXPECT_TRUE(matches(before) || matches(after));
}

// A port whose printer device can tell its status asks it; the others keep their values.
TEST(HostMachineTest, ALiveStatusAnswersWhereTheDeviceCanTell) {
  int asked = 0;
  HostMachine machine({{0x379, 223}, {0x279, 223}}, std::nullopt, [&](int address) {
    ++asked;
    return address == 0x379 ? std::optional<int>(95) : std::nullopt;
  });
  // Port 0x379 also has the fixed value 223, so 95 shows that the live status wins.
  EXPECT_EQ(machine.ReadPort(0x379), 95);
  EXPECT_EQ(machine.ReadPort(0x279), 223);
  EXPECT_EQ(machine.ReadPort(0x3BD), 255);
  // Every read asks the function first, even for 0x3BD, which has no fixed value.
  EXPECT_EQ(asked, 3);
}

}  // namespace
}  // namespace kestovar
