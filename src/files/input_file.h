#pragma once

#include <filesystem>
#include <string>

#include "files/unique_fd.h"

namespace kestovar {

// A file a command reads whole (an image, a list, a parameter file, a stream), open for
// reading; or why it is not one, in one line: a FIFO, a device, a socket or a folder would
// hang the command or never end, and is refused at once.
struct InputFile {
  UniqueFd file;
  std::string refusal;  // "p2: a FIFO, not a file to read"; or the system's reason
};
InputFile OpenInputFile(const std::filesystem::path& path);

// Reads the open file to its end into text, interrupted reads repeated: 0, or the errno of
// the read that failed.
int ReadToEnd(int file, std::string& text);

}  // namespace kestovar
