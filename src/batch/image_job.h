#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "params/parameters.h"
#include "platform/host_services.h"
#include "printing/printer_codes.h"

namespace kestovar {

// What the label jobs of one batch share: the parameters and printer codes as start-up left
// them, the date the program sees and the date option of the label.
struct JobSettings {
  ParameterSet parameters;
  PrinterCodes codes;
  MachineService::Date date{};
  bool includeDate = true;
};

struct JobOutcome {
  Bytes stream;  // what the printer received, end marks included
  int labels = 0;
  std::vector<Text> printed;  // the names on the labels, as captured from the screen
  Text heading;               // the label name printed at the top of the first label
  Text datePrinted;           // beside it; empty when the labels carry no date
  // What DIR listed on drive A; nullopt when the listing failed.
  std::optional<std::vector<DirectoryEntry>> listed;
  std::string refusal;  // why nothing was printed; empty when the diskette was labelled
};

// The program's label job at the diskette prompt, on its own platform: drive A is the given
// drive, the label name the given heading (nullopt: the program's initial one), the printer
// held in memory and ready. Never throws.
JobOutcome RunImageJob(std::unique_ptr<DriveService> driveA, const JobSettings& settings,
                       const std::optional<Text>& labelName);

}  // namespace kestovar
