#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "batch/image_record.h"
#include "files/run_inputs.h"
#include "host/drives/replacing_file_sink.h"
#include "platform/host_services.h"

namespace kestovar {

// CSV as RFC 4180, a JSON array of objects, or Digital Forensics XML; all UTF-8.
// Or a page of HTML to look at.
enum class ReportFormat { kCsv, kJson, kXml, kHtml };

// The report's name that writes it on standard output, as CSV.
constexpr const char* kStandardOutputReport = "-";

class XmlReport;

// From the extension, in any case: .csv, .json, .xml, .html or .htm; CSV for standard output.
std::optional<ReportFormat> ReportFormatOf(const std::filesystem::path& path);

// The report of a batch, written as the images are labelled into a file that replaces an
// earlier one only once the batch is complete, as the labels' own output does.
class ReportFile {
 public:
  // Opened before any label is made: returns nullptr and the problem, one line, when the
  // file cannot be written (see ReplacingFile; inputs: the files the batch reads).
  static std::pair<std::unique_ptr<ReportFile>, std::string> Open(const std::filesystem::path& path,
                                                                  const RunInputs& inputs = {});
  // A CSV report written as it goes to a stream: standard output.
  static std::unique_ptr<ReportFile> OpenStream(std::ostream& stream);
  ~ReportFile();

  // Throw HostFailure; Failure() then says why in the system's words. A report dropped
  // without Finish leaves an earlier one as it was.
  void Add(const ImageRecord& record);
  void Finish();
  std::string Failure() const;

 private:
  ReportFile(std::unique_ptr<ReplacingFileSink> sink, std::ostream* stream, ReportFormat format);
  void Write(std::string_view text);
  std::string Start();

  std::unique_ptr<ReplacingFileSink> sink_;  // null when written to the stream
  std::ostream* stream_ = nullptr;
  int error_ = 0;  // the stream's
  ReportFormat format_;
  std::unique_ptr<XmlReport> xml_;
  bool empty_ = true;
};

}  // namespace kestovar
