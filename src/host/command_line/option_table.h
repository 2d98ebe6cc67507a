#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/command_line/option_scan.h"

namespace kestovar {

// One option of a command as its --help, its manual and its completion name it.
struct OptionHelp {
  std::string_view name;   // the long name, without its "--"
  char letter = 0;         // the short name; 0 for none
  std::string_view value;  // what the help calls its value; empty for an option that takes none
  std::string text;        // what the help says of it
};

// One row of a command's option table. The parser, the --help, the completion's options and the
// tests of the manual are all made from the one table, so an option is added in one place.
template <typename Options>
struct OptionRow {
  OptionHelp help;
  // Takes the option's value ("" for an option without one) into the options; returns "" or
  // the one line naming the bad value.
  std::string (*take)(std::string_view value, Options& options);
};

template <typename Options>
using OptionTable = std::vector<OptionRow<Options>>;

// Reads a command line with getopt_long, the options being those listed: take(row, value) is
// given each option found, by its place in the list, and returns an error line or "".
// arguments[0] is the command's name.
OptionScan ScanOptions(
    const std::vector<std::string>& arguments, std::span<const OptionHelp> options,
    const std::function<std::string(std::size_t row, std::string_view value)>& take);

// The options' entries of a --help text, in the table's order, each text from textColumn on.
std::string OptionsHelp(std::span<const OptionHelp> options, std::size_t textColumn);

template <typename Options>
std::vector<OptionHelp> HelpOf(const OptionTable<Options>& table) {
  std::vector<OptionHelp> help;
  help.reserve(table.size());
  for (const OptionRow<Options>& row : table) help.push_back(row.help);
  return help;
}

// The rows with the --help and --version rows that every command ends with; Options has the
// flags help and version.
template <typename Options>
OptionTable<Options> WithHelpAndVersion(OptionTable<Options> rows) {
  rows.push_back(
      {{"help", 'h', "", "show this help and exit"}, [](std::string_view, Options& options) {
         options.help = true;
         return std::string();
       }});
  rows.push_back(
      {{"version", 'V', "", "show the version and exit"}, [](std::string_view, Options& options) {
         options.version = true;
         return std::string();
       }});
  return rows;
}

// The table's options read from the command line into options.
template <typename Options>
OptionScan ScanOptionTable(const std::vector<std::string>& arguments,
                           const OptionTable<Options>& table, Options& options) {
  return ScanOptions(arguments, HelpOf(table), [&](std::size_t row, std::string_view value) {
    return table[row].take(value, options);
  });
}

}  // namespace kestovar
