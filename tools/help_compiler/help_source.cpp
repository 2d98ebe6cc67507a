/*
 * Turns a help source into the cells of one text screen. A single forward pass reads the preamble,
 * legend, screen and colour lines in that order, since each stage leaves the line cursor where the
 * next begins and colour lines are checked against the finished legend. Cells are filled only
 * after all the lines have passed their checks, and the first fault ends the parse with a
 * SourceError carrying its line number.
 */
#include "help_compiler/help_source.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <vector>

#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"

namespace kestovar::tools {
namespace {

// The text is a view into the content given to the parser, so that content must outlive every
// Line.
struct Line {
  int number;
  std::string_view text;
};

constexpr std::string_view kLegendHeader = "[legend]";
constexpr std::string_view kScreenHeader = "[screen]";
constexpr std::string_view kColoursHeader = "[colours]";

std::string CharacterName(char32_t character) {
  // Sixteen bytes hold even eight hexadecimal digits; a tab gives "U+0009".
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(character));
  return name;
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(" \t") == text.npos; }

// Lines without their ends (a CR before the LF included); an end after the last line does
// not start another one.
std::vector<Line> SplitLines(std::string_view content) {
  std::vector<Line> lines;
  int number = 1;
  // "a\n\nb" gives three lines, the second empty, while "a\n" gives one and empty content none.
  while (!content.empty()) {
    const std::size_t end = content.find('\n');
    std::string_view text = content.substr(0, end);
    if (text.ends_with('\r')) text.remove_suffix(1);
    lines.push_back({number++, text});
    if (end == content.npos) break;
    content.remove_prefix(end + 1);
  }
  return lines;
}

class SourceParser {
 public:
  SourceParser(std::string_view fileName, std::string_view content)
      : file_(fileName), lines_(SplitLines(content)) {}

  ScreenCells Parse() {
    SkipPreamble();
    ReadLegend();
    const std::vector<std::u32string> screen = ReadScreen();
    const std::vector<std::string_view> colours = ReadColours();
    ScreenCells cells{};
    for (int row = 0; row < kRows; ++row) FillRow(cells, row, screen[row], colours[row]);
    return cells;
  }

 private:
  // Being noreturn lets the readers that return a value end in Fail, and lets code after a check
  // rely on it.
  [[noreturn]] void Fail(int line, const std::string& message) const {
    throw SourceError(file_, line, message);
  }
  int EndLine() const { return lines_.empty() ? 1 : lines_.back().number; }
  bool AtEnd() const { return next_ == lines_.size(); }
  // Callers must check AtEnd first, as there is no bounds check here.
  const Line& Next() { return lines_[next_++]; }

  void SkipPreamble() {
    while (!AtEnd()) {
      const Line& line = Next();
      // Headers match only as whole lines; "[legend] " with a trailing blank is refused as stray
      // text.
      if (line.text == kLegendHeader) return;
      if (!IsBlank(line.text) && !line.text.starts_with('#')) {
        Fail(line.number, "expected comments or " + std::string(kLegendHeader));
      }
    }
    Fail(EndLine(), "no " + std::string(kLegendHeader) + " line");
  }

  // "X HH description": a letter and the attribute byte it stands for, in hexadecimal.
  void ReadLegend() {
    while (!AtEnd()) {
      const Line& line = Next();
      if (line.text == kScreenHeader) {
        if (legend_.empty()) Fail(line.number, "the legend names no colour letter");
        return;
      }
      if (IsBlank(line.text) || line.text.starts_with('#')) continue;
      ReadLegendEntry(line);
    }
    Fail(EndLine(), "no " + std::string(kScreenHeader) + " line after the legend");
  }

