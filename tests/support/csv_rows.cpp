/*
 * Turns CSV text into rows keyed by column name in two passes: a character scanner splits the text
 * into records of fields, then the first record supplies the keys for the others.
 */
#include "support/csv_rows.h"

namespace kestovar::testing {
namespace {

std::vector<std::vector<std::string>> Records(const std::string& text) {
  // The last record is the one being filled, so there has to be one from the start.
  std::vector<std::vector<std::string>> records(1);
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quoted) {
      // Inside quotes a doubled quote stands for one and the second is skipped: "a""b" in quotes
      // gives a"b.
      if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      records.back().push_back(std::move(field));
      field.clear();
    } else if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      records.back().push_back(std::move(field));
      field.clear();
      records.emplace_back();
      ++i;
    } else {
      field += c;
    }
  }
  // Text without a final line end still owes its last field. After a final CRLF nothing is owed,
  // and the empty record opened by it is dropped.
  if (!field.empty() || !records.back().empty()) records.back().push_back(field);
  if (records.back().empty()) records.pop_back();
  return records;
}

}  // namespace

std::vector<std::map<std::string, std::string>> CsvRows(const std::string& text) {
  const std::vector<std::vector<std::string>> records = Records(text);
  std::vector<std::map<std::string, std::string>> rows;
  for (std::size_t r = 1; r < records.size(); ++r) {
    std::map<std::string, std::string> row;
    // A short row lacks the keys of its missing fields, and fields beyond the header are ignored.
    for (std::size_t f = 0; f < records[0].size() && f < records[r].size(); ++f) {
      row[records[0][f]] = records[r][f];
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace kestovar::testing
