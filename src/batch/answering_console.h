#pragma once

#include <functional>

#include "platform/host_services.h"

namespace kestovar {

// A console without a person: every poll is answered by a function of the screen's state
// (which may throw to abandon the run), and nothing is shown or heard.
class AnsweringConsole : public Console {
 public:
  using Answer = std::function<Text(const ScreenGrid& grid)>;
  explicit AnsweringConsole(Answer answer) : answer_(std::move(answer)) {}

  PolledKey PollKey(const ScreenGrid& grid) override { return {answer_(grid)}; }
  void Beep() override {}
  void Show(const ScreenGrid&) override {}

 private:
  Answer answer_;
};

}  // namespace kestovar
