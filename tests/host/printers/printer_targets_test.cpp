#include "host/printers/printer_targets.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/failure.h"
#include "support/failures.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"

namespace kestovar {
namespace {

using testing::FailureOf;
using testing::PdfText;
using testing::TempFolder;

// Passes the text's own storage and length, so a control byte such as \x1A goes through like any
// other.
void Send(ByteSink& sink, const std::string& text) {
  sink.Write({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

class PrinterTargetsTest : public ::testing::Test {
 protected:
  // The program ignores SIGPIPE for its whole run; a command that is gone then gives EPIPE.
  void SetUp() override { previousHandler_ = ::signal(SIGPIPE, SIG_IGN); }
  // The disposition belongs to the whole process, so it is put back for the tests that follow.
  void TearDown() override { ::signal(SIGPIPE, previousHandler_); }

  // Several tests call OpenPrinter on the temporary this returns, so a sink has to go on working
  // after its PrinterTargets is gone.
  PrinterTargets On(int port, const std::string& target) {
    return PrinterTargets({{port, target}});
  }

  TempFolder folder_;
  sighandler_t previousHandler_ = SIG_DFL;
};

TEST_F(PrinterTargetsTest, PortWithoutTargetIsNotReady) {
  PrinterTargets printers({{1, "/dev/null"}});
  EXPECT_EQ(FailureOf([&] { printers.OpenPrinter(2); }), kDiskNotReady);
  EXPECT_EQ(FailureOf([&] { printers.OpenPrinter(1)->Close(); }), 0);
}

TEST_F(PrinterTargetsTest, FileTargetGathersEveryJob) {
  const std::string path = (folder_ / "labels.prn").string();
  PrinterTargets printers = On(1, path);
  // The second open must append: a target truncated at each open would hold only the second job.
  for (const char* job : {"first\x1A", "second\x1A"}) {
    auto printer = printers.OpenPrinter(1);
    Send(*printer, job);
    printer->Close();
  }
  EXPECT_EQ(folder_.Read("labels.prn"), "first\x1Asecond\x1A");
}

TEST_F(PrinterTargetsTest, PictureTargetDrawsWhatThePortPrints) {
  PrinterTargets printers = On(1, (folder_ / "labels.pdf").string());
  auto printer = printers.OpenPrinter(1);
  Send(*printer, "DISK 1\r\n");
  printer->Close();
  EXPECT_NE(PdfText(folder_ / "labels.pdf", 1).find("DISK 1"), std::string::npos);
}

// Each channel closed without a failure is one label, counted for its port.
TEST_F(PrinterTargetsTest, CountsTheLabelsEachPortPrinted) {
  // One port for each outcome: a file that succeeds, a command that fails at its close, and a
  // device that is always full.
  PrinterTargets printers(
      {{1, (folder_ / "lpt1.prn").string()}, {2, "|cat > /dev/null; exit 3"}, {3, "/dev/full"}});
  for (int label = 0; label < 3; ++label) printers.OpenPrinter(1)->Close();
  auto opened = printers.OpenPrinter(1);  // still open at the end: not a label
  EXPECT_EQ(FailureOf([&] { printers.OpenPrinter(2)->Close(); }), kDiskMediaError);
  // Write and close share one check, since the count must stay 0 whichever of them reports the
  // full device.
  EXPECT_EQ(FailureOf([&] {
              auto full = printers.OpenPrinter(3);
              Send(*full, "label");
              full->Close();
            }),
            kDiskFull);
  // Ports 2 and 3 were opened, so they have entries, but their failed labels leave them at 0.
  EXPECT_EQ(printers.LabelsPrinted(), (std::map<int, int>{{1, 3}, {2, 0}, {3, 0}}));
}

TEST_F(PrinterTargetsTest, FileTargetInAMissingFolderIsNotReady) {
  PrinterTargets printers = On(1, (folder_ / "gone" / "labels.prn").string());
  EXPECT_EQ(FailureOf([&] { printers.OpenPrinter(1); }), kDiskNotReady);
}

TEST_F(PrinterTargetsTest, DeviceTargetIsWrittenAsItIs) {
  auto printer = On(2, "/dev/null").OpenPrinter(2);
  Send(*printer, std::string(4096, 'x'));
  EXPECT_EQ(FailureOf([&] { printer->Close(); }), 0);

  // Only the write is inside the check: the failure must come from Send itself, not wait for a
  // close.
  auto full = On(2, "/dev/full").OpenPrinter(2);
  EXPECT_EQ(FailureOf([&] { Send(*full, "x"); }), kDiskFull);
}

TEST_F(PrinterTargetsTest, PipeThatNobodyReadsIsNotReadyAtOnce) {
  // A blocking open of a FIFO for writing waits until a reader comes, so it would hang this test
  // instead of failing it.
  const std::string path = (folder_ / "fifo").string();
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  EXPECT_EQ(FailureOf([&] { On(3, path).OpenPrinter(3); }), kDiskNotReady);
}

TEST_F(PrinterTargetsTest, CommandReceivesTheBytes) {
  const std::string out = (folder_ / "out").string();
  auto printer = On(1, "|cat > '" + out + "'").OpenPrinter(1);
  Send(*printer, "ESC/P\r\n");
  // More than a Linux pipe holds by default (65536 bytes), so the write has to carry on as cat
  // drains the pipe.
  Send(*printer, std::string(200000, 'y'));
  printer->Close();
  EXPECT_EQ(folder_.Read("out"), "ESC/P\r\n" + std::string(200000, 'y'));
}

TEST_F(PrinterTargetsTest, CommandThatStopsReadingIsAMediaError) {
  auto printer = On(1, "|true").OpenPrinter(1);
  // The megabyte cannot fit in the pipe, so the failure does not depend on whether the command
  // exits before or during the write.
  const int failure = FailureOf([&] {
    Send(*printer, std::string(1 << 20, 'z'));
    printer->Close();
  });
  EXPECT_EQ(failure, kDiskMediaError);
}

TEST_F(PrinterTargetsTest, CommandExitingWithAFailureIsAMediaError) {
  // The command reads everything before it exits, so the write succeeds and status 3 can show only
  // at the close.
  auto printer = On(1, "|cat > /dev/null; exit 3").OpenPrinter(1);
  Send(*printer, "label");
  EXPECT_EQ(FailureOf([&] { printer->Close(); }), kDiskMediaError);
}

TEST_F(PrinterTargetsTest, SinkDroppedWithoutCloseStillEndsTheCommand) {
  const std::string out = (folder_ / "out").string();
  {
    auto printer = On(1, "|cat > '" + out + "'").OpenPrinter(1);
    Send(*printer, "partial");
  }
  // The command has been waited for, so its output is complete now.
  EXPECT_EQ(folder_.Read("out"), "partial");
}

TEST_F(PrinterTargetsTest, CommandGetsOnlyItsPipeAndDefaultSignals) {
  // An inheritable descriptor (no close-on-exec), at a number the shell does not use itself.
  const int opened = ::open("/dev/null", O_RDONLY);
  ASSERT_GE(opened, 0);
  // F_DUPFD takes the lowest free number from 60 up and leaves close-on-exec off in the copy, so a
  // plain fork and exec would hand it on.
  const int stray = ::fcntl(opened, F_DUPFD, 60);
  ::close(opened);
  ASSERT_GE(stray, 60);
  const std::string out = (folder_ / "out").string();
  // Looked at before anything is redirected: the shell's own descriptors and signals.
  const std::string shell = "/proc/$$/";
  // The command reports three lines: whether the stray descriptor is open in the shell, where its
  // standard output leads, and its mask of ignored signals. $$ stays the shell's own process
  // number inside $(...), so readlink and grep look at the shell and not at themselves.
  auto printer =
      On(1, "|cat > /dev/null; o=$(readlink " + shell + "fd/1); d=closed; [ -e " + shell + "fd/" +
                std::to_string(stray) + " ] && d=open; s=$(grep " + "SigIgn " + shell +
                "status); printf '%s\\n' $d $o \"$s\" > '" + out + "'")
          .OpenPrinter(1);
  printer->Close();
  ::close(stray);

  std::istringstream report(folder_.Read("out"));
  std::string descriptor, output, signals;
  std::getline(report, descriptor);
  std::getline(report, output);
  std::getline(report, signals);
  EXPECT_EQ(descriptor, "closed");
  EXPECT_EQ(output, "/dev/null");  // the command's output never reaches the screen
  ASSERT_TRUE(signals.starts_with("SigIgn:")) << signals;
  // The 7 characters of "SigIgn:" are cut off and the rest is hexadecimal. Signal n is bit n - 1,
  // so SIGPIPE, 13 on Linux, is the mask 0x1000.
  const unsigned long long ignored = std::stoull(signals.substr(7), nullptr, 16);
  EXPECT_EQ(ignored & (1ULL << (SIGPIPE - 1)), 0u) << "SIGPIPE is still ignored in the command";
}

// A process that no longer exists, or is only a zombie, has ended.
bool Running(pid_t process) {
  std::ifstream status("/proc/" + std::to_string(process) + "/stat");
  std::string pid, name, state;
  // The first three fields are the number, the name in parentheses and the state. For a process
  // that is gone the file does not open, the reads fail and the result is false. Splitting at
  // blanks suits a name without spaces, such as (sleep).
  return status >> pid >> name >> state && state != "Z";
}

pid_t ReadPid(TempFolder& folder, const std::string& file) {
  for (int attempt = 0; attempt < 500; ++attempt) {
    const std::string text = folder.Read(file);
    // The newline shows that echo has written the whole number; without it the file may still be
    // empty.
    if (text.ends_with('\n')) return std::stoi(text);
    ::usleep(10000);
  }
  // After 500 tries 10 ms apart, about 5 seconds; the caller requires a number above 0.
  return -1;
}

TEST_F(PrinterTargetsTest, PrinterThatNeverFinishesTimesOutAndItsCommandsEnd) {
  constexpr std::chrono::milliseconds kLimit{300};
  const std::string pidFile = (folder_ / "pid").string();
  // In both commands $! is the process number of the background sleep, and wait keeps the shell
  // alive beside it. The first case runs out of time with its megabyte unsent, the second after
  // its 10 bytes are taken.
  const struct {
    const char* name;
    std::string command;
    std::size_t bytes;
  } cases[] = {
      // A command that reads nothing: its pipe fills up and takes no more bytes.
      {"takes no bytes", "sleep 100 & echo $! > '" + pidFile + "'; wait", 1 << 20},
      // A command that takes the bytes and never exits, with a child of its own.
      {"does not exit", "cat > /dev/null; sleep 100 & echo $! > '" + pidFile + "'; wait", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Otherwise ReadPid could return the sleeper of the case before, which has already ended, and
    // the check would pass for nothing.
    std::filesystem::remove(pidFile);
    PrinterTargets printers({{1, "|" + c.command}}, kLimit);
    auto printer = printers.OpenPrinter(1);
    const int failure = FailureOf([&] {
      Send(*printer, std::string(c.bytes, 'p'));
      printer->Close();
    });
    EXPECT_EQ(failure, kDeviceTimeout);
    const pid_t sleeper = ReadPid(folder_, "pid");
    ASSERT_GT(sleeper, 0);
    // Waits at most about 10 seconds, far less than the sleep of 100, so a sleeper that has gone
    // was ended and did not simply finish.
    for (int attempt = 0; attempt < 1000 && Running(sleeper); ++attempt) ::usleep(10000);
    EXPECT_FALSE(Running(sleeper)) << "the command's own child is left running";
  }
}

TEST_F(PrinterTargetsTest, FailuresNameThePortAndItsTarget) {
  PrinterTargets printers({{1, "/dev/full"}, {3, "|lp -d labels"}});
  EXPECT_EQ(printers.Describe(1), "LPT1 (/dev/full)");
  EXPECT_EQ(printers.Describe(2), "LPT2 (not connected)");
  EXPECT_EQ(printers.Describe(3), "LPT3 (|lp -d labels)");
}

// The failure a label job raises on the printer, with its note; number 0 when it succeeds.
HostFailure JobFailure(PrinterTargets& printers, std::size_t bytes) {
  // The sink is declared inside the try, so it is destroyed before the handler returns the
  // failure, whichever step threw.
  try {
    auto printer = printers.OpenPrinter(1);
    Send(*printer, std::string(bytes, 'l'));
    printer->Close();
  } catch (const HostFailure& failure) {
    return failure;
  }
  return {0};
}

TEST_F(PrinterTargetsTest, AFailedCommandSaysWhyInItsLastLineOnStandardError) {
  using ::testing::AllOf;
  using ::testing::Eq;
  using ::testing::HasSubstr;
  using ::testing::IsEmpty;
  // The note is the last line that still has text once cleaned. In the control character case the
  // colour sequences vanish, the tab becomes a space, the two bytes \303\251 become the one byte
  // \x82, and the euro sign, the bell, a lone escape and \177 each become "?".
  const struct {
    const char* name;
    std::string command;
    int failure;
    ::testing::Matcher<const std::string&> note;
    // Rows that leave out the last two fields get 20 seconds and 300 bytes; only the row that must
    // time out shortens the limit.
    std::chrono::milliseconds limit = std::chrono::seconds(20);
    std::size_t bytes = 300;
  } cases[] = {
      {"does not exist", "nosuchcmd-kestovar", kDiskMediaError,
       AllOf(HasSubstr("nosuchcmd-kestovar"), HasSubstr("not found"))},
      {"several lines, then status 3",
       "cat > /dev/null; printf 'lp: first\\nlp: second\\n\\n  lp: last words \\n\\n' >&2; "
       "exit 3",
       kDiskMediaError, Eq("lp: last words")},
      {"control characters and escape sequences",
       "cat > /dev/null; printf 'old\\n\\033[1;31mcaf\\303\\251\\033[0m:\\tbell\\a "
       "\\342\\202\\254 \\033]0;title\\007 \\033c\\177end\\r\\n' >&2; exit 1",
       kDiskMediaError, Eq("caf\x82: bell? ? ?]0;title? ?c?end")},
      {"a line only of escape sequences after it",
       "cat > /dev/null; printf 'stuck\\n\\033[0m\\n' >&2; exit 1", kDiskMediaError, Eq("stuck")},
      {"succeeds, and writes on standard error anyway",
       "cat > /dev/null; echo 'lp: warning: nothing wrong' >&2", 0, IsEmpty()},
      {"fails without a word", "cat > /dev/null; exit 2", kDiskMediaError, IsEmpty()},
      {"megabytes on standard error before it fails",
       "cat > /dev/null; head -c 5000000 /dev/zero | tr '\\0' x >&2; printf '\\nthe end\\n' >&2; "
       "exit 4",
       kDiskMediaError, Eq("the end")},
      {"a line longer than the screen keeps its end",
       "cat > /dev/null; printf '%0300d' 0 >&2; printf 'END' >&2; exit 1", kDiskMediaError,
       Eq("..." + std::string(73, '0') + "END")},
      {"stops reading and says why on its way out",
       "exec 0<&-; sleep 0.2; echo 'printer: out of paper' >&2", kDiskMediaError,
       Eq("printer: out of paper"), std::chrono::seconds(20), 1 << 20},
      {"does not finish", "cat > /dev/null; echo 'waiting for the queue' >&2; sleep 100",
       kDeviceTimeout, Eq("waiting for the queue"), std::chrono::milliseconds(500)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PrinterTargets printers({{1, "|" + c.command}}, c.limit);
    const HostFailure failure = JobFailure(printers, c.bytes);
    EXPECT_EQ(failure.number, c.failure);
    EXPECT_THAT(failure.note, c.note);
    for (char shown : failure.note) {
      // The cast matters where char is signed: \x82 would otherwise be negative and fail the
      // comparison with 32.
      EXPECT_TRUE(static_cast<unsigned char>(shown) >= 32 && shown != 127)
          << "code " << static_cast<int>(static_cast<unsigned char>(shown)) << " in the note";
    }
    // The long line shows the limit: 300 zeros and END are cut to 3 dots, 73 zeros and END, which
    // is 79 characters.
    EXPECT_LT(failure.note.size(), 80u);
  }
}

}  // namespace
}  // namespace kestovar
