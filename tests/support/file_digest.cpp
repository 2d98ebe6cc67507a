/*
 * Gets SHA-256 digests by running sha256sum through RunTool and taking the 64 hex digits that
 * begin its output lines.
 */
#include "support/file_digest.h"

#include <sstream>

#include "support/diskette_image.h"

namespace kestovar::testing {

std::string Sha256Of(const std::filesystem::path& file) {
  // With the error code a file that is missing or cannot be examined gives "" instead of an
  // exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return "";
  return RunTool("sha256sum < " + Quote(file.string())).substr(0, 64);
}

std::map<std::filesystem::path, std::string> Sha256OfEach(
    const std::vector<std::filesystem::path>& files) {
  std::map<std::filesystem::path, std::string> digests;
  // Without a file name sha256sum would read standard input and could wait forever.
  if (files.empty()) return digests;
  std::string command = "sha256sum --";
  for (const std::filesystem::path& file : files) command += " " + Quote(file.string());
  // A missing file makes sha256sum fail, so RunTool throws here, where Sha256Of would return "".
  std::istringstream lines(RunTool(command));
  // One line a file, in order: the digest, two spaces, the name.
  for (const std::filesystem::path& file : files) {
    std::string line;
    std::getline(lines, line);
    digests[file] = line.substr(0, 64);
  }
  return digests;
}

}  // namespace kestovar::testing
