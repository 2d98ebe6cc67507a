/*
 * Tests the platform's file work over drives held in memory: fields read from a channel, text
 * written in blocks, printers, the directory listing and screen images. Failures are caught by a
 * trap and compared by code, except where a test wants the untrapped path that ends the program.
 * The drives record what was read and written, so the tests can also check how much passed and
 * when.
 */
#include <gtest/gtest.h>

#include "memory_drives.h"
#include "support/failures.h"
#include "support/scripted_host.h"

namespace kestovar::testing {
namespace {

class Files : public ::testing::Test {
 protected:
  // The drive reference is taken from the program, so t must stay declared before it. The cast
  // gives the tests the members that only MemoryDrives has.
  Files() : t(std::make_unique<MemoryDrives>()), drive(static_cast<MemoryDrives&>(*t.drives)) {}

  int FailureOf(const std::function<void()>& operation) {
    return TrappedFailureOf(t.platform, operation);
  }

  // Reads fields until one fails, whatever the failure. The failing read leaves before push_back,
  // so it adds nothing. Closing at the end lets the next call open channel 1 again, which would
  // otherwise be refused as already open.
  std::vector<Text> ReadAll(const std::string& content) {
    drive.files["F"] = content;
    Platform& pf = t.platform;
    pf.OpenFile('I', 1, "F");
    std::vector<Text> fields;
    while (FailureOf([&] { fields.push_back(pf.ReadField(1)); }) == 0) {
    }
    pf.CloseAllFiles();
    return fields;
  }

