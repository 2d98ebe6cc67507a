#include "host/command_line/complaint.h"

#include <cstdio>

namespace kestovar {

void Complain(std::string_view command, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(message.size()), message.data());
}

}  // namespace kestovar
