// Every rectangle template of the installed label template library, drawn with its outline by
// kestovar-render: the label edges in the PDF are the template's own, to a hundredth of a
// point, and every printed word lies on a label. The templates are read for the check by
// Python's own XML module, not by the program's reader.
#include <gtest/gtest.h>

// qpdf's C interface: its C++ headers do not compile with clang in C++20.
#include <qpdf/qpdf-c.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <future>
#include <map>
#include <sstream>
#include <string_view>
#include <thread>

#include "support/pdf_text.h"
#include "support/program_labels.h"
#include "support/shell_command.h"
#include "support/temp_folder.h"

namespace kestovar::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kLibrary = "/usr/share/libglabels-3.0/templates";
constexpr double kSameEdge = 0.01;  // points

struct Edges {
  double left, top, right, bottom;  // points from the page's top-left corner
};

struct Template {
  std::string name;     // the maker and the part, as a user writes them
  std::string refused;  // why a job is refused there; empty when it is printed
  int labelsAJob = 3;
  double pageWidth = 0, pageHeight = 0;
  std::vector<Edges> labels;
};

std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, separator);) fields.push_back(field);
  return fields;
}

std::vector<Template> InstalledTemplates() {
  const CommandResult listed = RunShellCommand(
      "python3 " KESTOVAR_SOURCE_DIR "/tests/render/template_layouts.py " + std::string(kLibrary));
  EXPECT_EQ(listed.status, 0);
  std::vector<Template> templates;
  for (const std::string& line : Split(listed.output, '\n')) {
    const std::vector<std::string> fields = Split(line, '\t');
    Template found{.name = fields.at(0),
                   .refused = fields.at(1) == "off"     ? "off its paper"
                              : fields.at(1) == "small" ? "at 60 % at least"
                                                        : "",
                   .labelsAJob = std::stoi(fields.at(2)),
                   .pageWidth = std::stod(fields.at(3)),
                   .pageHeight = std::stod(fields.at(4)),
                   .labels = {}};
    for (std::size_t i = 5; i < fields.size(); ++i) {
      const std::vector<std::string> edge = Split(fields[i], ',');
      found.labels.push_back(
          {std::stod(edge[0]), std::stod(edge[1]), std::stod(edge[2]), std::stod(edge[3])});
    }
    templates.push_back(std::move(found));
  }
  return templates;
}

// The stroked subpaths of a page's content, each as its box widened by half the line: what a
// label's outline covers.
class StrokedBoxes {
 public:
  explicit StrokedBoxes(double pageHeight) : pageHeight_(pageHeight) {}

  // The content's numbers are operands; its strings, names and arrays stand for none here.
  void Read(std::string_view content) {
    for (std::size_t at = 0; at < content.size();) {
      const char c = content[at];
      if (std::isspace(static_cast<unsigned char>(c)) != 0 || c == '[' || c == ']') {
        ++at;
      } else if (c == '(') {
        at = PastString(content, at);
      } else if (c == '<' || c == '/') {
        at = content.find_first_of(c == '<' ? ">" : " \t\r\n/[]()<>", at + 1);
        at = at == std::string_view::npos ? content.size() : at + (c == '<' ? 1 : 0);
      } else {
        // A stray delimiter is a word of its own.
        const std::size_t end =
            std::clamp(content.find_first_of(" \t\r\n[]()<>/", at), at + 1, content.size());
        const std::string word(content.substr(at, end - at));
        char* stop = nullptr;
        const double number = std::strtod(word.c_str(), &stop);
        if (stop == word.c_str() + word.size()) {
          operands_.push_back(number);
        } else {
          Operate(word);
          operands_.clear();
        }
        at = end;
      }
    }
  }

  std::vector<Edges> boxes;

 private:
  using Matrix = std::array<double, 6>;

  static std::size_t PastString(std::string_view content, std::size_t at) {
    int depth = 0;
    for (; at < content.size(); ++at) {
      if (content[at] == '\\') {
        ++at;
      } else if (content[at] == '(') {
        ++depth;
      } else if (content[at] == ')' && --depth == 0) {
        return at + 1;
      }
    }
    return at;
  }

