/*
 * Opens picture files emptied for writing, creating them only when asked, and keeps errno telling
 * the cause when that fails.
 */
#include "drawing/picture_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "drawing/drawing_error.h"

namespace kestovar::drawing {

std::FILE* OpenForWriting(const std::filesystem::path& path, FileOpening opening) {
  // Without O_CREAT, a file that is gone makes open fail instead of coming back.
  const int flags =
      O_WRONLY | O_TRUNC | O_CLOEXEC | (opening == FileOpening::kCreate ? O_CREAT : 0);
  const int descriptor = ::open(path.c_str(), flags, 0666);
  if (descriptor < 0) return nullptr;
  std::FILE* file = ::fdopen(descriptor, "wb");
  if (file == nullptr) {
    // close may change errno, which must still tell why fdopen failed.
    const int error = errno;
    ::close(descriptor);
    errno = error;
  }
  return file;
}

void CreatePictureFile(const std::filesystem::path& path) {
  std::FILE* file = OpenForWriting(path, FileOpening::kCreate);
  if (file == nullptr || std::fclose(file) != 0) {
    const int error = errno;
    DrawingError failure("cannot write " + path.string() + ": " + std::strerror(error));
    // Building the message may have changed errno.
    errno = error;
    throw failure;
  }
}

}  // namespace kestovar::drawing
