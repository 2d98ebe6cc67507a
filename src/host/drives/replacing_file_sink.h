#pragma once

#include <filesystem>
#include <memory>

#include "files/replacing_file.h"
#include "platform/host_services.h"

namespace kestovar {

// A file that takes its new content only at Close (see ReplacingFile): a failure, or a sink
// dropped without Close, leaves the old file whole.
class ReplacingFileSink : public ByteSink {
 public:
  // Throws HostFailure when the file may not be replaced (write-protected: a read-only file or
  // folder) or no temporary file can be made.
  static std::unique_ptr<ByteSink> Create(const std::filesystem::path& file);
  explicit ReplacingFileSink(std::unique_ptr<ReplacingFile> file);

  // Throw HostFailure.
  void Write(std::span<const std::uint8_t> bytes) override;
  void Close() override;

  // The errno value of the failure that abandoned the file; 0 while there is none.
  int HostError() const { return error_; }

 private:
  [[noreturn]] void Abandon(int error);

  std::unique_ptr<ReplacingFile> file_;
  int error_ = 0;  // the failure that abandoned the file, raised again by later calls
  bool closed_ = false;
};

}  // namespace kestovar
