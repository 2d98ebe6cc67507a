#include "host/io/command_groups.h"

#include <signal.h>

#include <array>

namespace kestovar {
namespace {

// Three ports, each with at most one command at a time; a few spare places.
std::array<volatile sig_atomic_t, 8> commandGroups{};

}  // namespace

void RememberCommandGroup(pid_t group) {
  for (volatile sig_atomic_t& place : commandGroups) {
    if (place == 0) {
      place = group;
      return;
    }
  }
}

void ForgetCommandGroup(pid_t group) {
  for (volatile sig_atomic_t& place : commandGroups) {
    if (place == group) place = 0;
  }
}

void EndCommandGroups() {
  for (const volatile sig_atomic_t& place : commandGroups) {
    if (place > 0) kill(-place, SIGKILL);
  }
}

}  // namespace kestovar
