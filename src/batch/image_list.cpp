#include "batch/image_list.h"

namespace kestovar {

std::vector<std::string> ReadImageList(std::istream& list, bool nullSeparated) {
  std::vector<std::string> names;
  std::string name;
  while (std::getline(list, name, nullSeparated ? '\0' : '\n')) {
    if (!name.empty()) names.emplace_back(name);
  }
  return names;
}

}  // namespace kestovar
