#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kestovar {

// The line that says, once the program has ended, where the run's labels went, each port
// that printed any with its target: "2 labels to LPT1 (~/.local/share/kestovar/lpt1.prn)". A
// file in the home folder is shown from "~"; characters that would steer the terminal show
// as "?". Empty when no label was printed.
std::string LabelsSummary(const std::map<int, int>& labelsByPort,
                          const std::map<int, std::string>& targets, std::string_view home);

}  // namespace kestovar
