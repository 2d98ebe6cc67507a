#include "host/printers/labels_summary.h"

#include "host/command_line/complaint.h"

namespace kestovar {
namespace {

// As every message line shows a name: C1 controls and broken UTF-8 too, which a terminal in
// an 8-bit mode would obey.
std::string ShownTarget(std::string_view target, std::string_view home) {
  if (!target.starts_with('|') && !home.empty() && home != "/" && target.starts_with(home) &&
      target.size() > home.size() && target[home.size()] == '/') {
    return "~" + Shown(target.substr(home.size()));
  }
  return Shown(target);
}

}  // namespace

std::string LabelsSummary(const std::map<int, int>& labelsByPort,
                          const std::map<int, std::string>& targets, std::string_view home) {
  std::string line;
  for (const auto& [port, labels] : labelsByPort) {
    const auto target = targets.find(port);
    if (labels <= 0 || target == targets.end()) continue;
    if (!line.empty()) line += ", ";
    line += std::to_string(labels) + (labels == 1 ? " label" : " labels") + " to LPT" +
            std::to_string(port) + " (" + ShownTarget(target->second, home) + ")";
  }
  return line;
}

}  // namespace kestovar
