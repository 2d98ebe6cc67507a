#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "host/io/temporary_files.h"
#include "host/io/unique_fd.h"
#include "platform/host_services.h"

namespace kestovar {

// A file that takes its new content only at Close: the bytes go into a temporary file beside
// it, which Close makes durable and renames over the file in one step. A failure, or a sink
// dropped without Close, removes the temporary file and leaves the old file whole, and so does
// a signal that ends the process where its handler removes the temporary files. Temporary
// files that killed writers left in the folder are removed when the next one begins; one in
// progress keeps its own locked, so that another running instance never removes it.
class ReplacingFileSink : public ByteSink {
 public:
  // folder: the open folder of the file; mode: the permissions to keep, nullopt for a new
  // file. Throws HostFailure when the temporary file cannot be made.
  static std::unique_ptr<ByteSink> Create(UniqueFd folder, std::string fileName,
                                          std::optional<mode_t> mode);
  // As Create, for a caller that tells the host's own error: throws std::system_error.
  static std::unique_ptr<ReplacingFileSink> Open(UniqueFd folder, std::string fileName,
                                                 std::optional<mode_t> mode);
  ~ReplacingFileSink() override;

  // Throw HostFailure; HostError() then tells the host's error.
  void Write(std::span<const std::uint8_t> bytes) override;
  void Close() override;

  // The errno value of the failure that abandoned the file; 0 while there is none.
  int HostError() const { return error_; }

 private:
  ReplacingFileSink(UniqueFd folder, LockedTemporary temporary, std::string fileName);
  [[noreturn]] void Abandon(int error);
  void RemoveTemporary();

  UniqueFd folder_;
  LockedTemporary temporary_;  // its lock is held until the file is renamed or removed
  std::string fileName_;
  int error_ = 0;  // the failure that abandoned the file, raised again by later calls
  bool closed_ = false;
};

}  // namespace kestovar