  void ReadLegendEntry(const Line& line) {
    const std::string_view t = line.text;
    // The cast matters because isxdigit is undefined for negative char values.
    const auto isHex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); };
    // The size test comes first so that the indexing stays in range. The letter must be printable
    // ASCII other than a blank, which lets colour lines be read one byte per column. A '#' never
    // gets here, because such lines are skipped as comments.
    const bool wellFormed = t.size() >= 4 && t[0] > ' ' && t[0] < 127 && t[1] == ' ' &&
                            isHex(t[2]) && isHex(t[3]) && (t.size() == 4 || t[4] == ' ');
    if (!wellFormed) {
      Fail(line.number,
           "a legend line is a colour letter, a blank and the attribute in two hexadecimal "
           "digits, such as \"w 1F bright white on blue\"");
    }
    if (legend_.contains(t[0])) {
      Fail(line.number, "colour letter '" + std::string(1, t[0]) + "' is named twice");
    }
    // "w 1F" stores 31 under 'w'; both digits were checked above, so stoi cannot throw.
    legend_[t[0]] = static_cast<std::uint8_t>(std::stoi(std::string(t.substr(2, 2)), nullptr, 16));
  }

  std::vector<std::u32string> ReadScreen() {
    std::vector<std::u32string> rows;
    while (!AtEnd()) {
      const Line& line = Next();
      // Unlike in the legend, blank lines and lines starting with '#' are screen rows here; only
      // the next header ends the section.
      if (line.text == kColoursHeader) {
        if (rows.size() != kRows) {
          Fail(line.number, "the screen has " + std::to_string(rows.size()) +
                                " lines; a help screen has exactly " + std::to_string(kRows));
        }
        return rows;
      }
      // Testing before the row is added reports the 26th line itself, not the header after it.
      if (rows.size() == kRows) {
        Fail(line.number, "the screen has more than " + std::to_string(kRows) + " lines");
      }
      rows.push_back(ScreenRow(line));
    }
    Fail(EndLine(), "no " + std::string(kColoursHeader) + " line after the screen");
  }

  std::u32string ScreenRow(const Line& line) const {
    const std::optional<std::u32string> row = DecodeUtf8(line.text);
    if (!row) Fail(line.number, "the line is not valid UTF-8");
    // The width is counted in decoded characters, not bytes, so a row of 80 box-drawing characters
    // fits although its UTF-8 text is longer.
    if (row->size() > kColumns) {
      Fail(line.number, "the line is " + std::to_string(row->size()) + " columns wide; at most " +
                            std::to_string(kColumns) + " fit");
    }
    for (std::size_t i = 0; i < row->size(); ++i) {
      const char32_t character = (*row)[i];
      if (!Cp437Code(character)) {
        Fail(line.number, "column " + std::to_string(i + 1) + " holds " + CharacterName(character) +
                              (character == U'\t' ? " (a tab; use blanks)" : "") +
                              ", which code page 437 cannot show");
      }
    }
    return *row;
  }

  // Blank lines at the end of the file are not colour lines.
  std::vector<std::string_view> ReadColours() {
    // Only empty lines are dropped from the end; one holding blanks still counts as a colour line
    // and fails the legend check. Stopping at next_ keeps the search inside this section.
    std::size_t end = lines_.size();
    while (end > next_ && lines_[end - 1].text.empty()) --end;
    std::vector<std::string_view> rows;
    for (; next_ < end; ++next_) {
      const Line& line = lines_[next_];
      if (rows.size() == kRows) {
        Fail(line.number, "more than " + std::to_string(kRows) + " colour lines");
      }
      CheckColourRow(line);
      rows.push_back(line.text);
    }
    if (rows.size() != kRows) {
      Fail(EndLine(), "the colours have " + std::to_string(rows.size()) +
                          " lines; a help screen has exactly " + std::to_string(kRows));
    }
    return rows;
  }

  void CheckColourRow(const Line& line) const {
    // FillRow repeats the last letter of the line, so there must be one.
    if (line.text.empty()) Fail(line.number, "a colour line needs at least one letter");
    if (line.text.size() > kColumns) {
      Fail(line.number, "the colour line is " + std::to_string(line.text.size()) +
                            " columns wide; at most " + std::to_string(kColumns) + " fit");
    }
    for (std::size_t i = 0; i < line.text.size(); ++i) {
      if (!legend_.contains(line.text[i])) {
        Fail(line.number, "column " + std::to_string(i + 1) + " holds colour letter '" +
                              std::string(1, line.text[i]) + "', which the legend does not name");
      }
    }
  }

  // Text shorter than the row is followed by blanks; a colour line shorter than the row
  // carries its last letter on to the end.
  void FillRow(ScreenCells& cells, int row, const std::u32string& text,
               std::string_view colours) const {
    for (int column = 0; column < kColumns; ++column) {
      const std::size_t at = static_cast<std::size_t>(column);
      // The dereference relies on ScreenRow having refused every character without a code.
      const int code = at < text.size() ? *Cp437Code(text[at]) : ' ';
      // With colours "wy", column 0 takes 'w' and columns 1 to 79 take 'y'.
      const char letter = colours[std::min(at, colours.size() - 1)];
      // Each cell takes two bytes, character then attribute: row 1, column 2 is cell 82, at bytes
      // 164 and 165.
      const std::size_t cell = 2 * static_cast<std::size_t>(row * kColumns + column);
      cells[cell] = static_cast<std::uint8_t>(code);
      cells[cell + 1] = legend_.at(letter);
    }
  }

  std::string file_;
  std::vector<Line> lines_;
  // Index of the next unread line, shared by all the section readers.
  std::size_t next_ = 0;
  std::map<char, std::uint8_t> legend_;
};

}  // namespace

SourceError::SourceError(std::string_view file, int line, std::string_view message)
    : std::runtime_error(std::string(file) + ":" + std::to_string(line) + ": " +
                         std::string(message)) {}

ScreenCells ParseHelpSource(std::string_view fileName, std::string_view content) {
  return SourceParser(fileName, content).Parse();
}

}  // namespace kestovar::tools
