#include "batch/image_refusal.h"

namespace kestovar {

std::string ImageRefusal(const fat::Error& fault) {
  switch (fault.fault()) {
    case fat::Fault::kNotFat:
      return std::string("not a FAT12 or FAT16 diskette image: ") + fault.what();
    case fat::Fault::kDamaged:
      return std::string("a damaged diskette image: ") + fault.what();
    default:
      return std::string("cannot be read: ") + fault.what();
  }
}

std::string FolderRefusal(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) return "";
  // Worded as for an image that cannot be read, not as a damaged diskette.
  const std::filesystem::directory_iterator opened(path, error);
  return error ? "cannot be read: " + error.message() : "";
}

}  // namespace kestovar
