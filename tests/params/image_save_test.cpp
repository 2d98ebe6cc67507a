/*
 * Saves parameters onto a diskette image instead of a folder, and checks the file and the image
 * afterwards. The cases are an image with room, a full one where the old file's space is enough,
 * and a full one where it is not. A save that succeeds ends in RestartCycle, one that runs out of
 * space in ProgramEnd.
 */
#include <gtest/gtest.h>

#include "host/drives/host_drives.h"
#include "params/parameter_file.h"
#include "params_fixture.h"
#include "support/diskette_image.h"

namespace kestovar::testing {
namespace {

const std::string kOld = "40\r\n1\r\n0\r\nLPT1\r\nM\r\n";

// A program whose drive A is a diskette image holding a parameter file, as the program
// diskette did.
struct ImageSave : ::testing::Test {
  // The image is filled before any test saves, and the entries differ from kOld in the first four
  // lines, so an unwritten file would show.
  ImageSave() {
    image.Add("INITIAL2", kOld);
    image.Add("F01.HLP", "help");
    PrepareParameterState(t, "C");
    SetEntries(t.state(), {"0", "2", "223", "LPT2", "C"});
  }

  // Comes before t, whose drive A is opened on this image's path.
  DisketteImage image{"-f 720"};
  TestProgram t{std::make_unique<HostDrives>(
      std::map<char, std::filesystem::path>{{'A', image.Path()}}, 'A')};
};

TEST_F(ImageSave, TheParametersAreSavedOntoTheImage) {
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_TRUE(image.Clean());
  const std::string saved = image.Type("INITIAL2");
  // The five values take 20 bytes and the end-of-file mark one more. What fills the rest of the
  // 128 bytes is not checked.
  const std::string lines = "0\r\n2\r\n223\r\nLPT2\r\nC\r\n\x1a";
  ASSERT_EQ(saved.size(), 128u);
  EXPECT_EQ(saved.substr(0, lines.size()), lines);
  EXPECT_EQ(image.Type("F01.HLP"), "help");
}

TEST_F(ImageSave, AFullImageTakesTheSaveInTheOldFilesPlace) {
  // Uses up all the free space, so the save can succeed just by reusing the cluster of the old
  // INITIAL2.
  image.Add("FILLER", std::string(image.BytesFree(), 'f'));
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), RestartCycle);
  EXPECT_TRUE(image.Clean());
  EXPECT_TRUE(image.Type("INITIAL2").starts_with("0\r\n2\r\n223\r\nLPT2\r\nC\r\n\x1a"));
  EXPECT_EQ(image.Type("F01.HLP"), "help");
}

TEST_F(ImageSave, ASaveThatCannotFitEndsTheProgramAndKeepsTheOldFile) {
  // The old file's one cluster cannot hold what the save writes once it is longer.
  image.Add("FILLER", std::string(image.BytesFree(), 'f'));
  // A 720 KB diskette has clusters of 1024 bytes, so 1500 digits need a second one, and none is
  // free.
  SetEntries(t.state(), {std::string(1500, '7'), "2", "223", "LPT2", "C"});
  EXPECT_THROW(SaveParameters(t.program, t.state().parameters), ProgramEnd);
  EXPECT_TRUE(image.Clean());
  // The old text must still be complete, so the failed save may not have cost the user the earlier
  // file.
  EXPECT_EQ(image.Type("INITIAL2"), kOld);
  bool messageShown = false;
  for (int row = 1; row <= 25; ++row) {
    messageShown = messageShown || RowText(t.grid(), row).starts_with("Disk full");
  }
  EXPECT_TRUE(messageShown);
}

}  // namespace
}  // namespace kestovar::testing
