#pragma once

#include <string>

namespace kestovar {

// A problem of kestovar-batch's arguments, found before anything is written: one line, and
// the command ends with the status of bad arguments.
struct BadArguments {
  std::string line;
};

}  // namespace kestovar
