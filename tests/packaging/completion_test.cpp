// The bash completion the package installs, driven as bash drives it at a Tab, against the
// commands just built.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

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

class Completion : public ::testing::Test {
 protected:
  Completion() {
    for (const char* name : {"a.img", "B.IMA", "notes.txt", "x.pdf", "y.PNG", "l.prn"}) {
      folder_.Write(name, "");
    }
    fs::create_directory(folder_ / "sub");
  }

  // What a Tab at the end of the line offers, the programs of this build on the path.
  Words Complete(const std::string& line) const {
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
    EXPECT_EQ(Complete(std::string(c.command) + " --sh"), Words{"--sheet"});
  }
}

TEST_F(Completion, OffersTheValuesOfAnOption) {
  Words sheets;
  for (const drawing::SheetLayout& layout : drawing::SheetLayouts()) {
    sheets.insert(std::string(layout.name));
  }
  const Words looks = {"font", "dots"};
  for (const std::string& look : looks) EXPECT_TRUE(drawing::FindLook(look)) << look;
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
  for (const auto& c : cases) {
    EXPECT_EQ(Complete(c.line), c.offered) << c.line;
  }
}

}  // namespace
}  // namespace kestovar::testing
