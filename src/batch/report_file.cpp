#include "batch/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "files/retrying_calls.h"
#include "host/codepage/utf8.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

const char* const kColumns[] = {"image",  "volume_label",   "files_listed", "names_printed",
                                "labels", "names_left_off", "refusal"};

// A file name need not be UTF-8; the report must be. A byte that begins no character becomes
// U+FFFD.
std::string WellFormed(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    if (length > 0 && at + length <= text.size() && DecodeUtf8(text.substr(at, length))) {
      out += text.substr(at, length);
      at += length;
    } else {
      AppendUtf8(out, U'\uFFFD');
      ++at;
    }
  }
  return out;
}

std::string CsvField(std::string_view text) {
  std::string field = WellFormed(text);
  if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
  std::string quoted = "\"";
  for (const char c : field) quoted += c == '"' ? "\"\"" : std::string(1, c);
  return quoted + "\"";
}

std::string JsonString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : WellFormed(text)) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c));
      quoted += escape;
    } else {
      quoted += c;
    }
  }
  return quoted + "\"";
}

std::string Joined(const std::vector<std::string>& names, const std::string& between) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : between) + name;
  return joined;
}

std::string CsvRecord(const ImageRecord& r) {
  const std::string fields[] = {
      r.image,
      r.volumeLabel,
      r.filesListed ? std::to_string(*r.filesListed) : "",
      std::to_string(r.namesPrinted),
      std::to_string(r.labels),
      Joined(r.namesLeftOff, " "),
      r.refusal,
  };
  std::string line;
  for (const std::string& field : fields) line += (line.empty() ? "" : ",") + CsvField(field);
  return line + "\r\n";
}

std::string JsonRecord(const ImageRecord& r) {
  std::vector<std::string> names;
  for (const std::string& name : r.namesLeftOff) names.push_back(JsonString(name));
  const std::string values[] = {
      JsonString(r.image),
      JsonString(r.volumeLabel),
      r.filesListed ? std::to_string(*r.filesListed) : "null",
      std::to_string(r.namesPrinted),
      std::to_string(r.labels),
      "[" + Joined(names, ", ") + "]",
      r.refusal.empty() ? "null" : JsonString(r.refusal),
  };
  std::string object;
  for (std::size_t i = 0; i < std::size(values); ++i) {
    object += (i == 0 ? "{" : ", ") + JsonString(kColumns[i]) + ": " + values[i];
  }
  return object + "}";
}

std::string ReportStart(ReportFormat format) {
  if (format == ReportFormat::kJson) return "[\n";
  std::string header;
  for (const char* column : kColumns) header += (header.empty() ? "" : ",") + std::string(column);
  return header + "\r\n";
}

std::string ReportRecord(ReportFormat format, const ImageRecord& record) {
  return format == ReportFormat::kCsv ? CsvRecord(record) : JsonRecord(record);
}

std::string ReportSeparator(ReportFormat format) {
  return format == ReportFormat::kJson ? ",\n" : "";
}

std::string ReportEnd(ReportFormat format) { return format == ReportFormat::kJson ? "\n]\n" : ""; }

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const fs::path& path) {
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".csv") return ReportFormat::kCsv;
  if (extension == ".json") return ReportFormat::kJson;
  return std::nullopt;
}

std::pair<std::unique_ptr<ReportFile>, std::string> ReportFile::Open(const fs::path& path,
                                                                     const RunInputs& inputs) {
  const auto problem = [&](const std::string& what) {
    return std::pair<std::unique_ptr<ReportFile>, std::string>{nullptr,
                                                               path.string() + ": " + what};
  };
  std::unique_ptr<ReportFile> report;
  try {
    report.reset(
        new ReportFile(std::make_unique<ReplacingFile>(path, inputs), *ReportFormatOf(path)));
    report->Write(ReportStart(report->format_));
    return {std::move(report), ""};
  } catch (const TargetRefused& refused) {
    return {nullptr, refused.what()};
  } catch (const std::system_error& failure) {
    return problem(std::strerror(failure.code().value()));
  } catch (const HostFailure&) {
    return problem(report->Failure());
  }
}

ReportFile::ReportFile(std::unique_ptr<ReplacingFile> file, ReportFormat format)
    : file_(std::move(file)), format_(format) {}

std::string ReportFile::Failure() const {
  return error_ != 0 ? std::strerror(error_) : "cannot be written";
}

void ReportFile::Fail(int error) {
  error_ = error;
  file_.reset();
  throw HostFailure{DriveFailure(error, Access::kWrite)};
}

void ReportFile::Write(std::string_view text) {
  if (!file_) Fail(error_);
  const int error =
      WriteAll(file_->Descriptor(),
               std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  if (error != 0) Fail(error);
}

void ReportFile::Add(const ImageRecord& record) {
  Write((empty_ ? "" : ReportSeparator(format_)) + ReportRecord(format_, record));
  empty_ = false;
}

void ReportFile::Finish() {
  Write(ReportEnd(format_));
  if (const int error = file_->Commit()) Fail(error);
}

}  // namespace kestovar
