#pragma once

#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace kestovar {

// The names of a --files-from list, in order: each ended by a newline, or by NUL when
// nullSeparated (a last one may lack its end). Empty names name nothing and are passed over.
// Strings, not paths: a path keeps its parts besides, several times the memory of a list of
// a million names.
std::vector<std::string> ReadImageList(std::istream& list, bool nullSeparated);

}  // namespace kestovar
