#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "batch/image_record.h"
#include "files/replacing_file.h"
#include "files/run_inputs.h"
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
  // file cannot be written (see ReplacingFile; inputs: the files the batch reads).
  static std::pair<std::unique_ptr<ReportFile>, std::string> Open(const std::filesystem::path& path,
                                                                  const RunInputs& inputs = {});

  // Throw HostFailure; Failure() then says why in the system's words. A report dropped
  // without Finish leaves an earlier one as it was.
  void Add(const ImageRecord& record);
  void Finish();
  std::string Failure() const;

 private:
  ReportFile(std::unique_ptr<ReplacingFile> file, ReportFormat format);
  void Write(std::string_view text);
  [[noreturn]] void Fail(int error);

  std::unique_ptr<ReplacingFile> file_;
  int error_ = 0;  // the failure that abandoned the report
  ReportFormat format_;
  bool empty_ = true;
};

}  // namespace kestovar
