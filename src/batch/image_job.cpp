#include "batch/image_job.h"

#include <algorithm>
#include <exception>

#include "batch/answering_console.h"
#include "batch/captured_printer.h"
#include "batch/read_only_drive.h"
#include "control/label_job.h"
#include "control/start_up.h"
#include "host/host_options.h"
#include "host/machine/host_machine.h"
#include "platform/failure.h"
#include "platform/platform.h"
#include "ui/date_text.h"
#include "ui/numeric_value.h"

namespace kestovar {
namespace {

// The third label ends the job's names; a table filled beyond it is never printed.
constexpr int kMostPrintedNames = 112;

// Thrown by the console to abandon a job that waits for an answer the batch cannot give.
struct Refused {
  std::string reason;
};

std::string ListingRefusal(int failure) {
  switch (failure) {
    case kFileNotFound:
      return "no files to list";
    case kDiskNotReady:
      return "the drive is not ready";
    case kDiskMediaError:
      return "unreadable or damaged";
    default:
      return std::string(FailureMessage(failure));
  }
}

// Every status port reads the ready flag: the printer in memory is always ready.
std::map<int, int> ReadyPorts(const ParameterSet& parameters) {
  std::map<int, int> ports;
  for (int lpt = 1; lpt <= 3; ++lpt) {
    ports[StatusPortOf(lpt)] = NumericValue(parameters.ReadyFlagParam) & 0xFF;
  }
  return ports;
}

// The program's last words on the screen when it stopped: the row above the cursor.
std::string StopMessage(const ScreenGrid& grid) {
  for (int row = grid.cursor.row - 1; row >= 1; --row) {
    std::string text;
    for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
      text.push_back(Char(grid.At(row, column).character));
    }
    text.erase(text.find_last_not_of(' ') + 1);
    if (!text.empty()) return text;
  }
  return "the program stopped";
}

}  // namespace

JobOutcome RunImageJob(std::unique_ptr<DriveService> driveA, const JobSettings& settings,
                       const std::optional<Text>& labelName) {
  ReadOnlyDrive drive(std::move(driveA));
  CapturedPrinter printer;
  HostMachine machine(ReadyPorts(settings.parameters), settings.date);
  // The closing prompt is the only key wait of a job that printed; "R" returns from it. Any
  // other wait is the drive error screen or a printer that is never ready.
  AnsweringConsole console([&](const ScreenGrid&) -> Text {
    if (printer.closedLabels > 0) return "R";
    if (drive.listingFailure != 0) throw Refused{ListingRefusal(drive.listingFailure)};
    throw Refused{"the printer never reports ready"};
  });
  Platform platform(HostServices{console, drive, printer, machine});
  Program program(platform);
  ProgramState s;
  SetStartUpConstants(program, s);
  s.parameters.settings = settings.parameters;
  s.printer.codes = settings.codes;
  if (labelName) s.labelJob.LabelName = *labelName;
  s.labelJob.IncludeDate = settings.includeDate;

  JobOutcome outcome;
  try {
    PrepareLabelJob(program, s);
    RunLabelJob(program, s);
  } catch (const RestartCycle&) {
  } catch (const Refused& refused) {
    outcome.refusal = refused.reason;
  } catch (const ProgramEnd&) {
    outcome.refusal = StopMessage(platform.Grid());
  } catch (const HostFailure& failure) {
    outcome.refusal = ListingRefusal(failure.number);
  } catch (const std::exception& problem) {
    outcome.refusal = std::string("internal error: ") + problem.what();
  } catch (...) {
    outcome.refusal = "internal error";
  }
  outcome.listed = std::move(drive.listing);
  if (outcome.refusal.empty() && printer.closedLabels == 0) outcome.refusal = "nothing printed";
  if (outcome.refusal.empty()) {
    outcome.stream = std::move(printer.bytes);
    outcome.labels = printer.closedLabels;
    const int printed = std::min(s.labelJob.NameCount, kMostPrintedNames);
    outcome.printed.assign(s.labelJob.NameTable.begin() + 1,
                           s.labelJob.NameTable.begin() + 1 + printed);
    outcome.heading = s.labelJob.LabelName;
    if (s.labelJob.IncludeDate) outcome.datePrinted = DateText(platform);
  }
  return outcome;
}

}  // namespace kestovar
