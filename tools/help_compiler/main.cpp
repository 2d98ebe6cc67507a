// help_compiler SOURCE IMAGE: builds a help screen image file from its readable source.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "help_compiler/help_source.h"
#include "help_compiler/screen_image.h"

namespace {

bool ReadWhole(const std::string& path, std::string& content) {
  // Binary mode hands the bytes over unchanged; the parser strips any CR itself.
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Through a temporary file, so that a failed write never leaves an image that looks built.
bool WriteWhole(const std::string& path, const std::string& bytes) {
  // The temporary file lies beside the target, so the rename stays within one directory and
  // replaces an earlier image in a single step.
  const std::string temporary = path + ".tmp";
  bool written = false;
  {
    // The inner block closes the stream before the rename, which Windows can refuse for an open
    // file.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    written =
        static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
  }
  std::error_code error;
  if (written) std::filesystem::rename(temporary, path, error);
  if (written && !error) return true;
  // This call overwrites the rename's error, which is no longer needed: the result is already
  // false.
  std::filesystem::remove(temporary, error);
  return false;
}

}  // namespace

// Exits with 2 for wrong usage, 1 when reading, parsing or writing fails, and 0 on success.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: help_compiler SOURCE IMAGE\n", stderr);
    return 2;
  }
  const std::string source = argv[1];
  const std::string image = argv[2];
  std::string content;
  if (!ReadWhole(source, content)) {
    std::fprintf(stderr, "%s: cannot be read: %s\n", source.c_str(), std::strerror(errno));
    return 1;
  }
  try {
    // Parsing finishes before anything is written, so a faulty source leaves an existing image
    // untouched.
    const kestovar::tools::ScreenCells cells = kestovar::tools::ParseHelpSource(source, content);
    if (!WriteWhole(image, kestovar::tools::ScreenImageFile(cells))) {
      std::fprintf(stderr, "%s: cannot be written\n", image.c_str());
      return 1;
    }
  } catch (const kestovar::tools::SourceError& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}
