#include "host/command_line/replaced_output.h"

#include <cstring>

#include "host/io/replacement_refusal.h"

namespace kestovar {

std::string ReplacedOutputRefusal(const std::filesystem::path& path) {
  const ReplacementRefusal refusal = RefusalToReplace(path);
  if (refusal.error == 0) return "";
  std::string line = path.string() + ": " + std::strerror(refusal.error);
  if (refusal.readOnlyMode) line += " (a read-only file is never replaced)";
  return line;
}

}  // namespace kestovar
