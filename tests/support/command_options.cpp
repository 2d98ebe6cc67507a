/*
 * Gathers option names from two places into sets of one form, so that they can be compared
 * directly. One set comes from the option table in memory, the other from a line-by-line scan of a
 * manual page's roff source. Being sets, both drop repeats and ignore order.
 */
#include "support/command_options.h"

#include <fstream>
#include <regex>

namespace kestovar::testing {

OptionNames TableOptions(std::span<const OptionHelp> table) {
  OptionNames names;
  for (const OptionHelp& option : table) {
    names.insert("--" + std::string(option.name));
    if (option.letter != 0) names.insert(std::string("-") + option.letter);
  }
  return names;
}

OptionNames ManualOptions(std::string_view page) {
  std::ifstream manual(std::string(KESTOVAR_SOURCE_DIR "/man/") + std::string(page));
  // In roff a dash that is meant is "\-"; a short option stands alone, not inside a word.
  const std::regex longOption(R"(\\-\\-([a-z0-9]+(\\-[a-z0-9]+)*))");
  const std::regex shortOption(R"((^|[ "])\\-([A-Za-z])(?![A-Za-z0-9\\]))");
  OptionNames names;
  // Two flags carry state between lines: the section lasts until the next .SH, while entryHead is
  // set at the loop's end and so covers just the line after a .TP.
  bool inOptions = false;
  bool entryHead = false;
  for (std::string line; std::getline(manual, line);) {
    if (line.starts_with(".SH")) inOptions = line == ".SH OPTIONS";
    if (inOptions && entryHead) {
      for (std::sregex_iterator it(line.begin(), line.end(), longOption), end; it != end; ++it) {
        // Roff's escaped dashes inside a name become plain ones: "\-\-no\-color" is captured as
        // "no\-color" and stored as "--no-color".
        names.insert("--" + std::regex_replace(it->str(1), std::regex(R"(\\-)"), "-"));
      }
      for (std::sregex_iterator it(line.begin(), line.end(), shortOption), end; it != end; ++it) {
        names.insert("-" + it->str(2));
      }
    }
    entryHead = line == ".TP";
  }
  return names;
}

}  // namespace kestovar::testing
