#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/host_services.h"

namespace kestovar {

// The machine as the host gives it: the I/O ports have the values configured for them (no
// port is installed elsewhere), and the date is a fixed one or the system's local date.
// liveStatus, when given, answers a port first (a printer device telling its state); where it
// gives nullopt the configured value stays.
class HostMachine : public MachineService {
 public:
  using LiveStatus = std::function<std::optional<int>(int address)>;

  HostMachine(std::map<int, int> portValues, std::optional<MachineService::Date> date,
              LiveStatus liveStatus = {});

  int ReadPort(int address) override;
  Date Today() override;

 private:
  std::map<int, int> portValues_;
  std::optional<Date> date_;
  LiveStatus liveStatus_;
};

}  // namespace kestovar
