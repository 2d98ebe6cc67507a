#include "host/command_line/option_table.h"

#include <getopt.h>

#include "host/command_line/help_entry.h"

namespace kestovar {
namespace {

// The code getopt_long answers for an option without a short name: above every character.
constexpr int kFirstLongCode = 1000;

int CodeOf(const OptionHelp& option, std::size_t row) {
  return option.letter != 0 ? option.letter : kFirstLongCode + static_cast<int>(row);
}

// getopt_long's tables for the options: the short ones, and the long ones ending in a zero
// entry. A leading ':' makes a missing value its own answer, told from an unknown option.
struct GetoptTables {
  std::string letters = ":";
  std::vector<std::string> nameTexts;  // the names ending in NUL, which getopt_long needs
  std::vector<option> names;
};

GetoptTables TablesOf(std::span<const OptionHelp> options) {
  GetoptTables tables;
  // Reserved, so that no name moves once getopt_long's table points at it.
  tables.nameTexts.reserve(options.size());
  for (std::size_t row = 0; row < options.size(); ++row) {
    const OptionHelp& entry = options[row];
    const bool takesValue = !entry.value.empty();
    if (entry.letter != 0) tables.letters += std::string(1, entry.letter) + (takesValue ? ":" : "");
    tables.nameTexts.emplace_back(entry.name);
    tables.names.push_back({tables.nameTexts.back().c_str(),
                            takesValue ? required_argument : no_argument, nullptr,
                            CodeOf(entry, row)});
  }
  tables.names.push_back({nullptr, 0, nullptr, 0});
  return tables;
}

std::string OptionName(int code, std::span<const OptionHelp> options) {
  for (std::size_t row = 0; row < options.size(); ++row) {
    if (CodeOf(options[row], row) == code) return "--" + std::string(options[row].name);
  }
  return std::string("-") + static_cast<char>(code);
}

// getopt_long names the option in optopt for a short one, or for a long one that was given a
// value it does not take; an unknown long option is left in the vector.
std::string UnrecognisedOption(std::string_view argument, int code) {
  if (argument.starts_with("--")) {
    const std::size_t equals = argument.find('=');
    if (code != 0 && equals != std::string_view::npos) {
      return "option " + Quoted(argument.substr(0, equals)) + " takes no value";
    }
    return "unrecognised option " + Quoted(argument);
  }
  return "unrecognised option " + Quoted(std::string("-") + static_cast<char>(code));
}

std::optional<std::size_t> RowOf(int code, std::span<const OptionHelp> options) {
  for (std::size_t row = 0; row < options.size(); ++row) {
    if (CodeOf(options[row], row) == code) return row;
  }
  return std::nullopt;
}

}  // namespace

OptionScan ScanOptions(
    const std::vector<std::string>& arguments, std::span<const OptionHelp> options,
    const std::function<std::string(std::size_t row, std::string_view value)>& take) {
  const GetoptTables tables = TablesOf(options);
  // getopt_long reorders its vector, so it works on a copy.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  OptionScan scan;
  optind = 0;  // start afresh, also when called more than once
  opterr = 0;  // the messages are ours
  for (;;) {
    const int code =
        getopt_long(argc, argv.data(), tables.letters.c_str(), tables.names.data(), nullptr);
    if (code == -1) break;
    if (code == ':') {
      scan.error = "option " + OptionName(optopt, options) + " needs a value";
    } else if (const std::optional<std::size_t> row = RowOf(code, options); row) {
      scan.error = take(*row, optarg != nullptr ? optarg : "");
    } else {
      scan.error = UnrecognisedOption(argv[optind - 1], optopt);
    }
    if (!scan.error.empty()) return scan;
  }
  for (int i = optind; i < argc; ++i) scan.operands.emplace_back(argv[i]);
  return scan;
}

std::string OptionsHelp(std::span<const OptionHelp> options, std::size_t textColumn) {
  std::string help;
  for (const OptionHelp& option : options) {
    std::string names;
    if (option.letter != 0) names = std::string("-") + option.letter + ", ";
    names += "--" + std::string(option.name);
    if (!option.value.empty()) names += " " + std::string(option.value);
    help += HelpEntry(names, option.text, textColumn);
  }
  return help;
}

}  // namespace kestovar
