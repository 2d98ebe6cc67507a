/*
 * Puts an object into the program through which code below control opens control's own screens. It
 * holds the program and the state by reference, so both must outlive it.
 */
#include "control/dialogues_above_control.h"

#include "control/confirm_exit.h"
#include "control/start_up.h"
#include "help/help_screens.h"

namespace kestovar {
namespace {

class ControlDialogues final : public DialoguesAbove {
 public:
  ControlDialogues(Program& program, ProgramState& state) : program_(program), state_(state) {}

  [[noreturn]] void OpenHelp() override {
    HelpScreens(program_, state_.parameters.FileDrivePrefix);
  }
  // Qualified, because the bare name would find this member and not the free function.
  [[noreturn]] void ConfirmExit() override { kestovar::ConfirmExit(program_, state_.CreditsMode); }
  void FinishStartUp() override { kestovar::FinishStartUp(program_, state_); }

 private:
  Program& program_;
  ProgramState& state_;
};

}  // namespace

void InstallControlDialogues(Program& program, ProgramState& state) {
  program.Install(std::make_unique<ControlDialogues>(program, state));
}

}  // namespace kestovar
