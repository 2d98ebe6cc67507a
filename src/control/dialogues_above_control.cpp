#include "control/dialogues_above_control.h"

#include "control/confirm_exit.h"
#include "control/start_up.h"
#include "help/help_screens.h"

namespace kestovar {
namespace {

class ControlDialogues final : public DialoguesAbove {
 public:
  explicit ControlDialogues(Program& program) : program_(program) {}

  [[noreturn]] void OpenHelp() override { HelpScreens(program_); }
  [[noreturn]] void ConfirmExit() override { kestovar::ConfirmExit(program_); }
  void FinishStartUp() override { kestovar::FinishStartUp(program_); }

 private:
  Program& program_;
};

}  // namespace

void InstallControlDialogues(Program& program) {
  program.Install(std::make_unique<ControlDialogues>(program));
}

}  // namespace kestovar
