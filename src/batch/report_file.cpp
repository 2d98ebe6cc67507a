/*
 * Writes a report record by record as CSV, JSON, XML or HTML, either to a file through a replacing
 * sink or to a stream as CSV. Opening a report writes its start at once, Add appends one record,
 * and Finish writes the closing text and closes the sink. CSV and JSON are both built from
 * RecordFields, while XML and HTML have writers of their own. A failed write surfaces as
 * HostFailure, and Failure then gives its text.
 */
#include "batch/report_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "batch/report_fields.h"
#include "batch/report_html.h"
#include "batch/report_text.h"
#include "batch/report_xml.h"
#include "files/unique_fd.h"
#include "host/codepage/utf8.h"
#include "host/drives/replacing_file_sink.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// A file name need not be UTF-8; the report must be. A byte that begins no character becomes
// U+FFFD; the fields that must give the bytes back are escaped before.
std::string WellFormed(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[at]));
    // The length test comes before substr, so a character cut off by the end of the text is not
    // decoded. A failure moves on by one byte, not by the expected length, so a good character
    // right after a bad byte is kept.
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
  // Quotes are added just where a comma, quote or line end needs them: a "b" becomes "a ""b""". A
  // list of two or more items holds a line feed and so is quoted as a whole.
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
      // The cast to unsigned char matters where char is signed: the bytes of a non-ASCII character
      // would be negative and pass for control characters. They are copied as they are, since JSON
      // may hold UTF-8.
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

std::string Joined(const std::vector<std::string>& items, const std::string& between) {
  std::string joined;
  // No separator before the first item, so an empty list gives empty text and a single item stands
  // alone.
  for (std::size_t i = 0; i < items.size(); ++i) joined += (i == 0 ? "" : between) + items[i];
  return joined;
}

// The items of a list in one CSV field stand on lines of their own: no item holds a line end.
constexpr const char* kCsvItemSeparator = "\n";

std::string PlaceText(const LabelPlace& place) {
  // Page 2, place 5 is written as 2:5.
  return std::to_string(place.page) + ":" + std::to_string(place.place);
}

std::string CsvValue(const ReportField& field) {
  std::vector<std::string> items;
  switch (field.kind) {
    case ReportField::Kind::kAbsent:
      return "";
    case ReportField::Kind::kTexts:
    case ReportField::Kind::kNumbers:
      return Joined(field.texts, kCsvItemSeparator);
    case ReportField::Kind::kPlaces:
      for (const LabelPlace& place : *field.places) items.push_back(PlaceText(place));
      return Joined(items, kCsvItemSeparator);
    case ReportField::Kind::kFiles:
      // The paths alone; a folder's ends in '/'.
      for (const CataloguedFile& file : *field.files) {
        // Made printable here because the files come straight from the catalogue, unlike the lists
        // of texts, which RecordFields has already treated.
        items.push_back(PrintableText(file.path) + (file.folder ? "/" : ""));
      }
      return Joined(items, kCsvItemSeparator);
    default:
      // Texts, numbers and flags are already in their written form; CsvRecord adds any quoting
      // afterwards.
      return field.text;
  }
}

std::string CsvRecord(const ImageRecord& r) {
  std::string line;
  for (const ReportField& field : RecordFields(r)) {
    line += (line.empty() ? "" : ",") + CsvField(CsvValue(field));
  }
  return line + "\r\n";
}

std::string JsonFile(const CataloguedFile& file) {
  // An empty time or hash is written as null, so that a reader can tell a missing value from a
  // text. The path is not made printable as in CSV: its control characters are escaped.
  return "{\"path\": " + JsonString(file.path) +
         ", \"type\": " + (file.folder ? "\"folder\"" : "\"file\"") +
         ", \"size\": " + std::to_string(file.size) +
         ", \"modified\": " + (file.modified.empty() ? "null" : JsonString(file.modified)) +
         ", \"attributes\": " + JsonString(file.attributes) +
         ", \"sha256\": " + (file.sha256.empty() ? "null" : JsonString(file.sha256)) +
         ", \"damaged\": " + (file.damaged ? "true" : "false") + "}";
}

std::string JsonValue(const ReportField& field) {
  std::vector<std::string> items;
  switch (field.kind) {
    case ReportField::Kind::kText:
      return JsonString(field.text);
    case ReportField::Kind::kAbsent:
      return "null";
    case ReportField::Kind::kTexts:
      for (const std::string& text : field.texts) items.push_back(JsonString(text));
      break;
    case ReportField::Kind::kNumbers:
      // The items are digits already and go in without quotes.
      items = field.texts;
      break;
    case ReportField::Kind::kPlaces:
      for (const LabelPlace& place : *field.places) {
        items.push_back("{\"page\": " + std::to_string(place.page) +
                        ", \"place\": " + std::to_string(place.place) + "}");
      }
      break;
    case ReportField::Kind::kFiles:
      for (const CataloguedFile& file : *field.files) items.push_back(JsonFile(file));
      break;
    default:
      // Numbers and flags reach this line and stay bare, so "true" becomes the JSON literal and
      // not a string.
      return field.text;
  }
  // An empty list comes out as [], which differs from the null of an absent field.
  return "[" + Joined(items, ", ") + "]";
}

std::string JsonRecord(const ImageRecord& r) {
  std::string object;
  for (const ReportField& field : RecordFields(r)) {
    object += (object.empty() ? "{" : ", ") + JsonString(field.name) + ": " + JsonValue(field);
  }
  return object + "}";
}

}  // namespace

