#pragma once

#include <string>
#include <string_view>

namespace kestovar {

// UTF-8 text as HTML and SVG content or attribute values take it: &, <, >, " and ' written
// as references, control characters as U+FFFD.
std::string MarkupText(std::string_view utf8);

}  // namespace kestovar
