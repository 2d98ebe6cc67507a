/*
 * Builds the closing line from the label counts in port order, passing each target through Shown
 * before it joins the line.
 */
#include "host/printers/labels_summary.h"

namespace kestovar {
namespace {

std::string Shown(std::string_view target, std::string_view home) {
  std::string shown(target);
  // The '/' check keeps a home of /home/ann from matching /home/anna/x, while /home/ann/x becomes
  // ~/x.
  if (!target.starts_with('|') && !home.empty() && home != "/" && target.starts_with(home) &&
      target.size() > home.size() && target[home.size()] == '/') {
    shown = "~" + std::string(target.substr(home.size()));
  }
  // Without the unsigned cast, UTF-8 bytes from 0x80 up could be negative and turn into '?'.
  for (char& c : shown) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
  }
  return shown;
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
            std::to_string(port) + " (" + Shown(target->second, home) + ")";
  }
  return line;
}

}  // namespace kestovar
