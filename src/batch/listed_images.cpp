#include "batch/listed_images.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <optional>
#include <regex>
#include <string_view>
#include <vector>

#include "batch/bad_arguments.h"
#include "batch/report_file.h"
#include "files/input_file.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

constexpr const char* kField = "sectors_sha256";

// The records of an RFC 4180 text, a quoted field holding commas, quotes and line ends.
std::vector<std::vector<std::string>> CsvRecords(const std::string& text) {
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted && c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
      field += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (!quoted && (c == ',' || c == '\n')) {
      if (!field.empty() && field.back() == '\r' && c == '\n') field.pop_back();
      records.back().push_back(std::move(field));
      field.clear();
      if (c == '\n') records.emplace_back();
    } else {
      field += c;
    }
  }
  return records;
}

// nullopt for a CSV file without the field: no report of this command's.
std::optional<std::unordered_set<std::string>> FromCsv(const std::string& text) {
  const std::vector<std::vector<std::string>> records = CsvRecords(text);
  std::unordered_set<std::string> digests;
  const std::vector<std::string>& header = records.front();
  const auto column = std::find(header.begin(), header.end(), kField);
  if (column == header.end()) return std::nullopt;
  const auto at = static_cast<std::size_t>(column - header.begin());
  for (std::size_t r = 1; r < records.size(); ++r) {
    if (at < records[r].size() && !records[r][at].empty()) digests.insert(records[r][at]);
  }
  return digests;
}

// The field's values wherever the pattern finds them: a name that holds the field's name is
// escaped in both forms, and cannot pass for it.
std::unordered_set<std::string> Matches(const std::string& text, const std::regex& pattern) {
  std::unordered_set<std::string> digests;
  for (std::sregex_iterator match(text.begin(), text.end(), pattern), end; match != end; ++match) {
    digests.insert((*match)[1].str());
  }
  return digests;
}

// A report cut short (a full disk, a copy broken off) or another program's file would pass over
// too few images, or none, without a word.
bool WholeReport(ReportFormat format, std::string_view text) {
  const bool endsLine = text.ends_with('\n');
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) {
    text.remove_suffix(1);
  }
  switch (format) {
    case ReportFormat::kCsv:
      return endsLine;
    case ReportFormat::kJson:
      return text.starts_with('[') && text.ends_with(']');
    case ReportFormat::kXml:
      return text.find("<program>kestovar-batch</program>") != std::string_view::npos &&
             text.ends_with("</dfxml>");
    case ReportFormat::kHtml:
      return text.find("<title>Catalogue of diskettes</title>") != std::string_view::npos &&
             text.ends_with("</html>");
  }
  return false;
}

}  // namespace

std::unordered_set<std::string> ListedImages(const fs::path& report) {
  const std::string named = "--skip-listed " + report.string();
  const std::optional<ReportFormat> format = ReportFormatOf(report);
  if (!format || report == kStandardOutputReport) {
    throw BadArguments{named + ": expected an earlier report, .csv, .json, .xml or .html"};
  }
  // A FIFO or a device is refused at once, never waited for.
  const InputFile input = OpenInputFile(report);
  if (!input.file.Valid()) throw BadArguments{"--skip-listed " + input.refusal};
  std::string text;
  if (const int error = ReadToEnd(input.file.Get(), text)) {
    throw BadArguments{named + ": " + std::strerror(error)};
  }
  if (*format != ReportFormat::kCsv && !WholeReport(*format, text)) {
    throw BadArguments{named + ": cut short, or not a report of this command"};
  }
  std::unordered_set<std::string> digests;
  switch (*format) {
    case ReportFormat::kCsv:
      if (std::optional<std::unordered_set<std::string>> read = FromCsv(text)) {
        digests = std::move(*read);
      } else {
        throw BadArguments{named + ": no " + kField + " column: not a report of this command"};
      }
      if (!WholeReport(*format, text)) {
        throw BadArguments{named + ": cut short, or not a report of this command"};
      }
      break;
    case ReportFormat::kJson:
      digests = Matches(text, std::regex("\"sectors_sha256\"\\s*:\\s*\"([0-9a-f]{64})\""));
      break;
    case ReportFormat::kXml:
      digests = Matches(text, std::regex("<(?:\\w+:)?sectors_sha256>([0-9a-f]{64})<"));
      break;
    case ReportFormat::kHtml:
      digests = Matches(text, std::regex("<dt>sectors_sha256</dt><dd>([0-9a-f]{64})</dd>"));
      break;
  }
  return digests;
}

}  // namespace kestovar
