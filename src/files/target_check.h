#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>

#include "files/run_inputs.h"

namespace kestovar {

// How a writer meets its target: replacing it whole by renaming (a picture, a report, a saved
// file), or streaming into it (a printer's stream, appended to a file, or written into a FIFO
// or a character device such as a printer's).
enum class Writing { kReplacing, kStreaming };

// Why a target may not be written: one line naming it and what it is ("r.csv: a link to a
// diskette image (a.img), never replaced"), and the errno that stands for it where a failure
// is told by number. Empty when it may be written.
struct TargetRefusal {
  std::string line;
  int error = 0;
  explicit operator bool() const { return !line.empty(); }
};

struct Target {
  std::filesystem::path file;         // the name with its links followed
  std::optional<struct stat> status;  // nullopt when nothing is there yet
  TargetRefusal refusal;
};

// A file as a writer left it: while it stands so, nobody has put other bytes there, and what it
// holds need not be read again (a printer's picture, replaced at every job).
struct WrittenFile {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  static WrittenFile Of(const struct stat& status);
  bool Is(const struct stat& status) const;
};

// What a target is, after following its links, decides: never a file this run reads, one that
// holds a diskette image or an archive (by its bytes), a folder, a socket, a block device, a
// file without any write permission (for root too), one the user may not write; a FIFO or a
// character device only for streaming, which writes into it.
// written: the file as this writer last left it, if it did.
Target CheckTarget(const std::filesystem::path& name, const RunInputs& inputs, Writing writing,
                   const std::optional<WrittenFile>& written = std::nullopt);

// The same for the open file of a descriptor that `name` stands for ("-", /dev/stdout): only
// what it holds and whether this run reads it, since the descriptor is written as it stands.
TargetRefusal CheckDescriptor(const std::filesystem::path& name, int descriptor,
                              const RunInputs& inputs);

// Whether a regular file's bytes hold a diskette image or an archive: what it is, or empty.
std::string HeldBy(int file);

}  // namespace kestovar
