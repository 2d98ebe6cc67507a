/*
 * Builds the bytes a label job should send and measures how far a stream moves the paper.
 * ExpectedStream puts together heading, pattern lines and spacing commands label by label and
 * closes each label with the end mark. PaperFeedPerLabel reads a stream the other way, adding the
 * spacing in force at each line feed and starting a new sum at each end mark.
 */
#include "support/label_stream.h"

#include <stdexcept>

namespace kestovar::testing {
namespace {

// The constants below are built from this one in order of definition, so it must stay ahead of
// them.
const std::string kEsc = "\x1b";
// The styles of the heading's two lines and of the names.
const std::string kHeadingStyle = kEsc + "T" + "\x12" + kEsc + "E";
const std::string kTitleStyle = kEsc + "G";
const std::string kNamesStyle = kEsc + "F" + "\x0f" + kEsc + "S0";
const std::string kLineEnd = "\r\n";
const std::string kBlankLine = " \r\n";
const std::string kEndMark = "\x1a";

// The spacing travels as a single byte, so n must lie between 0 and 255.
std::string Spacing(int n) { return kEsc + "3" + std::string(1, static_cast<char>(n)); }

// Entries count from 1; one past the end of the list is an empty name.
std::string Name(const JobLayout& job, int entry) {
  return entry <= static_cast<int>(job.names.size()) ? job.names[entry - 1] : "";
}

// The first three names are padded or cut to 14 columns and the fourth keeps its length. A tab of
// 3 gives a margin of 6 spaces, a negative one none.
std::string NameLine(const JobLayout& job, int first) {
  std::string line(2 * std::max(job.tab, 0), ' ');
  for (int entry = first; entry < first + 4; ++entry) {
    std::string name = Name(job, entry);
    if (entry < first + 3) name.resize(14, ' ');
    line += name;
  }
  return line + kLineEnd;
}

std::string LaterHeading(const JobLayout& job, int label) {
  return std::string(2 * std::max(job.tab, 0), ' ') + job.labelName + "  " + job.dateText +
         "           Label # " + std::to_string(label) + kLineEnd;
}

// Only 'N' moves first on: "N-N" from 37 gives entries 37 to 40, a blank line, then 41 to 44.
std::string Lines(const JobLayout& job, const std::string& pattern, int label, int first) {
  std::string out;
  for (char line : pattern) {
    if (line == '-') {
      out += kBlankLine;
    } else if (line == 'N') {
      out += NameLine(job, first);
      first += 4;
    } else if (line == 'H') {
      out += LaterHeading(job, label);
    } else {
      throw std::invalid_argument("label pattern");
    }
  }
  return out;
}

}  // namespace

// The spacings differ only because the units do: 18/216, 12/144 and 15/180 are all 1/12 inch, so
// the same job moves the paper equally far on each type.
TypeBytes BytesOfType(int type) {
  switch (type) {
    case 1:
    case 3:
      return {true, "", 12, 24, 18, 216};
    case 2:
      return {true, "", 8, 16, 12, 144};
    case 4:
      // The zero byte is built apart, since inside the literal it would end the string.
      return {true, kEsc + "x" + std::string(1, '\0') + kEsc + "!\x04", 10, 20, 15, 180};
    default:
      throw std::invalid_argument("printer type");
  }
}

// Without styles the spacing commands are still sent, with a parameter of 0.
TypeBytes UnsetCodes() { return {false, "", 0, 0, 0, 0}; }

std::string ExpectedStream(const TypeBytes& type, const JobLayout& job) {
  const auto styled = [&](const std::string& codes) { return type.styled ? codes : ""; };
  std::string out;
  for (std::size_t label = 1; label <= job.labels.size(); ++label) {
    const std::string& pattern = job.labels[label - 1];
    if (label == 1) {
      if (job.initSent) out += type.init;
      out += styled(kHeadingStyle) + Spacing(type.head) + kBlankLine;
      out += styled(kTitleStyle) + Spacing(type.title);
      // This margin is tab + 1 spaces, not twice the tab as on the name lines: a tab of 3 gives 4
      // here and 6 there.
      out += std::string(std::max(job.tab + 1, 0), ' ') + job.labelName;
      if (job.date) out += "  " + job.dateText;
      out += kLineEnd + Spacing(type.names);
      out += styled(kNamesStyle);
      out += Lines(job, pattern, 1, 1);
      out += Spacing(type.names) + kBlankLine;
    } else {
      out += Spacing(type.names) + kBlankLine + Spacing(type.names);
      // The starting entries are fixed, however many 'N' the earlier patterns held: nine lines of
      // four names end at 36, and nine more at 72.
      out += Lines(job, pattern, static_cast<int>(label), label == 2 ? 37 : 73);
      if (label == 2) out += Spacing(type.names) + kBlankLine;
    }
    out += kEndMark;
  }
  return out;
}

std::vector<int> PaperFeedPerLabel(const std::string& stream) {
  std::vector<int> feeds;
  int spacing = 0;
  int units = 0;
  for (std::size_t i = 0; i < stream.size(); ++i) {
    const unsigned char byte = static_cast<unsigned char>(stream[i]);
    if (byte == 0x1b) {
      if (i + 1 >= stream.size()) throw std::runtime_error("ESC at the end");
      const char command = stream[++i];
      if (command == '3' || command == 'S' || command == 'x' || command == '!') {
        if (i + 1 >= stream.size()) throw std::runtime_error("command without its parameter");
        // The parameter is consumed with its command, so its value is not read as a control byte.
        // Type 4's head spacing of 10 would otherwise count as a line feed.
        const unsigned char parameter = static_cast<unsigned char>(stream[++i]);
        // The spacing carries over an end mark into the next label; only the sum restarts.
        if (command == '3') spacing = parameter;
      } else if (std::string("TEFG").find(command) == std::string::npos) {
        throw std::runtime_error(std::string("unknown command ESC ") + command);
      }
    } else if (byte == '\n') {
      units += spacing;
    } else if (byte == 0x1a) {
      feeds.push_back(units);
      units = 0;
    }
    // CR, SI, DC2 and text move no paper.
  }
  if (units != 0) feeds.push_back(units);  // paper moved after the last end mark
  return feeds;
}

}  // namespace kestovar::testing