  TestProgram t;
  MemoryDrives& drive;
};

TEST_F(Files, ReadFieldRules) {
  using V = std::vector<Text>;
  // The case with code 0 gives its length, 5, because a string made from a plain literal would
  // stop at that code. In the last case, blanks with no line end still count as one empty field.
  const struct {
    const char* what;
    std::string content;
    V fields;
  } cases[] = {
      {"blanks around words", "  Diskette Directory   \r\n", {"Diskette Directory"}},
      {"quoted comma", "\"a, b\"\r\nnext\r\n", {"a, b", "next"}},
      {"empty line", "\r\nx\r\n", {"", "x"}},
      {"comma splits", "12,1\r\n3\r\n", {"12", "1", "3"}},
      {"quoted line end", "\"two\r\nlines\"  ,x", {"two\r\nlines", "x"}},
      {"lone line feed dropped", "ab\ncd\r\nef", {"abcd", "ef"}},
      {"code 0 dropped", std::string("a\0b\r\n", 5), {"ab"}},
      {"end mark",
       "one\r\ntwo\r\n\x1a"
       "three\r\n",
       {"one", "two"}},
      {"no end mark", "one\r\ntwo", {"one", "two"}},
      {"blank before quote", "   \"q\"   \r\nr", {"q", "r"}},
      {"only blanks left", "x\r\n   ", {"x", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadAll(c.content), c.fields) << c.what;
}

TEST_F(Files, ReadFieldCanTakeALineFeedAloneAsALineEnd) {
  Platform& pf = t.platform;
  // By default the lone line feed would be dropped and the first field would be "abcd". With this
  // option it ends the field, also after the blanks that follow a closing quote.
  drive.files["F"] = "ab\ncd\r\n\"q\"  \nlast";
  pf.OpenFile('I', 1, "F");
  std::vector<Text> fields;
  for (int i = 0; i < 4; ++i)
    fields.push_back(pf.ReadField(1, LineEnds::kCarriageReturnOrLineFeed));
  EXPECT_EQ(fields, (std::vector<Text>{"ab", "cd", "q", "last"}));
  pf.CloseAllFiles();
}

TEST_F(Files, ReadFieldStopsAtTwoHundredFiftyFiveCharacters) {
  const std::vector<Text> fields = ReadAll(std::string(300, 'x') + "\r\n");
  // The limit splits the text without losing any of it: 255 + 45 = 300.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_EQ(fields[0], std::string(255, 'x'));
  EXPECT_EQ(fields[1], std::string(45, 'x'));
}

// ReadsBackAsOneField says what the reader does with a text written as a line of its own.
TEST_F(Files, ATextReadsBackAsOneFieldUnlessTheRulesCutOrChangeIt) {
  // A quote matters only as the first character after blanks, so 1" is kept while " alone opens a
  // quoted value. A text of 254 leaves room to see the line end; at 255 the field is already full.
  const struct {
    std::string text;
    bool readsBack;
  } cases[] = {
      {"144", true},
      {"0 ", true},
      {"  5", true},
      {"", true},
      {"   ", true},
      {"1\"", true},
      {"a\"b\"", true},
      {"\x1d\t\x07", true},
      {std::string(254, 'x'), true},
      {"\"", false},
      {" \"5\"", false},
      {"1,2", false},
      {",", false},
      {"a\rb", false},
      {"a\nb", false},
      {"a\x1a", false},
      {std::string("a\0b", 3), false},
      {std::string(255, 'x'), false},  // the line end is left for a second field
  };
  for (const auto& c : cases) {
    // The reader drops outer blanks, so the expected field is trimmed as well. A text of blanks
    // alone has no first character to find and becomes an empty field.
    const std::size_t first = c.text.find_first_not_of(' ');
    const std::string trimmed =
        first == std::string::npos ? ""
                                   : c.text.substr(first, c.text.find_last_not_of(' ') - first + 1);
    // The reader and ReadsBackAsOneField are checked against the same table, so a change to one
    // that is not made to the other fails here.
    EXPECT_EQ(ReadAll(c.text + "\r\n") == std::vector<Text>{trimmed}, c.readsBack)
        << "the reader, " << c.text;
    EXPECT_EQ(ReadsBackAsOneField(c.text), c.readsBack) << "the rule, " << c.text;
  }
}

TEST_F(Files, ReadingPastTheEndIsFailureSixtyTwo) {
  drive.files["F"] = "a\r\n";
  Platform& pf = t.platform;
  pf.OpenFile('I', 1, "F");
  EXPECT_EQ(FailureOf([&] { pf.ReadField(1); }), 0);
  EXPECT_EQ(FailureOf([&] { pf.ReadField(1); }), kInputPastEnd);
}

TEST_F(Files, ChannelFailures) {
  Platform& pf = t.platform;
  drive.files["F"] = "x";
  EXPECT_EQ(FailureOf([&] { pf.OpenFile('I', 1, "MISSING"); }), kFileNotFound);
  EXPECT_EQ(FailureOf([&] { pf.OpenFile('I', 0, "F"); }), kBadFileNumber);
  EXPECT_EQ(FailureOf([&] { pf.OpenFile('I', 128, "F"); }), kBadFileNumber);
  EXPECT_EQ(FailureOf([&] { pf.ReadField(2); }), kBadFileNumber);
  EXPECT_EQ(FailureOf([&] { pf.WriteText(2, "x"); }), kBadFileNumber);
  pf.OpenFile('I', 1, "F");
  EXPECT_EQ(FailureOf([&] { pf.OpenFile('I', 1, "F"); }), kFileAlreadyOpen);
  EXPECT_EQ(FailureOf([&] { pf.WriteText(1, "x"); }), kBadFileMode);
  pf.OpenFile('O', 2, "G");
  // The two wrong directions fail differently: reading an output channel is input past the end,
  // while writing to an input channel is a bad file mode.
  EXPECT_EQ(FailureOf([&] { pf.ReadField(2); }), kInputPastEnd);
  pf.CloseAllFiles();
  pf.CloseFile(1);  // closing a closed channel does nothing
  EXPECT_FALSE(pf.IsOpen(1));
  // Set only after G was created and the channels were closed, so that the protection is the one
  // reason left for this open to fail.
  drive.writeProtected = true;
  EXPECT_EQ(FailureOf([&] { pf.OpenFile('O', 1, "G"); }), kDiskWriteProtect);
}

TEST_F(Files, WrittenFilesAreWholeBlocksEndingInTheEndMark) {
  Platform& pf = t.platform;
  pf.OpenFile('O', 1, "OUT");
  pf.WriteText(1, "0 ", true);
  pf.WriteText(1, "LPT1", false);
  pf.CloseFile(1);
  const std::string& file = drive.files["OUT"];
  ASSERT_EQ(file.size(), 128u);
  // The first text asks for a line end and the second does not: 4 + 4 bytes and the end mark make
  // 9.
  EXPECT_EQ(file.substr(0, 9), "0 \r\nLPT1\x1a");

  pf.OpenFile('O', 1, "BIG");
  // 127 characters and the mark are exactly 128, so no second block may follow.
  pf.WriteText(1, std::string(127, 'b'));  // the end mark exactly fills the block
  pf.CloseFile(1);
  EXPECT_EQ(drive.files["BIG"].size(), 128u);
  EXPECT_EQ(drive.files["BIG"].back(), '\x1a');
}

TEST_F(Files, OutputGoesOutInBlocksOfOneHundredTwentyEight) {
  Platform& pf = t.platform;
  pf.OpenFile('O', 1, "OUT");
  pf.WriteText(1, std::string(200, 'z'));
  // Of the 200 characters, 128 go out at once and 72 wait for the close. With the end mark and
  // filling they make the second block, 256 bytes in all.
  EXPECT_EQ(drive.writes, std::vector<std::size_t>{128});
  pf.CloseFile(1);
  EXPECT_EQ(drive.files["OUT"].size(), 256u);
}

TEST_F(Files, AFullDiskIsFailureSixtyOne) {
  Platform& pf = t.platform;
  drive.capacity = 100;
  pf.OpenFile('O', 1, "OUT");
  // 130 characters force a block of 128 out during the write, beyond the capacity of 100. A text
  // shorter than a block would not reach the disk until the close.
  EXPECT_EQ(FailureOf([&] { pf.WriteText(1, std::string(130, 'z')); }), kDiskFull);
}

TEST_F(Files, APrinterReceivesTheBytesAndOneEndMarkAtEachClose) {
  Platform& pf = t.platform;
  // Case and a trailing colon make no difference: both names reach printer 2, whose received bytes
  // add up over the two openings.
  for (const char* name : {"LPT2", "lpt2:"}) {
    pf.OpenFile('O', 1, name);
    // The literal is split because the 3 would otherwise be read as part of the escape \x1b. The
    // length is given because the text holds a code 0.
    pf.WriteText(1, std::string("\x1b"
                                "3\x00",
                                3));
    pf.WriteText(1, "AB", true);
    pf.CloseFile(1);
  }
  const std::string once = std::string(
      "\x1b"
      "3\x00"
      "AB\r\n\x1a",
      8);
  EXPECT_EQ(t.printers.received[2], once + once);
  EXPECT_EQ(t.printers.opens[2], 2);
}

TEST_F(Files, AnUntrappedPrinterFailureEndsTheProgramWithItsMessage) {
  const struct {
    const char* name;
    // The printer fails after 3 bytes. 300 bytes fill a block, so WriteText meets the failure; 5
    // bytes stay in the buffer until CloseFile sends them.
    std::size_t bytes;  // a block fails as it is written; fewer fail as the file is closed
    Text note;
    const char* message;
  } cases[] = {
      {"silent, while writing", 300, "", "Disk Media Error in WriteText"},
      {"with a word, while writing", 300, "lp: no such queue", "Disk Media Error in WriteText"},
      {"with a word, at the close", 5, "sh: 1: lpr: not found", "Disk Media Error in CloseFile"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestProgram program(std::make_unique<MemoryDrives>());
    Platform& pf = program.platform;
    program.printers.failAfterBytes[1] = 3;
    program.printers.failureNote[1] = c.note;
    pf.OpenFile('O', 1, "LPT1");
    // Stands for a program that did not end; the check below needs ProgramEnd to have replaced it.
    int status = -1;
    try {
      pf.WriteText(1, std::string(c.bytes, 'p'));
      pf.CloseFile(1);
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_NE(status, -1);
    int messageRow = 0;
    for (int row = 1; row <= 25; ++row) {
      if (RowText(pf.Grid(), row).starts_with(c.message)) messageRow = row;
    }
    ASSERT_NE(messageRow, 0);
    EXPECT_TRUE(RowText(pf.Grid(), messageRow + 1).starts_with("LPT1 ")) << "the printer is named";
    // What the printer said stands on a line of its own, under its name.
    EXPECT_EQ(RowText(pf.Grid(), messageRow + 2), c.note + std::string(80 - c.note.size(), ' '));
    EXPECT_FALSE(pf.IsOpen(1));
  }
}

TEST_F(Files, ListingLayout) {
  Platform& pf = t.platform;
  // Thirteen entries at six to a row fill two rows and start a third. Each takes 12 columns and a
  // blank, so the sixth starts at 1 + 5 * 13 = 66. The second has no extension and is shown
  // without the dot.
  for (int i = 1; i <= 13; ++i) {
    drive.listing.push_back({"F" + std::to_string(i), i == 2 ? "" : "TXT"});
  }
  pf.ListDirectory();
  const ScreenGrid& g = pf.Grid();
  EXPECT_EQ(RowText(g, 1, 1, 26), "F1      .TXT F2           ");
  EXPECT_EQ(RowText(g, 1, 66, 12), "F6      .TXT");
  EXPECT_EQ(RowText(g, 2, 1, 13), "F7      .TXT ");
  EXPECT_EQ(RowText(g, 3, 1, 12), "F13     .TXT");
  EXPECT_EQ(g.cursor.row, 4);
  EXPECT_EQ(g.cursor.column, 1);
}

TEST_F(Files, ListingOfExactlySixEntriesEndsWithOneLineEnd) {
  for (int i = 1; i <= 6; ++i) drive.listing.push_back({"N" + std::to_string(i), "C"});
  t.platform.ListDirectory();
  // A full row already gets its line end, so the end of the listing must not add another: the
  // cursor is on row 2, not 3.
  EXPECT_EQ(t.platform.Grid().cursor.row, 2);
  EXPECT_EQ(t.platform.Grid().cursor.column, 1);
  EXPECT_EQ(RowText(t.platform.Grid(), 1, 66, 12), "N6      .C  ");
}

TEST_F(Files, AnEmptyDirectoryWritesNothingAndIsFailureFiftyThree) {
  EXPECT_EQ(FailureOf([&] { t.platform.ListDirectory(); }), kFileNotFound);
  EXPECT_EQ(t.platform.Grid().cursor.column, 1);
  // A drive that is not ready must be told from one that is empty, though neither lists a file.
  drive.notReady = true;
  EXPECT_EQ(FailureOf([&] { t.platform.ListDirectory(); }), kDiskNotReady);
}

// Builds a header of 7 bytes and then cells of a character and its attribute 0x1e. The length is
// stored low byte first, so 4000 becomes 0xa0, 0x0f. It is given apart from the number of bytes
// that follow, so that a file can promise more than it holds.
std::string Image(std::size_t length, std::size_t bytes, char fill = 'h') {
  std::string image = {'\xfd',
                       '\x00',
                       '\xb8',
                       '\x00',
                       '\x00',
                       static_cast<char>(length & 0xff),
                       static_cast<char>(length >> 8)};
  for (std::size_t i = 0; i < bytes; ++i) image.push_back(i % 2 ? '\x1e' : fill);
  return image;
}

TEST_F(Files, ScreenImages) {
  Platform& pf = t.platform;
  pf.SetCursor({.row = 9, .column = 9});
  pf.SetColours(2, 3);
  // 4000 bytes are 25 rows of 80 cells, two bytes each.
  drive.files["FULL"] = Image(4000, 4000);
  pf.LoadScreenImage("FULL", Platform::kColourSegment);
  EXPECT_EQ(pf.Grid().At(25, 80).character, 'h');
  EXPECT_EQ(pf.Grid().At(1, 1).attribute, 0x1e);
  EXPECT_EQ(pf.Grid().cursor.row, 9);  // neither cursor nor colours change
  EXPECT_EQ(pf.Grid().foreground, 2);

  // 160 bytes cover 80 cells, so row 2 still shows the image loaded before. These loads build on
  // one another and their order matters.
  drive.files["SHORT"] = Image(160, 160, 's');  // one row: the rest stays
  pf.LoadScreenImage("SHORT", Platform::kMonochromeSegment);
  EXPECT_EQ(pf.Grid().At(1, 80).character, 's');
  EXPECT_EQ(pf.Grid().At(2, 1).character, 'h');

  drive.files["LONG"] = Image(6000, 6000, 'L');  // only the first 4000 bytes reach the grid
  pf.LoadScreenImage("LONG", Platform::kColourSegment);
  EXPECT_EQ(pf.Grid().At(25, 80).character, 'L');

  // A wrong first byte is a bad file mode, while a file that ends early, within the header or one
  // byte short of its length, is input past the end.
  drive.files["BAD"] = "\xfc" + Image(2, 2).substr(1);
  drive.files["TRUNC"] = Image(4000, 3999);
  drive.files["TINY"] = std::string("\xfd\x00", 2);
  drive.files["EMPTY"] = "";
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("BAD", 0xB800); }), kBadFileMode);
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("TRUNC", 0xB800); }), kInputPastEnd);
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("TINY", 0xB800); }), kInputPastEnd);
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("EMPTY", 0xB800); }), kInputPastEnd);
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("NONE", 0xB800); }), kFileNotFound);
}