  void Operate(const std::string& op) {
    const auto& o = operands_;
    if (op == "q") stack_.push_back(state_);
    if (op == "Q" && !stack_.empty()) {
      state_ = stack_.back();
      stack_.pop_back();
    }
    if (op == "cm" && o.size() == 6) {
      state_.ctm = Times({o[0], o[1], o[2], o[3], o[4], o[5]}, state_.ctm);
    }
    if (op == "w" && o.size() == 1) state_.lineWidth = o[0];
    if (op == "m" && o.size() == 2) {
      path_.emplace_back();
      Add(o[0], o[1]);
    }
    if ((op == "l" && o.size() == 2) || (op == "c" && o.size() == 6) ||
        ((op == "v" || op == "y") && o.size() == 4)) {
      for (std::size_t i = 0; i + 1 < o.size(); i += 2) Add(o[i], o[i + 1]);
    }
    if (op == "re" && o.size() == 4) {
      path_.emplace_back();
      Add(o[0], o[1]);
      Add(o[0] + o[2], o[1] + o[3]);
    }
    if (op == "S" || op == "s") Stroke();
    static const std::array<std::string_view, 10> kPaints = {"S", "s",  "f", "F",  "f*",
                                                             "B", "B*", "b", "b*", "n"};
    if (std::find(kPaints.begin(), kPaints.end(), op) != kPaints.end()) path_.clear();
  }

  static Matrix Times(const Matrix& a, const Matrix& b) {
    return {a[0] * b[0] + a[1] * b[2],        a[0] * b[1] + a[1] * b[3],
            a[2] * b[0] + a[3] * b[2],        a[2] * b[1] + a[3] * b[3],
            a[4] * b[0] + a[5] * b[2] + b[4], a[4] * b[1] + a[5] * b[3] + b[5]};
  }

  void Add(double x, double y) {
    if (path_.empty()) path_.emplace_back();
    const Matrix& m = state_.ctm;
    // Points from the page's top: PDF's own y grows upwards from the bottom.
    path_.back().emplace_back(x * m[0] + y * m[2] + m[4],
                              pageHeight_ - (x * m[1] + y * m[3] + m[5]));
  }

  void Stroke() {
    const double half = state_.lineWidth * std::hypot(state_.ctm[0], state_.ctm[1]) / 2;
    for (const auto& subpath : path_) {
      if (subpath.size() < 2) continue;
      Edges box{1e9, 1e9, -1e9, -1e9};
      for (const auto& [x, y] : subpath) {
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
               std::max(box.bottom, y)};
      }
      if (box.right - box.left <= 0 || box.bottom - box.top <= 0) continue;
      boxes.push_back({box.left - half, box.top - half, box.right + half, box.bottom + half});
    }
  }

  struct State {
    Matrix ctm{1, 0, 0, 1, 0, 0};
    double lineWidth = 1;
  };
  double pageHeight_;
  State state_;
  std::vector<State> stack_;
  std::vector<double> operands_;
  std::vector<std::vector<std::pair<double, double>>> path_;
};

// qpdf, an independent reader, undoes the compression of the first page's content.
std::vector<Edges> OutlinesOnFirstPage(const fs::path& pdf, double pageHeight) {
  qpdf_data reader = qpdf_init();
  unsigned char* content = nullptr;
  std::size_t length = 0;
  const bool read =
      (qpdf_read(reader, pdf.c_str(), nullptr) & QPDF_ERRORS) == 0 &&
      (qpdf_oh_get_page_content_data(reader, qpdf_get_page_n(reader, 0), &content, &length) &
       QPDF_ERRORS) == 0;
  StrokedBoxes boxes(pageHeight);
  if (read) boxes.Read({reinterpret_cast<const char*>(content), length});
  std::free(content);  // NOLINT(cppcoreguidelines-no-malloc): qpdf hands out malloc's memory
  qpdf_cleanup(&reader);
  return boxes.boxes;
}

bool SameEdges(const Edges& a, const Edges& b) {
  return std::abs(a.left - b.left) <= kSameEdge && std::abs(a.top - b.top) <= kSameEdge &&
         std::abs(a.right - b.right) <= kSameEdge && std::abs(a.bottom - b.bottom) <= kSameEdge;
}

