// The bash completion the package installs, driven as bash drives it at a Tab, against the
// commands just built.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "drawing/drawing_options.h"
#include "drawing/sheet_layout.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::set<std::string>;

// A set, so order and repeated lines do not count. Empty output gives an empty set, which is how
// "offers nothing" is expressed in the tables below.
Words Lines(const std::string& text) {
  Words lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The long options that a command's --help lists: those that open a line, before the gap to
// the description.
Words HelpOptions(const std::string& command) {
  // The folder and the slash are joined by the compiler, so KESTOVAR_BINARY_DIR must be a string
  // literal.
  const CommandResult help = RunShellCommand(KESTOVAR_BINARY_DIR "/" + command + " --help");
  EXPECT_EQ(help.status, 0);
  Words options;
  // Takes the shortest stretch from the first dash to two blanks or the end of the line. From "
  // -o, --output FILE  Where to write" it keeps "-o, --output FILE", so an option mentioned in a
  // description is not counted. A line that does not open with a dash is skipped.
  const std::regex optionPart("^ +(-[^ ].*?)(  |$)");
  // Stops at the first character that cannot be part of a name, so a value written after "=" or a
  // blank is left off.
  const std::regex longOption("--[a-z][a-z0-9-]*");
  std::istringstream in(help.output);
  for (std::string line; std::getline(in, line);) {
    std::smatch part;
    if (!std::regex_search(line, part, optionPart)) continue;
    // A copy that outlives the loop below, whose iterators point into it.
    const std::string names = part[1];
    for (std::sregex_iterator it(names.begin(), names.end(), longOption), end; it != end; ++it) {
      options.insert(it->str());
    }
  }
  return options;
}

class Completion : public ::testing::Test {
 protected:
  // Capital and small extensions are mixed so that matching has to ignore case. The files are
  // empty: what counts is their names.
  Completion() {
    for (const char* name : {"a.img", "B.IMA", "notes.txt", "x.pdf", "y.PNG", "l.prn"}) {
      folder_.Write(name, "");
    }
    fs::create_directory(folder_ / "sub");
  }

  // What a Tab at the end of the line offers, the programs of this build on the path.
  Words Complete(const std::string& line) const {
    // Runs in the test folder, so the file names offered are the ones made above. The line is
    // quoted whole because its trailing blank matters: it says that a new word is being started.
    // Error output is joined to the rest, so a complaint from bash appears as an unexpected word
    // and fails the comparison.
    const CommandResult result =
        RunShellCommand("cd " + ShellQuoted(folder_.Path().string()) +
                        " && PATH=" + ShellQuoted(KESTOVAR_BINARY_DIR) + ":\"$PATH\" bash " +
                        ShellQuoted(KESTOVAR_SOURCE_DIR "/tests/packaging/complete_line.sh") + " " +
                        ShellQuoted(KESTOVAR_SOURCE_DIR "/packaging/completion/kestovar") + " " +
                        ShellQuoted(line) + " 2>&1");
    EXPECT_EQ(result.status, 0) << line << ": " << result.output;
    return Lines(result.output);
  }

  TempFolder folder_;
};

TEST_F(Completion, OffersTheOptionsEachCommandsHelpLists) {
  for (const char* command : {"kestovar", "kestovar-render", "kestovar-batch"}) {
    SCOPED_TRACE(command);
    const Words options = HelpOptions(command);
    // Without these known options, a help text that could not be parsed and a completion that
    // offers nothing would agree as two empty sets.
    for (const char* shared : {"--sheet", "--offset", "--help", "--version"}) {
      EXPECT_TRUE(options.contains(shared)) << shared;
    }
    EXPECT_EQ(Complete(std::string(command) + " --"), options);
    EXPECT_EQ(Complete(std::string(command) + " --sh"), Words{"--sheet"});
  }
}

TEST_F(Completion, OffersTheValuesOfAnOption) {
  Words sheets;
  // The names come from the program's own table, so a sheet added there must be offered too.
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) {
    sheets.insert(std::string(layout.name));
  }
  const Words looks = {"font", "dots"};
  // Ties the list written out here to the looks that the program accepts.
  for (const std::string& look : looks) EXPECT_TRUE(drawing::FindLook(look)) << look;
  // The values are offered bare after "--sheet=" as well, since bash by default breaks words at
  // the equals sign. A small "c" is answered with the capital drive letter, and options that need
  // more after the value offer it with "=" attached. The empty set stands for an option whose
  // value cannot be guessed.
  const struct {
    const char* line;
    Words offered;
  } cases[] = {
      {"kestovar --sheet ", sheets},
      {"kestovar-render --sheet=", sheets},
      {"kestovar-batch --sheet l", {"letter-2x10"}},
      {"kestovar --look ", looks},
      {"kestovar-render --look d", {"dots"}},
      {"kestovar-render --type ", {"1", "2", "3", "4"}},
      {"kestovar-batch --name-from ", {"volume", "file"}},
      {"kestovar-batch --format p", {"pdf", "png"}},
      {"kestovar --lpt ", {"1=", "2=", "3="}},
      {"kestovar --port ", {"379=", "279=", "3BD="}},
      {"kestovar --start-drive c", {"C"}},
      {"kestovar --drive X", {"X="}},
      {"kestovar-batch --name ", {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.line), c.offered) << c.line;
  }
  const Words drives = Complete("kestovar --drive ");
  // One for each letter from A to Z, with the equals sign that the image name follows.
  EXPECT_EQ(drives.size(), 26u);
  EXPECT_TRUE(drives.contains("A=") && drives.contains("Z="));
}

TEST_F(Completion, OffersTheFilesOfTheKindAnOptionTakes) {
  // The folder "sub" is offered with every kind of file, so that the user can go on into it.
  const Words images = {"a.img", "B.IMA", "sub"};
  const Words pictures = {"x.pdf", "y.PNG", "sub"};
  const Words every = {"a.img", "B.IMA", "notes.txt", "x.pdf", "y.PNG", "l.prn", "sub"};
  // For kestovar-render the first file may be of any kind, the second is a picture, and a third
  // gets no offer. In the line with --type, --tab and --sheet the values 2, 5 and a4-2x8 must not
  // be counted as files, so l.prn is still the first. kestovar-batch goes on offering images after
  // the first.
  const struct {
    const char* line;
    Words offered;
  } cases[] = {
      {"kestovar --drive A=", images},
      {"kestovar --drive=A=", images},
      {"kestovar --lpt 1=", every},
      {"kestovar-render ", every},
      {"kestovar-render l.prn ", pictures},
      {"kestovar-render --type 2 --tab 5 --sheet a4-2x8 l.prn ", pictures},
      {"kestovar-render --tab ", {}},
      {"kestovar-render l.prn x.pdf ", {}},
      {"kestovar-batch ", images},
      {"kestovar-batch a.img ", images},
      {"kestovar-batch -o ", {"x.pdf", "y.PNG", "l.prn", "sub"}},
      {"kestovar-batch --params ", every},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.line), c.offered) << c.line;
  }
}

}  // namespace
}  // namespace kestovar::testing
