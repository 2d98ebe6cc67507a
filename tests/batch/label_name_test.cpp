/*
 * Pins down how text becomes the fixed 21-code name of a label: padded with spaces, cut when too
 * long, an underscore turned into code 0. File names first pass from UTF-8 to code page 437, and a
 * path is reduced to its last part before that. A typed name is checked instead, and refused where
 * a file name would be cut or altered.
 */
#include "batch/label_name.h"

#include <gtest/gtest.h>

#include "batch/image_heading.h"
#include "host/codepage/cp437.h"
#include "support/scripted_host.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

TEST(LabelName, ANameIsWhatTheFieldGivesBack) {
  EXPECT_EQ(LabelNameFrom("Backups"), "Backups              ");
  EXPECT_EQ(LabelNameFrom(""), std::string(21, ' '));
  // The length 3 is given because a plain literal would end at code 0 and leave just "A".
  EXPECT_EQ(LabelNameFrom("A_B"), std::string("A\0B", 3) + std::string(18, ' '))
      << "the field gives an underscore back as code 0";
  EXPECT_EQ(TypedLabelNameProblem(std::string(21, 'x')), "");
  EXPECT_NE(TypedLabelNameProblem(std::string(22, 'x')), "");
  EXPECT_NE(TypedLabelNameProblem("tab\there"), "");
  EXPECT_NE(TypedLabelNameProblem("\xc3\xa9t\xc3\xa9"), "");
}

TEST(LabelName, AFileNameIsCutToTheFieldInCodePage437) {
  const struct {
    std::string utf8;
    Text expected;
  } cases[] = {
      {"disk_01", std::string("disk\0"
                              "01",
                              7)},
      {"M\xc3\xbcller", "M\x81ller"},  // u umlaut is 129
      {"\xe2\x82\xac", "?"},           // the euro sign has no code
      {"a\xff"
       "b\xc3",
       "a?b?"},  // malformed bytes
      {"abcdefghijklmnopqrstuvwxyz", "abcdefghijklmnopqrstu"},
  };
  for (const auto& c : cases) {
    Text expected = c.expected;
    expected.resize(kLabelNameWidth, ' ');
    EXPECT_EQ(LabelNameFrom(Cp437FromUtf8(c.utf8)), expected) << c.utf8;
  }
}

TEST(LabelName, TheFileNameHeadingDropsTheExtensionButNotAFoldersDot) {
  testing::TempFolder folder;
  // The folder has to exist: by its name alone, box.2 could be a file with the extension .2.
  std::filesystem::create_directories(folder.Path() / "box.2");
  EXPECT_EQ(FileNameHeading(folder.Path() / "disk 7.img"), LabelNameFrom("disk 7"));
  EXPECT_EQ(FileNameHeading(folder.Path() / "archive.tar.img"), LabelNameFrom("archive.tar"));
  EXPECT_EQ(FileNameHeading(folder.Path() / "box.2"), LabelNameFrom("box.2"));
  EXPECT_EQ(FileNameHeading(folder.Path() / "box.2" / ""), LabelNameFrom("box.2"));
  // "." and ".." stand for a folder with a name of its own.
  EXPECT_EQ(FileNameHeading(folder.Path() / "box.2" / "."), LabelNameFrom("box.2"));
  std::filesystem::create_directories(folder.Path() / "box.2" / "inner");
  EXPECT_EQ(FileNameHeading(folder.Path() / "box.2" / "inner" / ".."), LabelNameFrom("box.2"));
}

}  // namespace
}  // namespace kestovar
