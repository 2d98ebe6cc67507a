#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host_services.h"

namespace kestovar {

// A DOS file name split from its optional drive prefix.
struct DosName {
  std::optional<char> drive;  // 'A' to 'Z'
  std::string name;           // upper case, "NAME" or "NAME.EXT"
};

// Throws HostFailure{kBadFileName} for anything DOS would refuse as a file name.
DosName ParseDosName(std::string_view text);

// The short name of each host file name, in the same order as given. The names are taken in
// ascending byte order, so the numeric tails do not depend on the order of the folder.
// An empty text stands for a host name that cannot be given a short name.
std::vector<std::string> ShortNames(const std::vector<std::string>& hostNames);

// The blank-padded 8-character name and 3-character extension fields of a short name.
DirectoryEntry DirectoryFields(std::string_view shortName);

}  // namespace kestovar
