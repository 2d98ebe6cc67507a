/*
 * Answers port reads and date requests from what the constructor was given, each with a fallback:
 * 255 for a port with no value, the system clock when no date is fixed.
 */
#include "host/machine/host_machine.h"

#include <ctime>

namespace kestovar {
namespace {

// What the PC bus gives for a port address without a device behind it.
constexpr int kNoPort = 255;

}  // namespace

HostMachine::HostMachine(std::map<int, int> portValues, std::optional<MachineService::Date> date,
                         LiveStatus liveStatus)
    : portValues_(std::move(portValues)), date_(date), liveStatus_(std::move(liveStatus)) {}

int HostMachine::ReadPort(int address) {
  if (liveStatus_) {
    if (const std::optional<int> live = liveStatus_(address)) return *live;
  }
  const auto port = portValues_.find(address);
  return port == portValues_.end() ? kNoPort : port->second;
}

MachineService::Date HostMachine::Today() {
  if (date_) return *date_;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  ::localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 0 become January 2024.
  return Date{.year = local.tm_year + 1900, .month = local.tm_mon + 1, .day = local.tm_mday};
}

}  // namespace kestovar
