#pragma once

#include <string>

#include "platform/host_services.h"

namespace kestovar {

// The labels of one printer stream as small inline SVG, one <svg> a label of 3½ x 1 inch:
// the characters where the printer puts them, read by the interpreter the drawings use, as
// text in a monospace font (bold where the printer strikes twice, scaled to its pitch), so
// that a page of thousands stays light. tab: the parameters' horizontal tab, in pica columns.
std::string LabelSvg(const Bytes& stream, int printerType, int tab);

}  // namespace kestovar
