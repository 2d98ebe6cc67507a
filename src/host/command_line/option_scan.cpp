#include "host/command_line/option_scan.h"

#include <charconv>

namespace kestovar {
namespace {

std::string OptionName(int code, const option* longOptions) {
  for (const option* entry = longOptions; entry->name != nullptr; ++entry) {
    if (entry->val == code) return std::string("--") + entry->name;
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

}  // namespace

OptionScan ScanOptions(const std::vector<std::string>& arguments, const char* shortOptions,
                       const option* longOptions,
                       const std::function<std::string(int code, std::string_view value)>& take) {
  // getopt_long reorders its vector, so it works on a copy.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());
  // A leading ':' makes a missing value its own answer, told from an unknown option.
  const std::string optionString = ":" + std::string(shortOptions);

  OptionScan scan;
  optind = 0;  // start afresh, also when called more than once
  opterr = 0;  // the messages are ours
  for (;;) {
    const int code = getopt_long(argc, argv.data(), optionString.c_str(), longOptions, nullptr);
    if (code == -1) break;
    if (code == ':') {
      scan.error = "option " + OptionName(optopt, longOptions) + " needs a value";
    } else if (code == '?') {
      scan.error = UnrecognisedOption(argv[optind - 1], optopt);
    } else {
      scan.error = take(code, optarg != nullptr ? optarg : "");
    }
    if (!scan.error.empty()) return scan;
  }
  for (int i = optind; i < argc; ++i) scan.operands.emplace_back(argv[i]);
  return scan;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::optional<int> WholeNumber(std::string_view text, int base) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, problem] = std::from_chars(text.data(), end, value, base);
  if (text.empty() || problem != std::errc() || stop != end) return std::nullopt;
  return value;
}

std::string TakeLookOption(std::string_view name, drawing::DrawingOptions& drawing) {
  if (const auto look = drawing::FindLook(name)) {
    drawing.look = *look;
    return "";
  }
  return "--look " + Quoted(name) + ": the look must be font or dots";
}

}  // namespace kestovar
