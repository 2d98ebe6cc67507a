#pragma once

#include <sys/types.h>

#include <memory>
#include <optional>
#include <string>

#include "host/io/unique_fd.h"
#include "platform/host_services.h"

namespace kestovar {

// A file that takes its new content only at Close: the bytes go into a temporary file beside
// it, which Close makes durable and renames over the file in one step. A failure, or a sink
// dropped without Close, removes the temporary file and leaves the old file whole. Temporary
// files that killed saves left in the folder are removed when the next one begins; a save in
// progress keeps its own locked, so that another running instance never removes it.
class ReplacingFileSink : public ByteSink {
 public:
  // folder: the open folder of the file; mode: the permissions to keep, nullopt for a new
  // file. Throws HostFailure when the temporary file cannot be made.
  static std::unique_ptr<ByteSink> Create(UniqueFd folder, std::string fileName,
                                          std::optional<mode_t> mode);
  ~ReplacingFileSink() override;

  void Write(std::span<const std::uint8_t> bytes) override;
  void Close() override;

 private:
  ReplacingFileSink(UniqueFd folder, UniqueFd file, UniqueFd lock, std::string temporaryName,
                    std::string fileName);
  [[noreturn]] void Abandon(int error);
  void RemoveTemporary();

  UniqueFd folder_;
  UniqueFd file_;
  UniqueFd lock_;  // holds the temporary file's lock until it is renamed or removed
  std::string temporaryName_;
  std::string fileName_;
  int failure_ = 0;  // the failure that abandoned the file, raised again by later calls
  bool closed_ = false;
};

}  // namespace kestovar
