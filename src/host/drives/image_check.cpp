#include "host/drives/image_check.h"

#include "fat/fat_error.h"
#include "fat/volume.h"

namespace kestovar {

std::string ImageProblem(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return "";
  try {
    fat::Volume volume(fat::OpenPathSource(path));
    return "";
  } catch (const fat::Error& problem) {
    const std::string name = "'" + path.string() + "'";
    if (problem.fault() == fat::Fault::kNotFat) {
      return name + " is not a FAT12 or FAT16 diskette image: " + problem.what();
    }
    if (problem.fault() == fat::Fault::kDamaged) {
      return name + " is a damaged diskette image: " + problem.what();
    }
    return name + " cannot be read: " + problem.what();
  }
}

}  // namespace kestovar
