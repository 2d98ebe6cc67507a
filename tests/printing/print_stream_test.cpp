/*
 * Runs the label printing against a scripted printer and compares the bytes received with a stream
 * built separately from the names, the tab, the date and the printer type. Prepare fills the
 * program state as a capture would have left it, then PrintLabels runs until the key script is
 * used up at the closing prompt. Other tests look at single traits: the column widths, the
 * openings of the port, the choice of port and a failing printer.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "printing/print_labels.h"
#include "printing/printer_codes.h"
#include "support/label_stream.h"
#include "support/scripted_host.h"
#include "ui/color_scheme.h"
#include "ui/frames.h"

namespace kestovar::testing {
namespace {

// Names of the lengths that matter for the columns: 12, 8 and fewer characters.
std::vector<std::string> SomeNames(int count) {
  std::vector<std::string> names;
  // The count starts at 1 so that names[i - 1] matches entry i of the name table, which is used
  // from 1. The four forms take turns; the longest has 12 characters and fits the buffer with its
  // end mark.
  for (int i = 1; i <= count; ++i) {
    char name[16];
    switch (i % 4) {
      case 1:
        std::snprintf(name, sizeof name, "N%07d.TXT", i);
        break;
      case 2:
        std::snprintf(name, sizeof name, "F%07d", i);
        break;
      case 3:
        std::snprintf(name, sizeof name, "X%d", i);
        break;
      default:
        std::snprintf(name, sizeof name, "%d.C", i);
    }
    names.push_back(name);
  }
  return names;
}

struct Job {
  int names = 8;
  int tab = 0;
  bool date = true;
  int type = 1;  // 0: the printer codes were never set
  // 0 switches the printer check off; the start sequences of type 4 are then not sent.
  int readyFlag = 0;
};

// A program that has captured the names and is about to print them on LPT1.
void Prepare(TestProgram& t, const Job& job) {
  ProgramState& s = t.state();
  SetBoxChars(t.program.box);
  // MonitorParam and PrinterTypeParam must each be set before the call that reads them.
  s.parameters.settings.MonitorParam = "C";
  ChooseColorScheme(s.parameters.settings.MonitorParam, t.program.colours);
  s.parameters.settings.PortParam = "LPT1";
  // Type 0 must skip the call, because SetPrinterCodes ends the program for a type of "0".
  if (job.type != 0) {
    s.parameters.settings.PrinterTypeParam = std::to_string(job.type);
    SetPrinterCodes(t.platform, t.state().parameters.settings.PrinterTypeParam,
                    t.state().printer.codes);
  }
  s.labelJob.LabelName = "Diskette Directory   ";
  s.labelJob.IncludeDate = job.date;
  s.printer.HorizontalTab = job.tab;
  s.printer.ReadyFlagValue = job.readyFlag;
  const std::vector<std::string> names = SomeNames(job.names);
  // Entries stop at 120, while NameCount below keeps the full number, so a job of 130 claims more
  // names than the table holds.
  for (int i = 1; i <= std::min(job.names, 120); ++i) s.labelJob.NameTable[i] = names[i - 1];
  s.labelJob.NameCount = job.names;
}

// Prints and stops at the closing prompt, where the key script runs out.
std::string Print(const Job& job) {
  // Every call has a program and a printer of its own, so the bytes of one job cannot mix with
  // those of another.
  TestProgram t;
  Prepare(t, job);
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  return t.printers.received[1];
}

const std::string kFull = "NNNNNNNNN";

TEST(LabelStream, EveryByteInItsOrder) {
  // One string stands for each label. On a single label the number of N's is the number of names
  // divided by four, rounded up: 5 names give two, 33 and 36 give nine. A second label starts at
  // 37 names and a third at 73. The second label's string changes at 69, which is 36 + 32 + 1.
  const struct {
    Job job;
    std::vector<std::string> labels;
  } cases[] = {
      {{.names = 1, .tab = 0, .date = true, .type = 1}, {"-N-------"}},
      {{.names = 5, .tab = 3, .date = false, .type = 2}, {"-N-N-----"}},
      {{.names = 8, .tab = 40, .date = false, .type = 2}, {"-N-N-----"}},
      {{.names = 12, .tab = 0, .date = true, .type = 1}, {"-N-N-N---"}},
      {{.names = 20, .tab = 0, .date = true, .type = 3}, {"-N-N-N-NN"}},
      {{.names = 32, .tab = 1, .date = true, .type = 4}, {"-NNNNNNNN"}},
      {{.names = 33, .tab = 0, .date = false, .type = 1}, {kFull}},
      {{.names = 36, .tab = 5, .date = false, .type = 4}, {kFull}},
      {{.names = 37, .tab = 0, .date = true, .type = 1}, {kFull, "-HNNNNNNNN"}},
      {{.names = 68, .tab = 2, .date = false, .type = 3}, {kFull, "-HNNNNNNNN"}},
      {{.names = 69, .tab = 40, .date = false, .type = 2}, {kFull, "HNNNNNNNNN"}},
      {{.names = 72, .tab = 0, .date = true, .type = 4}, {kFull, "HNNNNNNNNN"}},
      {{.names = 73, .tab = 0, .date = false, .type = 1}, {kFull, "HNNNNNNNNN", "HNNNNNNNNNN"}},
      {{.names = 112, .tab = 12, .date = true, .type = 3}, {kFull, "HNNNNNNNNN", "HNNNNNNNNNN"}},
      {{.names = 120, .tab = 0, .date = true, .type = 4}, {kFull, "HNNNNNNNNN", "HNNNNNNNNNN"}},
      // More names than the table holds (a capture stops at 120): the labels are the same.
      {{.names = 130, .tab = 0, .date = false, .type = 2}, {kFull, "HNNNNNNNNN", "HNNNNNNNNNN"}},
      // A tab below 0 from a hand-made parameter file indents nothing.
      {{.names = 37, .tab = -3, .date = true, .type = 1}, {kFull, "-HNNNNNNNN"}},
      // Printer codes never set: no style bytes, and 0 for every line spacing.
      {{.names = 40, .tab = 0, .date = true, .type = 0}, {kFull, "-HNNNNNNNN"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.job.names << " names, tab " << c.job.tab << ", type "
                                      << c.job.type << (c.job.date ? ", date" : ""));
    const TypeBytes type = c.job.type == 0 ? UnsetCodes() : BytesOfType(c.job.type);
    JobLayout layout;
    // Capped as in Prepare, so for 130 names the expected stream is built from the 120 that are in
    // the table.
    layout.names = SomeNames(std::min(c.job.names, 120));
    layout.tab = c.job.tab;
    layout.date = c.job.date;
    layout.labels = c.labels;
    const std::string received = Print(c.job);
    EXPECT_EQ(received, ExpectedStream(type, layout));

    // With unset codes every line spacing is 0, so no inch of feed can be expected.
    if (c.job.type != 0) {
      // One entry for each label, so this checks the number of labels as well as the feed of each.
      const std::vector<int> feeds = PaperFeedPerLabel(received);
      EXPECT_EQ(feeds, std::vector<int>(c.labels.size(), type.unitsPerInch))
          << "each label moves the paper one inch";
    }
  }
}

// Each name but the last on the line is filled up to 14 characters: 12 + 2, then 7 + 7. The empty
// third entry still takes its 14 blanks, hence 7 + 14 before LAST.TXT, which is followed directly
// by the line end.
TEST(LabelStream, NamesLinesFillFourteenCharacterColumns) {
  TestProgram t;
  Prepare(t, {.names = 4, .tab = 0, .type = 1});
  ProgramState& s = t.state();
  s.labelJob.NameTable[1] = "AUTOEXEC.BAT";
  s.labelJob.NameTable[2] = "COMMAND";
  s.labelJob.NameTable[3] = "";
  s.labelJob.NameTable[4] = "LAST.TXT";
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  const std::string line = "AUTOEXEC.BAT  COMMAND" + std::string(7 + 14, ' ') + "LAST.TXT\r\n";
  EXPECT_NE(t.printers.received[1].find(line), std::string::npos);
}

TEST(LabelStream, TypesOneAndThreePrintTheSame) {
  // 80 names are more than 72, so the comparison covers all three kinds of label.
  EXPECT_EQ(Print({.names = 80, .type = 1}), Print({.names = 80, .type = 3}));
}

TEST(LabelStream, TheDraftQualityZeroByteReachesThePrinter) {
  // The flag must not be 0, or the start sequences would be left out. Ports without a script read
  // FFh, so a flag of 255 is met at once.
  const std::string received = Print({.names = 3, .type = 4, .readyFlag = 255});
  ASSERT_GE(received.size(), 6u);
  // The length is given because the literal holds a zero byte, at which it would otherwise end
  // after two characters.
  EXPECT_EQ(received.substr(0, 6), std::string("\x1bx\0\x1b!\x04", 6));
}

// The cases sit on both sides of the label limits: 36 names take one opening and 37 two, 72 take
// two and 73 three.
TEST(LabelStream, EachLabelIsSentOnItsOwnOpeningOfThePort) {
  const struct {
    int names;
    int opens;
  } cases[] = {{1, 1}, {36, 1}, {37, 2}, {72, 2}, {73, 3}, {120, 3}};
  for (const auto& c : cases) {
    TestProgram t;
    Prepare(t, {.names = c.names});
    t.Run([&] {
      PrintLabels(t.program, t.state().labelJob, t.state().printer,
                  t.state().parameters.settings.PortParam);
    });
    EXPECT_EQ(t.printers.opens[1], c.opens) << c.names;
    EXPECT_FALSE(t.platform.IsOpen(1)) << "closed before the closing prompt";
  }
}

TEST(LabelStream, TheParameterPortIsTheOneOpened) {
  TestProgram t;
  Prepare(t, {.names = 40});
  // Changed after Prepare has chosen LPT1; 40 names make two labels, hence two openings of port 3.
  t.state().parameters.settings.PortParam = "LPT3";
  t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  });
  EXPECT_EQ(t.printers.opens[3], 2);
  // Asked with count, since indexing the map would add the entry.
  EXPECT_EQ(t.printers.opens.count(1), 0u);
}

TEST(LabelStream, APrinterFailureEndsTheProgramWithItsMessage) {
  TestProgram t;
  Prepare(t, {.names = 40});
  t.printers.failAfterBytes[1] = 300;
  // Run lets ProgramEnd through, unlike the end of the key script, which it takes as a normal
  // stop.
  EXPECT_THROW(t.Run([&] {
    PrintLabels(t.program, t.state().labelJob, t.state().printer,
                t.state().parameters.settings.PortParam);
  }),
               ProgramEnd);
  bool shown = false;
  for (int row = 1; row <= 25; ++row) {
    shown = shown || RowText(t.grid(), row).starts_with("Disk Media Error");
  }
  EXPECT_TRUE(shown);
}

}  // namespace
}  // namespace kestovar::testing
