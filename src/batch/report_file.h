#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/image_record.h"
#include "platform/host_services.h"

namespace kestovar {

// CSV as RFC 4180, or a JSON array of objects; both UTF-8.
enum class ReportFormat { kCsv, kJson };

// From the extension, in any case: .csv or .json.
std::optional<ReportFormat> ReportFormatOf(const std::filesystem::path& path);

// The report of a batch, written as the images are labelled into a file that replaces an
// earlier one only once the batch is complete, as the labels' own output does.
class ReportFile {
 public:
  // Opened before any label is made: returns nullptr and the problem, one line, when the
  // file cannot be written.
  static std::pair<std::unique_ptr<ReportFile>, std::string> Open(
      const std::filesystem::path& path);

  // Throw HostFailure. A report dropped without Finish leaves an earlier one as it was.
  void Add(const ImageRecord& record);
  void Finish();

 private:
  ReportFile(std::unique_ptr<ByteSink> sink, ReportFormat format);
  void Write(std::string_view text);

  std::unique_ptr<ByteSink> sink_;
  ReportFormat format_;
  bool empty_ = true;
};

}  // namespace kestovar
