// A signal that ends the program while a printer that draws writes its pages leaves none of
// them: they have no name until they are complete.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "files/named_temporaries.h"
#include "host/printers/printer_targets.h"
#include "support/temp_folder.h"
#include "support/unnamed_files.h"

namespace kestovar::testing {
namespace {

extern "C" void RemoveTemporariesAndDie(int signalNumber) {
  RemoveTemporaryFiles();
  signal(signalNumber, SIG_DFL);
  raise(signalNumber);
}

TEST(DrawingPrinter, ASignalWhileItDrawsLeavesNoTemporaryPage) {
  TempFolder pictures;
  pictures.Write("labels.png", "earlier");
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
