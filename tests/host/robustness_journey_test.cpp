// What users' machines hold, met in a real terminal: printers that fail or never finish, big
// folders and files, and signals.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "host/command_line/ending_signals.h"
#include "support/program_session.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace fs = std::filesystem;
namespace {

struct RobustnessJourney : ::testing::Test {
  const fs::path demoDiskette = KESTOVAR_SOURCE_DIR "/data/demo-diskette";
  TempFolder driveC, work;

  void SetUp() override {
    if (!TmuxServer::Installed()) GTEST_SKIP() << "tmux is not installed";
    CopyShippedData(driveC.Path());
  }
};

// From the opening credits to the moment the label job begins to print.
void StartLabelJob(ProgramSession& program) {
  program.Await("Press any key");
  program.Type("z");
  program.Await("'C`ontinue");
  program.Type("c");
  program.Await("`Yes' or `No'");
  program.Type("y");
  program.Await("then press <ENTER>");
  program.Press("Enter");
  program.Await("Install Target Diskette in Drive A");
  program.Press("Enter");
}

bool ProcessEnded(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  return !(status >> pid >> name >> state) || state == "Z";
}

// The program of this test gives up on a printer in 1.5 s. The command writes into the current
// folder, so that the port's line holds it whole however long the temporary folder's name is.
TEST_F(RobustnessJourney, APrinterCommandThatNeverFinishesIsADeviceTimeout) {
  const fs::path pidFile = work / "pid";
  const std::string target = "|sleep 100 & echo $! > pid; wait";
  ProgramSession program({.driveA = demoDiskette,
                          .driveC = driveC.Path(),
                          .printerTarget = target,
                          .shellPrefix = "cd " + ShellQuoted(work.Path().string()) + " && ",
                          .program = "kestovar-quick-printer"});
  StartLabelJob(program);
  const ScreenText failed = program.Await("Device Timeout in");
  EXPECT_TRUE(failed.Contains("LPT1 (" + target + ")")) << failed.Text();
  const std::string pid = ReadWholeFile(pidFile);
  ASSERT_FALSE(pid.empty());
  for (int attempt = 0; attempt < 1000 && !ProcessEnded(std::stoi(pid)); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ProcessEnded(std::stoi(pid))) << "the command's own child was left running";
}

// Whatever ends the program ends the printer command it is waiting for.
TEST_F(RobustnessJourney, APrinterCommandEndsWithTheProgram) {
  const fs::path pidFile = work / "pid";
  const fs::path programFile = work / "program";
  const std::string target = "|echo $PPID > " + programFile.string() + "; sleep 100 & echo $! > " +
                             pidFile.string() + "; wait";
  ProgramSession program(
      {.driveA = demoDiskette, .driveC = driveC.Path(), .printerTarget = target});
  StartLabelJob(program);
  const std::string sleeper = AwaitFileOfSize(pidFile, 2);
  const std::string kestovar = AwaitFileOfSize(programFile, 2);
  ASSERT_FALSE(sleeper.empty());
  ASSERT_FALSE(kestovar.empty());
  ::kill(std::stoi(kestovar), SIGTERM);
  for (int attempt = 0; attempt < 1000 && !ProcessEnded(std::stoi(sleeper)); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_TRUE(ProcessEnded(std::stoi(sleeper))) << "the command outlived the program";
}

TEST_F(RobustnessJourney, APrinterFailureNamesThePortAndItsTarget) {
  ProgramSession program(
      {.driveA = demoDiskette, .driveC = driveC.Path(), .printerTarget = "/dev/full"});
  StartLabelJob(program);
  const ScreenText failed = program.Await("LPT1 (/dev/full)");
  EXPECT_TRUE(failed.Contains("Disk full in")) << failed.Text();
}

// The row of the screen that begins with the text; 0 when none does.
int RowStartingWith(const ScreenText& screen, const std::string& text) {
  for (int row = 1; row <= ScreenText::kRows; ++row) {
    if (screen.Row(row).starts_with(text)) return row;
  }
  return 0;
}

// A printer command that fails has its last line on standard error shown under the port, on
// the program's last screen and in the terminal it leaves; one that succeeds has it shown
// nowhere.
TEST_F(RobustnessJourney, AFailedPrinterCommandSaysWhyUnderThePort) {
  const struct {
    const char* name;
    std::string command;
    std::string said;   // on the line under the port
    bool whole = true;  // and nothing else on that line
  } cases[] = {
      // The shell's own words vary; they name the command.
      {"does not exist", "nosuchcmd-kestovar", "nosuchcmd-kestovar: ", false},
      {"several lines, then status 3",
       "cat>/dev/null;printf 'lp: 1\\nlp: no such queue\\n\\n'>&2;exit 3", "lp: no such queue"},
      {"escape sequences",
       "cat>/dev/null;printf '\\033[2J\\033[Hcaf\\303\\251\\a\\033]0;t\\007'>&2;exit 1",
       "caf\u00e9??]0;t?"},
      {"megabytes before it fails",
       "cat>/dev/null;yes|head -c 5000000>&2;echo>&2;echo the end>&2;exit 4", "the end"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramSession program(
        {.driveA = demoDiskette, .driveC = driveC.Path(), .printerTarget = "|" + c.command});
    StartLabelJob(program);
    program.Await(c.said);
    const std::optional<int> status = program.AwaitExit();
    EXPECT_EQ(status, std::optional<int>(1));
    // What the terminal shows once the program has gone.
    const ScreenText left = program.Await(c.said);
    const int message = RowStartingWith(left, "Disk Media Error in ");
    ASSERT_NE(message, 0) << left.Text();
    EXPECT_EQ(left.Row(message + 1), "LPT1 (|" + c.command + ")") << left.Text();
    const std::string note = left.Row(message + 2);
    if (c.whole) {
      EXPECT_EQ(note, c.said) << left.Text();
    } else {
      EXPECT_NE(note.find(c.said), std::string::npos) << left.Text();
    }
  }

  ProgramSession program({.driveA = demoDiskette,
                          .driveC = driveC.Path(),
                          .printerTarget = "|cat>/dev/null;echo 'lp: request id is labels-1'>&2"});
  StartLabelJob(program);
  const ScreenText done = program.Await("'R`eturn    'P`rint another");
  EXPECT_FALSE(done.Contains("request id")) << done.Text();
}

TEST_F(RobustnessJourney, ALabelJobInAFolderOfTwentyThousandLongNames) {
  const fs::path folder = work / "big";
  fs::create_directory(folder);
  for (int i = 0; i < 20000; ++i) {
    std::ofstream(folder / ("Quarterly report " + std::to_string(i) + ".txt"));
  }
  const fs::path lpt1 = work / "lpt1.prn";
  ProgramSession program({folder, driveC.Path(), lpt1});
  program.RunLabelJob();
  const std::string printed = ReadWholeFile(lpt1);
  // The listing of the whole folder scrolled by; its last screen reaches the labels.
  EXPECT_NE(printed.find("QU19978.TXT"), std::string::npos) << printed;
}

// The address sanitizer reserves far more address space than the limit: that build has no
// such test. GCC says it is there by a macro, clang by a feature.
#if defined(__SANITIZE_ADDRESS__)
#define KESTOVAR_ADDRESS_SANITIZER
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTOVAR_ADDRESS_SANITIZER
#endif
#endif
#if !defined(KESTOVAR_ADDRESS_SANITIZER)
TEST_F(RobustnessJourney, AHugeParameterFileStartsUnderAMemoryLimit) {
  fs::resize_file(driveC / "INITIAL2", std::uintmax_t{2} << 30);  // sparse: no disk taken
  ProgramSession program({.driveA = demoDiskette,
                          .driveC = driveC.Path(),
                          .printerFile = work / "lpt1.prn",
                          .shellPrefix = "ulimit -v 307200; "});
  program.Await("Press any key");
  program.Type("z");
  program.Await("'C`ontinue");
}
#endif

// Every signal that ends the program gives the terminal back as it was before, and the
// program dies of that signal.
TEST_F(RobustnessJourney, EverySignalThatEndsTheProgramRestoresTheTerminal) {
  for (const int number : EndingSignalsAndFaults()) {
    // Of the real-time signals, which the program takes alike, the first and the last.
    if (number > SIGRTMIN && number < SIGRTMAX) continue;
    SCOPED_TRACE(strsignal(number));
    const fs::path pidFile = work / "pid";
    fs::remove(pidFile);
    TmuxServer tmux;
    // The shell's own modes first, then the program, then the modes it left behind.
    tmux.Start("ulimit -c 0; stty -a | tr -s ' ;\\n' '\\n\\n\\n' | sort > " +
               ShellQuoted((work / "before").string()) + "; sh -c 'echo $$ > " + pidFile.string() +
               "; LANG=C.UTF-8 exec " +
               KESTOVAR_BINARY_DIR "/kestovar --drive A=" + demoDiskette.string() +
               " --drive C=" + driveC.Path().string() + " --start-drive C --lpt 1=/dev/null'; " +
               "echo status $?; stty -a | tr -s ' ;\\n' '\\n\\n\\n' | sort > " +
               ShellQuoted((work / "after").string()) + "; echo modes kept; sleep 60");
    const std::string credits = tmux.WaitFor(
        [](const std::string& screen) { return screen.find("Press any key") != std::string::npos; },
        std::chrono::seconds(20));
    ASSERT_NE(credits.find("Press any key"), std::string::npos) << credits;
    ASSERT_TRUE(tmux.AlternateScreen());
    ::kill(std::stoi(ReadWholeFile(pidFile)), number);
    const std::string after = tmux.WaitFor(
        [](const std::string& screen) { return screen.find("modes kept") != std::string::npos; },
        std::chrono::seconds(20));
    EXPECT_NE(after.find("status " + std::to_string(128 + number)), std::string::npos) << after;
    EXPECT_FALSE(tmux.AlternateScreen()) << "the normal screen is back";
    EXPECT_TRUE(tmux.CursorShown());
    EXPECT_EQ(ReadWholeFile(work / "after"), ReadWholeFile(work / "before"));
  }
}

}  // namespace
}  // namespace kestovar::testing
