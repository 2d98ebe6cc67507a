#pragma once

#include <string_view>

namespace kestovar {

// Whether a comes before b as `sort -V` orders names: runs of digits by their value, other
// runs by character with '~' before everything and letters before other characters, and a
// name's extensions weighed only where the rest is the same ("disk9.img" before
// "disk10.img", "a.img" before "a-1.img").
bool VersionLess(std::string_view a, std::string_view b);

}  // namespace kestovar
