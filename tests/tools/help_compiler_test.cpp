/*
 * Runs the built help compiler as a child process and checks the images it writes, then holds the
 * ten images of the build against their text sources. An image is read back as a string: seven
 * header bytes, then a character byte and an attribute byte for each cell of 25 rows by 80
 * columns. The fixture writes a source into its temporary folder and has the image put beside it.
 * GoodSource gives the valid text that the fault cases each spoil in their own way, so their line
 * numbers depend on its layout.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

const fs::path kTool = fs::path(KESTOVAR_BINARY_DIR) / "tools" / "help_compiler";

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Join(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// For a text of blanks alone the search gives npos, and npos + 1 wraps to 0, so the whole text is
// erased.
std::string TrimRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The status is the tool's exit status, or -1 when it could not be started or did not end by
// exiting.
struct ToolRun {
  int status;
  std::string messages;
};

// Runs the help compiler with its messages going to a file of the folder.
ToolRun RunTool(const std::vector<std::string>& arguments, const TempFolder& folder) {
  std::vector<std::string> words = {kTool.string()};
  words.insert(words.end(), arguments.begin(), arguments.end());
  // The pointers lead into the strings of words, so words must not change until the spawn is done.
  // The null pointer ends the list.
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const fs::path messages = folder.Path() / "messages";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Descriptor 2 is the child's standard error. Truncating drops the messages of an earlier run in
  // the same folder.
  posix_spawn_file_actions_addopen(&actions, 2, messages.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  pid_t pid = 0;
  // The error number is the return value, not errno, and the path is taken as it stands, without a
  // search through PATH.
  const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return {-1, "the tool could not be started"};
  int status = 0;
  waitpid(pid, &status, 0);
  // The messages are read only after the wait, when the tool can add no more to them.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(messages)};
}

// The cast keeps bytes above 127 positive: 253 would be -3 where char is signed. A place behind
// the image's end throws from at().
int ImageByte(const std::string& image, std::size_t at) {
  return static_cast<unsigned char>(image.at(at));
}
// Cells follow the header row by row, two bytes each: row 2, column 1 is at 7 + 2 * 80 = 167.
int CharacterAt(const std::string& image, int row, int column) {
  return ImageByte(image, 7 + 2 * ((row - 1) * 80 + column - 1));
}
// The attribute lies one byte behind its character: row 25, column 80 is at 8 + 2 * 1999 = 4006,
// the last byte of an image.
int AttributeAt(const std::string& image, int row, int column) {
  return ImageByte(image, 8 + 2 * ((row - 1) * 80 + column - 1));
}

// The size is 7 + 2 * 80 * 25 = 4007. A failed ASSERT leaves only this helper, so a caller that
// goes on to read cells must look at the size itself.
void ExpectScreenImageHeader(const std::string& image, const std::string& name) {
  ASSERT_EQ(image.size(), 4007u) << name;
  EXPECT_EQ(ImageByte(image, 0), 253) << name;
  // Words are stored low byte first: 0x00 and then 0xB8 make 0xB800. The shift binds tighter than
  // the |.
  EXPECT_EQ(ImageByte(image, 1) | ImageByte(image, 2) << 8, 0xB800) << name << ": segment";
  EXPECT_EQ(ImageByte(image, 3) | ImageByte(image, 4) << 8, 0) << name << ": offset";
  EXPECT_EQ(ImageByte(image, 5) | ImageByte(image, 6) << 8, 4000) << name << ": length";
}

// The lines of a source's screen block.
std::vector<std::string> ScreenLines(const std::vector<std::string>& source) {
  const auto begin = std::find(source.begin(), source.end(), "[screen]");
  const auto end = std::find(source.begin(), source.end(), "[colours]");
  // Without a screen heading, or with the colours heading before it, the block is empty. Without a
  // colours heading it runs to the end of the source.
  if (begin == source.end() || end < begin) return {};
  return {begin + 1, end};
}

TEST(ShippedHelpScreens, EachImageShowsItsSourceCharacterForCharacter) {
  for (int k = 1; k <= 10; ++k) {
    const std::string stem = (k < 10 ? "F0" : "F") + std::to_string(k);
    const std::string image = ReadWhole(fs::path(KESTOVAR_BINARY_DIR) / "data" / (stem + ".HLP"));
    ExpectScreenImageHeader(image, stem);
    // The header check has already reported a wrong size; going on would make at() throw and end
    // the test before the other screens.
    if (image.size() != 4007) continue;
    const std::vector<std::string> screen = ScreenLines(
        SplitLines(ReadWhole(fs::path(KESTOVAR_SOURCE_DIR) / "data" / "help" / (stem + ".txt"))));
    ASSERT_EQ(screen.size(), 25u) << stem;
    for (int row = 1; row <= 25; ++row) {
      std::string shown;
      for (int column = 1; column <= 80; ++column) {
        // Each code page byte is turned back into its glyph, so the row can be compared with the
        // UTF-8 source as text.
        AppendUtf8(shown, Cp437Glyph(CharacterAt(image, row, column)));
      }
      // Blanks at the end are dropped on both sides, because a source line may be shorter than the
      // 80 cells of its row.
      EXPECT_EQ(TrimRight(shown), TrimRight(screen[row - 1])) << stem << " row " << row;
    }
  }
}

TEST(ShippedHelpScreens, NoCharacterIsDrawnInItsOwnBackground) {
  for (int k = 1; k <= 10; ++k) {
    const std::string stem = (k < 10 ? "F0" : "F") + std::to_string(k);
    const std::string image = ReadWhole(fs::path(KESTOVAR_BINARY_DIR) / "data" / (stem + ".HLP"));
    ASSERT_EQ(image.size(), 4007u) << stem;
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const int attribute = AttributeAt(image, row, column);
        if (CharacterAt(image, row, column) == ' ') continue;
        // Bits 0 to 3 are the foreground and bits 4 to 6 the background; bit 7 is left out. So
        // 0x91 counts as 1 on 1 and fails, while 0x1E is 14 on 1 and passes. Blanks are skipped
        // above, as they show no foreground.
        EXPECT_NE(attribute & 0x0F, (attribute >> 4) & 0x07)
            << stem << " row " << row << " column " << column << " cannot be seen";
      }
    }
  }
}

// A small screen: a frame corner, a double line, the one-half sign and an arrow on row 1, and
// a row of 80 glyphs that take three bytes each.
std::vector<std::string> GoodSource() {
  std::vector<std::string> lines = {"# a test screen",     "[legend]", "a 1E yellow on blue",
                                    "b 70 black on white", "[screen]", "╔═ ½ ↑ Hi"};
  std::string doubleLine;
  // The row is 80 columns wide but 240 bytes long, so it is accepted only if the width is counted
  // in characters.
  for (int column = 1; column <= 80; ++column) doubleLine += "═";
  lines.push_back(doubleLine);
  for (int row = 3; row <= 25; ++row) lines.push_back(row == 25 ? "bottom" : "");
  lines.push_back("[colours]");
  // The last letter of a colour line holds to the end of the row: here column 1 gets a and columns
  // 2 to 80 get b.
  lines.push_back("ab");
  for (int row = 2; row <= 25; ++row) lines.push_back("a");
  return lines;  // screen rows are lines 6 to 30, colour rows lines 32 to 56
}

class HelpCompilerTest : public ::testing::Test {
 protected:
  // Source and image keep the same names from run to run, so a second Compile in one test replaces
  // the source and leaves an old image in place until the tool writes a new one.
  ToolRun Compile(const std::string& source) {
    folder.Write("F99.txt", source);
    return RunTool({SourcePath(), ImagePath()}, folder);
  }
  std::string SourcePath() const { return (folder.Path() / "F99.txt").string(); }
  std::string ImagePath() const { return (folder.Path() / "F99.HLP").string(); }

  TempFolder folder;
};

TEST_F(HelpCompilerTest, BuildsTheCellsOfTheScreen) {
  const ToolRun run = Compile(Join(GoodSource()));
  ASSERT_EQ(run.status, 0) << run.messages;
  const std::string image = ReadWhole(ImagePath());
  ExpectScreenImageHeader(image, "F99.HLP");
  // Characters are code page 437 numbers: 201 and 205 are the frame pieces, 171 the one-half sign,
  // 24 the arrow. Row 25, column 7 is the first cell behind the six letters of "bottom", which
  // must be filled with a blank in the row's colour.
  const struct {
    int row, column, character, attribute;
  } cells[] = {
      {1, 1, 201, 0x1E},   {1, 2, 205, 0x70}, {1, 3, ' ', 0x70},  {1, 4, 171, 0x70},
      {1, 6, 24, 0x70},    {1, 8, 'H', 0x70}, {1, 80, ' ', 0x70}, {2, 1, 205, 0x1E},
      {2, 80, 205, 0x1E},  {3, 1, ' ', 0x1E}, {25, 1, 'b', 0x1E}, {25, 7, ' ', 0x1E},
      {25, 80, ' ', 0x1E},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(CharacterAt(image, c.row, c.column), c.character) << c.row << "," << c.column;
    EXPECT_EQ(AttributeAt(image, c.row, c.column), c.attribute) << c.row << "," << c.column;
  }
}

TEST_F(HelpCompilerTest, TakesCarriageReturnsAndBlankLinesAtTheEnd) {
  std::string crlf;
  for (const std::string& line : GoodSource()) crlf += line + "\r\n";
  ASSERT_EQ(Compile(Join(GoodSource())).status, 0);
  // The image must be read now, since the next Compile writes to the same path.
  const std::string plain = ReadWhole(ImagePath());
  const ToolRun run = Compile(crlf + "\r\n\r\n");
  ASSERT_EQ(run.status, 0) << run.messages;
  EXPECT_EQ(ReadWhole(ImagePath()), plain);
}

TEST_F(HelpCompilerTest, RejectsAFaultySourceNamingFileAndLine) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* fault;
    std::function<void(Lines&)> spoil;
    int line;
    const char* says;
  } cases[] = {
      {"81 columns", [](Lines& l) { l[7] = std::string(81, 'x'); }, 8, "81 columns"},
      {"no glyph", [](Lines& l) { l[6] = "Price: 5 €"; }, 7, "U+20AC"},
      {"a tab", [](Lines& l) { l[6] = "a\tb"; }, 7, "tab"},
      {"not UTF-8", [](Lines& l) { l[6] = "caf\xE9"; }, 7, "UTF-8"},
      {"24 screen lines", [](Lines& l) { l.erase(l.begin() + 10); }, 30, "24 lines"},
      {"26 screen lines", [](Lines& l) { l.insert(l.begin() + 10, "extra"); }, 31, "more than 25"},
      {"unknown colour letter", [](Lines& l) { l[32] = "aqa"; }, 33, "'q'"},
      {"81 colour letters", [](Lines& l) { l[31] = std::string(81, 'a'); }, 32, "81 columns"},
      {"empty colour line", [](Lines& l) { l[40] = ""; }, 41, "at least one letter"},
      {"24 colour lines", [](Lines& l) { l.pop_back(); }, 55, "24 lines"},
      {"26 colour lines", [](Lines& l) { l.push_back("a"); }, 57, "more than 25"},
      {"bad legend line", [](Lines& l) { l[3] = "b 7G black on white"; }, 4, "legend line"},
      {"letter named twice", [](Lines& l) { l[3] = "a 70"; }, 4, "twice"},
      {"no legend", [](Lines& l) { l[1] = "legend"; }, 2, "[legend]"},
      {"no colours", [](Lines& l) { l.resize(30); }, 30, "[colours]"},
  };
  for (const auto& c : cases) {
    Lines lines = GoodSource();
    c.spoil(lines);
    // An image left from an earlier case would make the last check speak of the wrong run.
    // Removing a file that does not exist is no error.
    fs::remove(ImagePath());
    const ToolRun run = Compile(Join(lines));
    EXPECT_EQ(run.status, 1) << c.fault;
    EXPECT_TRUE(run.messages.starts_with(SourcePath() + ":" + std::to_string(c.line) + ": "))
        << c.fault << ": " << run.messages;
    EXPECT_NE(run.messages.find(c.says), std::string::npos) << c.fault << ": " << run.messages;
    EXPECT_FALSE(fs::exists(ImagePath())) << c.fault << ": no image is written";
  }
}

TEST_F(HelpCompilerTest, NeedsASourceAndAnImageName) {
  // Wrong usage gives status 2, while a source that cannot be read gives 1, the status of a faulty
  // source.
  EXPECT_EQ(RunTool({SourcePath()}, folder).status, 2);
  const ToolRun missing = RunTool({SourcePath() + ".none", ImagePath()}, folder);
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.messages.find("F99.txt.none"), std::string::npos) << missing.messages;
}

}  // namespace
}  // namespace kestovar::testing
