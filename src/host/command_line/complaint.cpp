#include "host/command_line/complaint.h"

#include <cstdio>
#include <ostream>

namespace kestovar {

void Complain(std::string_view command, std::string_view message) {
  std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(command.size()), command.data(),
               static_cast<int>(message.size()), message.data());
}

void Complain(std::ostream& errors, std::string_view command, std::string_view message) {
  errors << command << ": " << message << "\n";
}

}  // namespace kestovar
