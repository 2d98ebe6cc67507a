#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "batch/label_output.h"
#include "drawing/drawing_options.h"
#include "drawing/sheet_layout.h"
#include "host/command_line/option_table.h"
#include "host/command_line/sheet_option.h"
#include "platform/host_services.h"

namespace kestovar {

// Where each label's heading comes from when not from --name.
enum class NameSource { kOption, kVolumeLabel, kFileName };

// The command line of kestovar-batch, as given.
struct BatchOptions {
  std::vector<std::filesystem::path> images;  // images, folders or devices, in label order
  std::filesystem::path output;
  std::optional<OutputKind> format;  // --format; without it, the output's name tells
  // --files-from: a file of further names, one a line ("-": standard input), or each ended by
  // NUL with --null.
  std::optional<std::filesystem::path> filesFrom;
  bool nullSeparated = false;
  std::optional<std::filesystem::path> params;
  drawing::SheetOffset offset;  // of a drawn output
  std::optional<MachineService::Date> date;
  bool includeDate = true;
  std::optional<std::string> name;  // as typed into the label name field
  NameSource nameSource = NameSource::kOption;
  SheetChoice sheetChoice;                    // as named; --sheet list asks for the stocks
  std::optional<drawing::SheetLayout> sheet;  // of a drawn output; without it the strip
  bool outline = false;
  std::optional<drawing::Look> look;
  int firstPlace = 1;  // of the first sheet, 1 to its labels, counted row by row
  int copies = 1;      // of each image's labels, one set after the other
  std::optional<std::filesystem::path> report;  // the catalogue of the images
  bool recursive = false;                       // folders given are walked for the images in them
  // An earlier report: the images it records by their sectors' SHA-256 are passed over.
  std::optional<std::filesystem::path> skipListed;
  bool strict = false;  // a listed image missing or unreadable refuses the whole batch
  int jobs = 0;         // 0: one for each core
  bool help = false;
  bool version = false;
};

struct ParsedBatchOptions {
  BatchOptions options;
  std::string error;  // one line naming the bad argument; empty when all were good
};

// arguments[0] is the command's name. Checks the arguments' form only; whether the files
// are there is for the batch to find out before it writes anything.
ParsedBatchOptions ParseBatchOptions(const std::vector<std::string>& arguments);

// The options of kestovar-batch: its parser, its --help and the tests of its manual read them.
const OptionTable<BatchOptions>& BatchOptionTable();

std::string BatchHelpText();

}  // namespace kestovar
