#pragma once

#include <map>
#include <optional>

#include "platform/host_services.h"

namespace kestovar {

// The machine as the host gives it: the I/O ports have the values configured for them (no
// port is installed elsewhere), and the date is a fixed one or the system's local date.
class HostMachine : public MachineService {
 public:
  HostMachine(std::map<int, int> portValues, std::optional<MachineService::Date> date);

  int ReadPort(int address) override;
  Date Today() override;

 private:
  std::map<int, int> portValues_;
  std::optional<Date> date_;
};

}  // namespace kestovar