std::optional<ReportFormat> ReportFormatOf(const fs::path& path) {
  // Compared before the extension, because standard output has none to judge by and takes CSV.
  if (path == kStandardOutputReport) return ReportFormat::kCsv;
  std::string extension = path.extension().string();
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == ".csv") return ReportFormat::kCsv;
  if (extension == ".json") return ReportFormat::kJson;
  if (extension == ".xml") return ReportFormat::kXml;
  if (extension == ".html" || extension == ".htm") return ReportFormat::kHtml;
  return std::nullopt;
}

std::pair<std::unique_ptr<ReportFile>, std::string> ReportFile::Open(const fs::path& path,
                                                                     const RunInputs& inputs) {
  const auto problem = [&](const std::string& what) {
    return std::pair<std::unique_ptr<ReportFile>, std::string>{nullptr,
                                                               path.string() + ": " + what};
  };
  // Declared outside the try, so that the last handler can still ask the report for its sink's
  // error.
  std::unique_ptr<ReportFile> report;
  try {
    // The path's extension must be a known one by now, as the format is dereferenced without a
    // test.
    report.reset(new ReportFile(
        std::make_unique<ReplacingFileSink>(std::make_unique<ReplacingFile>(path, inputs)), nullptr,
        *ReportFormatOf(path)));
    // Writing the start here brings a write error out at opening, before any record is added.
    report->Write(report->Start());
    return {std::move(report), ""};
  } catch (const TargetRefused& refused) {
    // This text is returned as it stands, while the other failures get the path put in front.
    return {nullptr, refused.what()};
  } catch (const std::system_error& failure) {
    return problem(std::strerror(failure.code().value()));
  } catch (const HostFailure&) {
    return problem(report->Failure());
  }
}

std::unique_ptr<ReportFile> ReportFile::OpenStream(std::ostream& stream) {
  std::unique_ptr<ReportFile> report(new ReportFile(nullptr, &stream, ReportFormat::kCsv));
  try {
    // A failure is swallowed but not lost: error_ stays set, so the next Write throws and Failure
    // can explain it. The stream is borrowed and must outlive the report.
    report->Write(report->Start());
  } catch (const HostFailure&) {
  }
  return report;
}

ReportFile::ReportFile(std::unique_ptr<ReplacingFileSink> sink, std::ostream* stream,
                       ReportFormat format)
    : sink_(std::move(sink)), stream_(stream), format_(format) {
  // The XML writer is an object kept for the whole report; Start, Add and Finish use it for this
  // format alone, so it stays null for the others.
  if (format_ == ReportFormat::kXml) xml_ = std::make_unique<XmlReport>();
}

// Defaulted here, where XmlReport is a complete type, which its unique_ptr needs in order to
// delete it.
ReportFile::~ReportFile() = default;

std::string ReportFile::Failure() const {
  // A file's error is kept by the sink, a stream's by error_; zero means that no system error is
  // known.
  const int error = sink_ ? sink_->HostError() : error_;
  return error != 0 ? std::strerror(error) : "cannot be written";
}

void ReportFile::Write(std::string_view text) {
  const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (sink_) {
    sink_->Write(bytes);
    return;
  }
  // After the first failure nothing more goes to the stream, and each later call throws again.
  if (error_ == 0) {
    // Cleared so that an older error is not taken for this one; a stream that fails without
    // setting errno counts as EIO.
    errno = 0;
    stream_->write(text.data(), static_cast<std::streamsize>(text.size()));
    // A pipe read by a program that stops early fails the write; the labels still count.
    if (!stream_->flush()) error_ = errno != 0 ? errno : EIO;
  }
  if (error_ != 0) throw HostFailure{kDiskMediaError};
}

std::string ReportFile::Start() {
  switch (format_) {
    case ReportFormat::kCsv: {
      std::string header;
      // The names come from the same list as the values in CsvRecord, so a new field gets its
      // column in both.
      for (const std::string& name : RecordFieldNames())
        header += (header.empty() ? "" : ",") + name;
      return header + "\r\n";
    }
    case ReportFormat::kJson:
      return "[\n";
    case ReportFormat::kXml:
      return xml_->Start();
    case ReportFormat::kHtml:
      return HtmlReport::Start();
  }
  return "";
}

void ReportFile::Add(const ImageRecord& record) {
  switch (format_) {
    case ReportFormat::kCsv:
      Write(CsvRecord(record));
      break;
    case ReportFormat::kJson:
      // The comma goes before each record but the first, because no record knows whether another
      // will follow.
      Write((empty_ ? "" : ",\n") + JsonRecord(record));
      break;
    case ReportFormat::kXml:
      Write(xml_->Record(record));
      break;
    case ReportFormat::kHtml:
      Write(HtmlReport::Record(record));
      break;
  }
  // Reached when the write succeeded, since a failed one throws.
  empty_ = false;
}

void ReportFile::Finish() {
  // With no records this still closes a valid, empty array.
  if (format_ == ReportFormat::kJson) Write("\n]\n");
  if (format_ == ReportFormat::kXml) Write(xml_->End());
  if (format_ == ReportFormat::kHtml) Write(HtmlReport::End());
  // Closing comes last, after the closing text; a stream is left open for its owner.
  if (sink_) sink_->Close();
}

}  // namespace kestovar