// Only what the fields need is read, however long the file.
TEST_F(Files, FieldsAndScreenImagesReadOnlyWhatTheyNeed) {
  Platform& pf = t.platform;
  drive.endlessFiles["INITIAL2"] = "40\r\n1\r\n0\r\nLPT1\r\nC\r\n";
  pf.OpenFile('I', 1, "INITIAL2");
  for (const char* value : {"40", "1", "0", "LPT1", "C"}) EXPECT_EQ(pf.ReadField(1), value);
  pf.CloseAllFiles();
  // The file never ends, so reading it whole would never finish. The five short fields fit in the
  // first input block.
  EXPECT_LE(drive.bytesRead, FileChannel::kInputBlockSize);

  // A field that goes on for ever ends at its 255 characters (the blanks then trimmed).
  drive.bytesRead = 0;
  drive.endlessFiles["BLANKS"] = "x";
  pf.OpenFile('I', 1, "BLANKS");
  EXPECT_EQ(pf.ReadField(1), "x");
  pf.CloseAllFiles();
  EXPECT_LE(drive.bytesRead, FileChannel::kInputBlockSize);

  drive.bytesRead = 0;
  // Only the header is given and the endless blanks supply the cells. The load must stop at 7 +
  // 4000 bytes.
  drive.endlessFiles["SCREEN"] = Image(4000, 0);
  pf.LoadScreenImage("SCREEN", Platform::kColourSegment);
  EXPECT_EQ(drive.bytesRead, 4007u);
  EXPECT_EQ(pf.Grid().At(25, 80).character, ' ');
}

// A file that cannot be read any further is a failure of the read.
TEST_F(Files, AFailedReadIsTheDrivesFailure) {
  Platform& pf = t.platform;
  drive.files["F"] = "1\r\n";
  drive.readFailure = kDiskMediaError;
  // The open still succeeds with the failure set; it appears at the first read.
  pf.OpenFile('I', 1, "F");
  EXPECT_EQ(FailureOf([&] { pf.ReadField(1); }), kDiskMediaError);
  EXPECT_EQ(FailureOf([&] { pf.LoadScreenImage("F", Platform::kColourSegment); }), kDiskMediaError);
}

TEST_F(Files, DateStringAndPorts) {
  t.machine.date = {2001, 1, 5};
  t.machine.ports[0x379] = 223;
  // Month, day and year, with month and day filled to two digits.
  EXPECT_EQ(t.platform.DateString(), "01-05-2001");
  EXPECT_EQ(t.platform.ReadPort(0x379), 223);
  // A port the test has given no value reads as 255.
  EXPECT_EQ(t.platform.ReadPort(0x3BD), 255);
}

}  // namespace
}  // namespace kestovar::testing
