#include "support/file_digest.h"

#include "support/diskette_image.h"

namespace kestovar::testing {

std::string Sha256Of(const std::filesystem::path& file) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "";
  return RunTool("sha256sum < " + Quote(file.string())).substr(0, 64);
}

}  // namespace kestovar::testing
