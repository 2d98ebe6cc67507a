/*
 * Decides whether a target may be written, by name in CheckTarget or by open descriptor in
 * CheckDescriptor, and words the reason if not. CheckTarget goes from the links to the kind of
 * node, then to the content of a regular file, and last to its permissions. The first reason found
 * ends the check, and an empty refusal lets the writer go on.
 */
#include "files/target_check.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "archive/held_kind.h"
#include "files/linked_file.h"
#include "files/unique_fd.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

std::string NodeKind(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISSOCK(mode)) return "a socket";
  if (S_ISBLK(mode)) return "a drive";
  if (S_ISCHR(mode)) return "a device";
  return "";
}

// Streaming feeds a FIFO or character device, while a rename would put a regular file in place of
// the node.
bool WrittenInto(mode_t mode, Writing writing) {
  return writing == Writing::kStreaming && (S_ISFIFO(mode) || S_ISCHR(mode));
}

TargetRefusal Refusal(const fs::path& name, const fs::path& file, const std::string& what,
                      Writing writing, int error) {
  // LinkedFile returns a name that is no link unchanged, so a difference means that a link was
  // followed.
  const bool linked = file != name;
  const std::string verb = writing == Writing::kReplacing ? "replaced" : "written";
  return {name.string() + ": " +
              (linked ? "a link to " + what + " (" + file.string() + ")" : what) + ", never " +
              verb,
          error};
}

// What a regular file is that may not be written, or empty.
std::string RegularKind(int file, const struct stat& status, const RunInputs& inputs) {
  if (inputs.Holds(status)) return "a file this run reads";
  return HeldBy(file);
}

}  // namespace

std::string HeldBy(int file) {
  struct stat status {};
  if (::fstat(file, &status) != 0 || !S_ISREG(status.st_mode)) return "";
  return std::string(archive::HeldKind(file));
}

WrittenFile WrittenFile::Of(const struct stat& status) {
  return {status.st_dev, status.st_ino, status.st_size, status.st_mtim};
}

// Device and inode alone would not do: a file rewritten in place keeps both, but its size or
// modification time changes.
bool WrittenFile::Is(const struct stat& status) const {
  return status.st_dev == device && status.st_ino == inode && status.st_size == size &&
         status.st_mtim.tv_sec == modified.tv_sec && status.st_mtim.tv_nsec == modified.tv_nsec;
}

Target CheckTarget(const fs::path& name, const RunInputs& inputs, Writing writing,
                   const std::optional<WrittenFile>& written) {
  Target target{.file = LinkedFile(name), .status = std::nullopt, .refusal = {}};
  // Takes the name as given, since the links to examine are no longer in target.file.
  if (const std::optional<fs::path> planted = LinkOfAnotherUser(name)) {
    target.refusal = {name.string() + ": " +
                          (*planted == name ? std::string("a link")
                                            : "a link to a link (" + planted->string() + ")") +
                          " of another user's in a shared folder, never followed",
                      EPERM};
    return target;
  }
  struct stat status {};
  if (::stat(target.file.c_str(), &status) != 0) return target;
  target.status = status;
  if (const std::string kind = NodeKind(status.st_mode); !kind.empty()) {
    if (!WrittenInto(status.st_mode, writing)) {
      target.refusal =
          Refusal(name, target.file, kind, writing, S_ISDIR(status.st_mode) ? EISDIR : EPERM);
    }
    // An accepted FIFO or device returns here as well, so it is never opened for the content check
    // below.
    return target;
  }
  // Read without waiting: the file may have become a FIFO since.
  UniqueFd file(::open(target.file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  struct stat opened {};
  // Uses the status of the opened file, not the earlier one, so that identity and content are
  // judged on the same file. A file still as this writer left it skips the reading.
  if (file.Valid() && ::fstat(file.Get(), &opened) == 0 && !(written && written->Is(opened))) {
    if (const std::string kind = RegularKind(file.Get(), opened, inputs); !kind.empty()) {
      target.refusal = Refusal(name, target.file, kind, writing, EPERM);
      return target;
    }
  }
  // Renaming needs only the folder's permission: the file's own is asked as the shell's >
  // asks it, and a file without any write permission is refused for root too.
  constexpr mode_t kAnyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
  // Mode 0444 has none of the bits in 0222 and is refused here; 0644 leaves 0200 and goes on to
  // faccessat, which asks for the effective user.
  if ((status.st_mode & kAnyWrite) == 0) {
    target.refusal = Refusal(name, target.file, "a read-only file", writing, EACCES);
  } else if (::faccessat(AT_FDCWD, target.file.c_str(), W_OK, AT_EACCESS) != 0) {
    // Saved at once, because building the message may change errno.
    const int error = errno;
    target.refusal = {name.string() + ": " + std::strerror(error), error};
  }
  return target;
}

TargetRefusal CheckDescriptor(const fs::path& name, int descriptor, const RunInputs& inputs) {
  struct stat status {};
  if (::fstat(descriptor, &status) != 0)
    return {name.string() + ": " + std::strerror(errno), errno};
  // A pipe or a terminal passes here, before anything is opened or read.
  if (!S_ISREG(status.st_mode)) return {};
  // Read through its own name: the descriptor may be open for writing alone.
  UniqueFd file(::open(("/proc/self/fd/" + std::to_string(descriptor)).c_str(),
                       O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  // Inputs are matched by the status of the descriptor itself, so that test needs no second
  // opening; only the look at the content does.
  const std::string kind = inputs.Holds(status) ? "a file this run reads"
                           : file.Valid()       ? HeldBy(file.Get())
                                                : "";
  if (kind.empty()) return {};
  return {name.string() + ": " + kind + ", never written", EPERM};
}

}  // namespace kestovar
