// The bash completion the package installs, driven as bash drives it at a Tab, against the
// commands just built.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <span>
#include <sstream>
#include <string>

#include "archive/diskette_extensions.h"
#include "batch/batch_options.h"
#include "drawing/drawing_options.h"
#include "drawing/sheet_layout.h"
#include "host/host_options.h"
#include "render/render_arguments.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::set<std::string>;

// Each check hands one command line to the completion script in a child bash and compares the
// words it prints with the words expected. CompleteIn builds the shell command and splits its
// output here; the fixture's Complete does the same in a folder of sample files. Many expectations
// come from the programs' own option tables, sheet layouts and extension lists, so an entry added
// there must be offered too. Answers are compared as sets, so neither the order of the offers nor
// a repeated one matters.
Words Lines(const std::string& text) {
  Words lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.insert(line);
  return lines;
}

// The long options of each command's table, which its --help lists.
Words LongOptions(std::span<const OptionHelp> table) {
  Words options;
  for (const OptionHelp& option : table) options.insert("--" + std::string(option.name));
  return options;
}

// What a Tab at the end of the line offers in the folder, the programs of this build on the
// path.
Words CompleteIn(const fs::path& folder, const std::string& line) {
  // The build's folder stands ahead of the caller's PATH, so a kestovar installed on the machine
  // is not run instead. Quoting the line keeps its trailing blank, which tells a new, empty word
  // from one still being typed. With stderr joined in, a message from the script counts as an
  // offer and upsets the comparison.
  const CommandResult result = RunShellCommand(
      "cd " + ShellQuoted(folder.string()) + " && PATH=" + ShellQuoted(KESTOVAR_BINARY_DIR) +
      ":\"$PATH\" bash " + ShellQuoted(KESTOVAR_SOURCE_DIR "/tests/packaging/complete_line.sh") +
      " " + ShellQuoted(KESTOVAR_SOURCE_DIR "/packaging/completion/kestovar") + " " +
      ShellQuoted(line) + " 2>&1");
  // ASSERT_EQ would not compile here, as it returns nothing from a function that must return a
  // value.
  EXPECT_EQ(result.status, 0) << line << ": " << result.output;
  return Lines(result.output);
}

class Completion : public ::testing::Test {
 protected:
  Completion() {
    // The files are empty, so only their names can tell images, pictures and others apart; the
    // mixed case checks that B.IMA counts like a.img.
    for (const char* name : {"a.img", "B.IMA", "notes.txt", "x.pdf", "y.PNG", "l.prn"}) {
      folder_.Write(name, "");
    }
    // A folder is expected with every kind of file, since a path may go on through it.
    fs::create_directory(folder_ / "sub");
  }

  Words Complete(const std::string& line) const { return CompleteIn(folder_.Path(), line); }

  TempFolder folder_;
};

TEST_F(Completion, OffersTheOptionsOfEachCommandsTable) {
  const struct {
    const char* command;
    Words options;
  } commands[] = {{"kestovar", LongOptions(HelpOf(HostOptionTable()))},
                  {"kestovar-render", LongOptions(HelpOf(render::RenderOptionTable()))},
                  {"kestovar-batch", LongOptions(HelpOf(BatchOptionTable()))}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(Complete(std::string(c.command) + " --"), c.options);
    // Holds only while no other option in the three tables begins with "sh".
    EXPECT_EQ(Complete(std::string(c.command) + " --sh"), Words{"--sheet"});
  }
}

TEST_F(Completion, OffersTheValuesOfAnOption) {
  const Words looks = {"font", "dots"};
  // Ties the two words written here to the looks the drawing code knows.
  for (const std::string& look : looks) EXPECT_TRUE(drawing::FindLook(look)) << look;
  const struct {
    const char* line;
    Words offered;
  } cases[] = {
      {"kestovar-batch --sheet l", {"letter-2x10", "list"}},
      {"kestovar --sheet avery-519", {"avery-5196", "avery-5197"}},
      {"kestovar-render --sheet=herma-880", {"herma-8803", "herma-8806"}},
      {"kestovar-batch --part ", {}},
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
  // After "--sheet=" the offer is the value alone, herma-8803, without the option before it. An
  // empty set means the script printed nothing at all.
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.line), c.offered) << c.line;
  }
  // Every stock the command lists, the built-in sheets first.
  const Words sheets = Complete("kestovar --sheet ");
  // Checked one way only, because the installed templates add names beyond the built-in ones.
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) {
    EXPECT_TRUE(sheets.contains(layout.name)) << layout.name;
  }
  EXPECT_GT(sheets.size(), 700u) << "the stocks of the label templates installed";
  EXPECT_EQ(Complete("kestovar-render --sheet="), sheets);
  // A path begun: the template files of one's own there.
  TempFolder own;
  // The offer keeps the "./" already typed, and notes.txt must stay out.
  own.Write("mine.xml", "");
  own.Write("notes.txt", "");
  EXPECT_EQ(CompleteIn(own.Path(), "kestovar-render --sheet ./"), Words{"./mine.xml"});
  const Words drives = Complete("kestovar --drive ");
  EXPECT_EQ(drives.size(), 26u);
  EXPECT_TRUE(drives.contains("A=") && drives.contains("Z="));
}

TEST_F(Completion, OffersTheFilesOfTheKindAnOptionTakes) {
  const Words images = {"a.img", "B.IMA", "sub"};
  const Words pictures = {"x.pdf", "y.PNG", "sub"};
  const Words every = {"a.img", "B.IMA", "notes.txt", "x.pdf", "y.PNG", "l.prn", "sub"};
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
      {"kestovar-render --offset 1,1 --outline l.prn ", pictures},
      {"kestovar-batch --copies ", {}},
      {"kestovar-render l.prn x.pdf ", {}},
      {"kestovar-batch ", images},
      {"kestovar-batch a.img ", images},
      {"kestovar-batch -o ", {"x.pdf", "y.PNG", "l.prn", "sub"}},
      {"kestovar-batch --params ", every},
  };
  // In "--type 2 --tab 5 --sheet a4-2x8 l.prn " the words 2, 5 and a4-2x8 are option values, so
  // l.prn is the first file and a picture comes next. After "--outline", which takes no value,
  // l.prn is still the first file. Once x.pdf is given too, nothing is left to offer.
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.line), c.offered) << c.line;
  }
}

// Every extension of the commands' own list, in lower or upper case, is offered as an image.
TEST_F(Completion, OffersEveryKindOfImageTheCommandsRead) {
  // A separate folder, since the fixture's own samples would add to the offers.
  TempFolder images;
  Words offered = {"sub"};
  fs::create_directory(images / "sub");
  for (const auto& extensions : {std::span<const std::string_view>(archive::kImageExtensions),
                                 std::span<const std::string_view>(archive::kArchiveExtensions)}) {
    for (const std::string_view extension : extensions) {
      std::string upper(extension);
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The stem changes case too, so even an extension without letters gives two distinct names.
      for (const std::string& name : {"d" + std::string(extension), "D" + upper}) {
        images.Write(name, "");
        offered.insert(name);
      }
    }
  }
  // Neither this file nor the PDF joins the expected set, so offering one fails the comparison.
  images.Write("notes.txt", "");
  images.Write("labels.pdf", "");
  for (const char* line : {"kestovar-batch ", "kestovar --drive A="}) {
    EXPECT_EQ(CompleteIn(images.Path(), line), offered) << line;
  }
}

}  // namespace
}  // namespace kestovar::testing
