/*
 * The temporary volume takes over the opened source, so both end with the call.
 */
#include "fat/volume_label.h"

#include "fat/volume.h"

namespace kestovar::fat {

std::string VolumeLabelOf(const std::filesystem::path& path) {
  return Volume(OpenPathSource(path)).Label();
}

}  // namespace kestovar::fat
