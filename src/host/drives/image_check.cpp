/*
 * Makes a drive from the path just to ask for its start fault.
 */
#include "host/drives/image_check.h"

#include "host/drives/drive_kinds.h"

namespace kestovar {

std::optional<fat::Error> ImageFault(const std::filesystem::path& path) {
  return DriveAt(path)->StartFault();
}

}  // namespace kestovar
