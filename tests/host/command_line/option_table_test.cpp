/*
 * Runs ScanOptionTable over small command lines with a table of four rows and compares what
 * reached the rows, what was left as operands and what error came back. Each row's function passes
 * its value to Keep, which records it in the Taken that the scan was given. An error returned by a
 * row ends the scan and becomes its error. The help text is made from the same table.
 */
#include "host/command_line/option_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kestovar {
namespace {

// What a command would keep of its options: each one taken, in the order given.
struct Taken {
  std::vector<std::string> values;
};

// An empty result means the option was taken. A flag's value is empty, so --quiet is recorded as
// "quiet=".
std::string Keep(std::string_view prefix, std::string_view value, Taken& taken) {
  // Returns before anything is recorded, so a refused value leaves no trace in taken.
  if (value == "bad") return std::string(prefix) + ": bad value";
  taken.values.push_back(std::string(prefix) + "=" + std::string(value));
  return "";
}

// A letter and a long name with a value, a long name alone with one, and a flag.
const OptionTable<Taken> kTable = {
    {{"size", 's', "N", "the size"},
     [](std::string_view value, Taken& taken) { return Keep("size", value, taken); }},
    {{"name-from", 0, "WHERE", "where the name comes from"},
     [](std::string_view value, Taken& taken) { return Keep("name-from", value, taken); }},
    {{"quiet", 'q', "", "say less"},
     [](std::string_view value, Taken& taken) { return Keep("quiet", value, taken); }},
    {{"all", 0, "", "take all"},
     [](std::string_view value, Taken& taken) { return Keep("all", value, taken); }},
};

// In -qs5 the flag q is followed by s, which takes the rest, 5, as its value. --name-from takes
// the next argument even when it looks like an option, here -s; after -- even --all is an operand.
TEST(OptionTable, EachOptionReachesItsRowWithItsValueAndTheRestAreOperands) {
  const struct {
    std::vector<std::string> arguments;
    std::vector<std::string> taken;
    std::vector<std::string> operands;
  } cases[] = {
      {{"-s", "3", "in", "--name-from=file", "out"}, {"size=3", "name-from=file"}, {"in", "out"}},
      {{"--size", "4", "-q", "--all"}, {"size=4", "quiet=", "all="}, {}},
      {{"-qs5", "x"}, {"quiet=", "size=5"}, {"x"}},
      {{"--name-from", "-s", "--", "--all"}, {"name-from=-s"}, {"--all"}},
      {{"--si", "6"}, {"size=6"}, {}},  // an abbreviation that only one name begins with
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments.front());
    // The scan passes over the first argument, the command's own name: it is in none of the
    // expected operands.
    std::vector<std::string> arguments = {"command"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Taken taken;
    const OptionScan scan = ScanOptionTable(arguments, kTable, taken);
    EXPECT_EQ(scan.error, "");
    EXPECT_EQ(taken.values, c.taken);
    EXPECT_EQ(scan.operands, c.operands);
  }
}

TEST(OptionTable, AnOptionItDoesNotKnowOrAMissingValueIsOneLineAndStopsTheScan) {
  const struct {
    std::vector<std::string> arguments;
    std::string error;
  } cases[] = {
      {{"--size"}, "option --size needs a value"},
      {{"-s"}, "option --size needs a value"},
      {{"--name-from"}, "option --name-from needs a value"},
      {{"--bogus"}, "unrecognised option '--bogus'"},
      {{"-x"}, "unrecognised option '-x'"},
      {{"--all=yes"}, "option '--all' takes no value"},
      {{"-s", "bad", "--all"}, "size: bad value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    std::vector<std::string> arguments = {"command"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    Taken taken;
    EXPECT_EQ(ScanOptionTable(arguments, kTable, taken).error, c.error);
    // The row with "-s bad --all" shows the stop: --all is valid, yet it must not be recorded.
    EXPECT_EQ(taken.values, std::vector<std::string>{}) << "an option after the bad one was taken";
  }
}

TEST(OptionTable, TheHelpShowsTheNamesAndTheValueOfEachRow) {
  // The descriptions start at column 20. "  --name-from WHERE" is 19 characters, so a single space
  // is left before its text.
  EXPECT_EQ(OptionsHelp(HelpOf(kTable), 20),
            "  -s, --size N      the size\n"
            "  --name-from WHERE where the name comes from\n"
            "  -q, --quiet       say less\n"
            "  --all             take all\n");
}

}  // namespace
}  // namespace kestovar
