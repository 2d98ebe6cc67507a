// A printer that draws without its drawing module: the port fails as a printer that cannot be
// opened, with the reason under it, and the program goes on.
#include "host/printers/picture_printer.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "files/named_temporaries.h"
#include "host/printers/printer_targets.h"
#include "platform/failure.h"
#include "support/module_folder.h"
#include "support/pdf_text.h"
#include "support/temp_folder.h"
#include "support/unnamed_files.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

// The module folder as a damaged or mixed-up installation leaves it.
struct BrokenModule {
  const char* situation;
  void (*install)(const fs::path& folder);
  const char* reason;  // what the failure's note says of it
};

TEST(PicturePrinter, AModuleThatCannotBeLoadedFailsTheOpenWithTheReason) {
  const BrokenModule cases[] = {
      {"missing", [](const fs::path&) {}, "kestovar-drawing.so is not in "},
      {"not a shared object",
       [](const fs::path& folder) {
         std::ofstream(folder / "kestovar-drawing.so") << "not a module\n";
       },
       "kestovar-drawing.so"},
      {"another module under its name",
       [](const fs::path& folder) {
         fs::copy_file(fs::path(KESTOVAR_BINARY_DIR) / "kestovar-archive.so",
                       folder / "kestovar-drawing.so");
       },
       "is not the program's module"},
  };
  for (const BrokenModule& broken : cases) {
    SCOPED_TRACE(broken.situation);
    TempFolder modules;
    TempFolder pictures;
    broken.install(modules.Path());
    const ModulesOnlyFrom only(modules.Path());
    PrinterTargets printers({{1, (pictures / "labels.pdf").string()}});
    try {
      printers.OpenPrinter(1);
      ADD_FAILURE() << "the printer opened";
    } catch (const HostFailure& failure) {
      EXPECT_EQ(failure.number, kDiskMediaError);
      EXPECT_TRUE(failure.note.starts_with("No drawing module: ")) << failure.note;
      EXPECT_NE(failure.note.find(broken.reason), std::string::npos) << failure.note;
      EXPECT_EQ(failure.note.find('\n'), std::string::npos) << failure.note;
    }
    EXPECT_TRUE(pictures.Names().empty());
  }
}

TEST(PicturePrinter, TheModuleBesideTheProgramDraws) {
  TempFolder pictures;
  const ModulesOnlyFrom only(KESTOVAR_BINARY_DIR);
  PrinterTargets printers({{1, (pictures / "labels.pdf").string()}});
  std::unique_ptr<ByteSink> channel = printers.OpenPrinter(1);
  const std::string line = "DISK 1\r\n";
  channel->Write({reinterpret_cast<const std::uint8_t*>(line.data()), line.size()});
  channel->Close();
  EXPECT_NE(PdfText(pictures / "labels.pdf", 1).find("DISK 1"), std::string::npos);
}

extern "C" void RemoveTemporariesAndDie(int signalNumber) {
  RemoveTemporaryFiles();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

// A signal that ends the program while a printer that draws writes its pages removes them, as
// the program's handlers remove every temporary file: the drawing module has its own.
TEST(PicturePrinter, ASignalWhileItDrawsLeavesNoTemporaryPage) {
  TempFolder pictures;
  pictures.Write("labels.png", "earlier");
  const ModulesOnlyFrom only(KESTOVAR_BINARY_DIR);
  EXPECT_EXIT(
      {
        ::signal(SIGTERM, RemoveTemporariesAndDie);
        PrinterTargets printers({{1, (pictures / "labels.png").string()}});
        std::unique_ptr<ByteSink> channel = printers.OpenPrinter(1);
        std::string labels;  // seconds of drawing: far longer than the signal takes to come
        for (int label = 1; label <= 2000; ++label) {
          labels += "LABEL " + std::to_string(label) + "\r\n\n\n\n\n\n";
        }
        channel->Write({reinterpret_cast<const std::uint8_t*>(labels.data()), labels.size()});
        // The thread that draws takes the signal, as the program's does.
        const pthread_t drawing = ::pthread_self();
        std::thread signaller([&] {
          while (UnnamedFilesOpen(::getpid(), pictures.Path()) < 3) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          // The signal ends the process, as a kill from outside does.
          ::pthread_kill(drawing, SIGTERM);  // NOLINT(bugprone-bad-signal-to-kill-thread)
        });
        signaller.detach();
        channel->Close();
      },
      ::testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(pictures.Names(), (std::set<std::string>{"labels.png"}));
  EXPECT_EQ(pictures.Read("labels.png"), "earlier");
}

}  // namespace
}  // namespace kestovar::testing
