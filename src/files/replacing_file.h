#pragma once

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

#include "files/named_temporaries.h"
#include "files/run_inputs.h"
#include "files/target_check.h"
#include "files/unique_fd.h"

namespace kestovar {

// A target that may not be written (see CheckTarget): its one line, and the errno for it.
class TargetRefused : public std::runtime_error {
 public:
  explicit TargetRefused(const TargetRefusal& refusal)
      : std::runtime_error(refusal.line), error_(refusal.error) {}
  int Error() const { return error_; }

 private:
  int error_;
};

// The one way a file is replaced: the new content goes into a temporary file in the target's
// folder that nobody can name in advance or open (O_TMPFILE, where the file system has it: it
// has no name until its content is complete, and nothing of it outlives the process), else
// one made exclusively under a random name that is never followed as a link nor opened again.
// Commit makes it durable and renames it over the target in one step, with the target's mode,
// and its owner where the user may give it; without a Commit the target stays as it was.
class ReplacingFile {
 public:
  // kUnnamed where the file system allows it, else kNamed.
  enum class Temporary { kUnnamed, kNamed };

  // name: the target as the user wrote it; a link stands for the file it leads to. Throws
  // TargetRefused for a target that may not be replaced, std::system_error when no temporary
  // file can be made.
  // written: the target as this writer last left it (see WrittenFile).
  ReplacingFile(const std::filesystem::path& name, const RunInputs& inputs,
                Temporary temporary = Temporary::kUnnamed,
                const std::optional<WrittenFile>& written = std::nullopt);
  // Without a Commit, removes the temporary file.
  ~ReplacingFile();
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // The temporary file, open for reading and writing, until Commit.
  int Descriptor() const { return file_.Get(); }
  // The file replaced: the name with its links followed.
  const std::filesystem::path& File() const { return fileName_; }

  // 0, or the errno of the failure, the target then as it was and the temporary file gone.
  int Commit();
  // The file put in place, after a Commit.
  const std::optional<WrittenFile>& Written() const { return written_; }

 private:
  void MakeUnnamed();
  void MakeNamed();
  void KeepModeAndOwner(const struct stat& status);
  int PutInPlace();
  void Drop();

  std::filesystem::path fileName_;
  std::filesystem::path folderPath_;
  std::string targetName_;
  UniqueFd folder_;
  UniqueFd file_;
  std::string temporaryName_;  // where the temporary file has a name
  NamedTemporary known_;       // that name, for the signal handlers
  std::optional<WrittenFile> written_;
  bool done_ = false;
};

}  // namespace kestovar
