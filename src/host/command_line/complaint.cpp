#include "host/command_line/complaint.h"

#include <iostream>
#include <ostream>

namespace kestovar {

void Complain(std::string_view command, std::string_view message) {
  Complain(std::cerr, command, message);
}

void Complain(std::ostream& errors, std::string_view command, std::string_view message) {
  errors << command << ": " << message << "\n";
}

}  // namespace kestovar
