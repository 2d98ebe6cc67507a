/*
 * Examines a PDF through command-line tools and parses what they print. ToolOutput records a test
 * failure when a tool fails but still returns its output, so the callers carry on with what they
 * get: a missing field gives an empty string, and a missing page count gives -1. PdfCheckProblems
 * runs its tool directly, because there a failing status is a result to report.
 */
#include "support/pdf_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <regex>

#include "support/shell_command.h"
#include "support/temp_folder.h"
#include "support/tmux_server.h"

namespace kestovar::testing {

namespace {

// The standard output of a poppler tool; the test fails when the tool does.
std::string ToolOutput(const std::string& command) {
  const CommandResult result = RunShellCommand(command);
  if (result.status != 0) ADD_FAILURE() << command << " failed with status " << result.status;
  return result.output;
}

std::string InfoField(const std::filesystem::path& pdf, const std::string& field) {
  const std::string info = ToolOutput("pdfinfo " + ShellQuoted(pdf.string()));
  // The field name enters the pattern unescaped, so it must hold no regex operators. The capture
  // stops at the line's end.
  const std::regex line(field + ":\\s*([^\\n]*)");
  std::smatch match;
  if (!std::regex_search(info, match, line)) return "";
  return match[1];
}

}  // namespace

int PdfPageCount(const std::filesystem::path& pdf) {
  const std::string pages = InfoField(pdf, "Pages");
  return pages.empty() ? -1 : std::stoi(pages);
}

std::string PdfPageSize(const std::filesystem::path& pdf) { return InfoField(pdf, "Page size"); }

std::string PdfText(const std::filesystem::path& pdf, int page) {
  const std::string number = std::to_string(page);
  // Giving the same first and last page picks out one page, counted from 1; the closing dash sends
  // the text to the standard output.
  return ToolOutput("pdftotext -layout -f " + number + " -l " + number + " " +
                    ShellQuoted(pdf.string()) + " -");
}

std::string PdfText(const std::filesystem::path& pdf, int page, const PdfArea& area) {
  const std::string number = std::to_string(page);
  char crop[128];
  // The tool takes whole numbers, so the corner is cut down and the size rounded: x 72.9 becomes
  // 72, width 100.5 becomes 101.
  std::snprintf(crop, sizeof crop, " -x %d -y %d -W %d -H %d ", static_cast<int>(area.x),
                static_cast<int>(area.y), static_cast<int>(std::lround(area.width)),
                static_cast<int>(std::lround(area.height)));
  // At 72 dots to the inch one pixel is one point, so the area is measured in points.
  return ToolOutput("pdftotext -r 72 -layout -f " + number + " -l " + number + crop +
                    ShellQuoted(pdf.string()) + " -");
}

std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf) {
  const std::string html = ToolOutput("pdftotext -bbox " + ShellQuoted(pdf.string()) + " -");
  // One pattern finds both page openings and words, so a single pass in document order knows the
  // page of each word. A page opening leaves the groups unmatched.
  const std::regex item(
      "<page |<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" "
      "yMax=\"([-0-9.]+)\">([^<]*)</word>");
  std::vector<PdfWord> words;
  int page = 0;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), item); it != std::sregex_iterator();
       ++it) {
    const std::smatch& m = *it;
    if (!m[1].matched) {
      ++page;
      continue;
    }
    words.push_back(
        {page, m[5], std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4])});
  }
  return words;
}

std::ostream& operator<<(std::ostream& out, const PdfWord& word) {
  return out << "page " << word.page << " \"" << word.text << "\" at " << word.xMin << ","
             << word.yMin << " to " << word.xMax << "," << word.yMax;
}

std::vector<std::string> PdfPagePictures(const std::filesystem::path& pdf, int dpi) {
  // The folder goes away on return, so the pictures are read into memory first.
  const TempFolder folder;
  ToolOutput("pdftoppm -gray -r " + std::to_string(dpi) + " " + ShellQuoted(pdf.string()) + " " +
             ShellQuoted((folder / "page").string()));
  // The page numbers are padded to one width: the names sort in page order.
  std::vector<std::string> pages;
  for (const std::string& name : folder.Names()) pages.push_back(folder.Read(name));
  return pages;
}

std::string PdfCheckProblems(const std::filesystem::path& pdf) {
  const CommandResult check =
      RunShellCommand("qpdf --check " + ShellQuoted(pdf.string()) + " 2>&1");
  // A status of 0 is not enough, as the output is searched for warnings too. An empty result means
  // no problems, so a failure that printed nothing needs a text of its own.
  if (check.status == 0 && check.output.find("WARNING") == std::string::npos) return "";
  return check.output.empty() ? "qpdf failed" : check.output;
}

}  // namespace kestovar::testing