// What is wrong with one template's sheet; empty when nothing is.
std::string CheckTemplate(const Template& stock, const fs::path& folder,
                          const std::map<int, fs::path>& streams) {
  const std::string tag = std::to_string(std::hash<std::string>{}(stock.name));
  const fs::path pdf = folder / (tag + ".pdf");
  const int jobs =
      (static_cast<int>(stock.labels.size()) * (stock.labelsAJob == 3 ? 1 : 3) + 2) / 3;
  const CommandResult drawn =
      RunShellCommand(KESTOVAR_BINARY_DIR "/kestovar-render --outline --sheet '" + stock.name +
                      "' " + streams.at(jobs).string() + " " + pdf.string() + " 2>&1");
  if (!stock.refused.empty()) {
    if (drawn.status == 2 && drawn.output.find(stock.refused) != std::string::npos) return "";
    return "not refused (" + stock.refused + "): " + drawn.output;
  }
  if (drawn.status != 0) return "not drawn: " + drawn.output;
  std::string problems;
  std::vector<Edges> found = OutlinesOnFirstPage(pdf, stock.pageHeight);
  if (found.size() != stock.labels.size()) {
    problems += std::to_string(found.size()) + " outlines for " +
                std::to_string(stock.labels.size()) + " labels; ";
  }
  for (const Edges& label : stock.labels) {
    const auto match = std::find_if(found.begin(), found.end(),
                                    [&](const Edges& edge) { return SameEdges(edge, label); });
    if (match == found.end()) {
      problems +=
          "no outline at " + std::to_string(label.left) + "," + std::to_string(label.top) + "; ";
    }
  }
  int words = 0;
  for (const PdfWord& word : PdfWords(pdf)) {
    ++words;
    const double middle = (word.yMin + word.yMax) / 2;
    const bool onALabel =
        std::any_of(stock.labels.begin(), stock.labels.end(), [&](const Edges& l) {
          return word.xMin >= l.left - kSameEdge && word.xMax <= l.right + kSameEdge &&
                 middle >= l.top && middle <= l.bottom;
        });
    if (!onALabel) {
      problems += "'" + word.text + "' on page " + std::to_string(word.page) + " at " +
                  std::to_string(word.xMin) + "," + std::to_string(word.yMin) +
                  " lies on no label; ";
      break;
    }
  }
  if (words == 0) problems += "no word printed; ";
  return problems;
}

TEST(EveryStock, TheOutlinesAreTheTemplatesLayoutAndEveryWordIsOnALabel) {
  ASSERT_TRUE(fs::exists(kLibrary)) << "scripts/ensure-packages installs glabels-data";
  const std::vector<Template> templates = InstalledTemplates();
  ASSERT_GT(templates.size(), 700u);
  TempFolder folder;
  // A stream of N whole jobs of 112 names for each N a sheet needs: one sheet each.
  const std::string job = PrintedStream({.names = 112, .type = 1});
  std::map<int, fs::path> streams;
  for (const Template& stock : templates) {
    const int jobs =
        (static_cast<int>(stock.labels.size()) * (stock.labelsAJob == 3 ? 1 : 3) + 2) / 3;
    if (streams.contains(jobs)) continue;
    std::string bytes;
    for (int i = 0; i < jobs; ++i) bytes += job;
    folder.Write(std::to_string(jobs) + ".prn", bytes);
    streams[jobs] = folder / (std::to_string(jobs) + ".prn");
  }
  // The templates in as many shares as there are cores, each drawn in turn.
  const unsigned shares = std::max(2u, std::thread::hardware_concurrency());
  std::vector<std::future<std::vector<std::string>>> checks;
  for (unsigned share = 0; share < shares; ++share) {
    checks.push_back(std::async(std::launch::async, [&, share] {
      std::vector<std::string> failures;
      for (std::size_t i = share; i < templates.size(); i += shares) {
        const std::string problem = CheckTemplate(templates[i], folder.Path(), streams);
        if (!problem.empty()) failures.push_back(templates[i].name + ": " + problem);
      }
      return failures;
    }));
  }
  int failed = 0;
  for (auto& check : checks) {
    for (const std::string& failure : check.get()) {
      if (++failed <= 20) ADD_FAILURE() << failure;
    }
  }
  EXPECT_EQ(failed, 0);
}

}  // namespace
}  // namespace kestovar::testing
