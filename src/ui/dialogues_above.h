#pragma once

namespace kestovar {

// Every way the lower layers reach a dialogue above them. Control implements it and installs
// it at start-up (a test host installs its own); nothing below control calls upward otherwise.
class DialoguesAbove {
 public:
  virtual ~DialoguesAbove() = default;
  // F1 at a key reader.
  [[noreturn]] virtual void OpenHelp() = 0;
  // "X" at the parameter warning.
  [[noreturn]] virtual void ConfirmExit() = 0;
  // A save's recovery screen has just loaded the parameter file that start-up missed.
  virtual void FinishStartUp() = 0;
};

}  // namespace kestovar
