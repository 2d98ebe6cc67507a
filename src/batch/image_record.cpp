#include "batch/image_record.h"

#include <algorithm>

#include "directory/capture_names.h"
#include "host/codepage/cp437.h"
#include "host/codepage/utf8.h"

namespace kestovar {
namespace {

Text WithoutTrailingBlanks(Text text) {
  // For a text of blanks only, npos + 1 wraps to 0 and everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// As DIR shows it, its blanks closed up.
Text ListedName(const DirectoryEntry& entry) {
  const Text name = WithoutTrailingBlanks(entry.name);
  const Text extension = WithoutTrailingBlanks(entry.extension);
  return extension.empty() ? name : name + "." + extension;
}

// The name as the capture reads it back from the listing.
Text CapturedName(const DirectoryEntry& entry) {
  Text name;
  for (const char c : ListedName(entry)) {
    if (KeptInName(Code(c))) name += c;
  }
  return name;
}

std::string Decoded(const Text& text) {
  std::string utf8;
  for (const char c : text) AppendUtf8(utf8, Cp437Glyph(Code(c)));
  return utf8;
}

}  // namespace

std::vector<Text> NamesLeftOff(const std::vector<DirectoryEntry>& listed,
                               const std::vector<Text>& printed) {
  std::vector<Text> captured;
  for (const DirectoryEntry& entry : listed) captured.push_back(CapturedName(entry));
  // Stays 0 when no run matches: the first printed.size() names then count as printed.
  std::size_t first = 0;
  // With five names listed and three printed, at tries 0 to 2; a match at 1 leaves off names 0 and
  // 4. The earliest match wins.
  for (std::size_t at = 0; at + printed.size() <= listed.size(); ++at) {
    if (std::equal(printed.begin(), printed.end(),
                   captured.begin() + static_cast<std::ptrdiff_t>(at))) {
      first = at;
      break;
    }
  }
  std::vector<Text> left;
  for (std::size_t i = 0; i < listed.size(); ++i) {
    if (i < first || i >= first + printed.size()) left.push_back(ListedName(listed[i]));
  }
  return left;
}

ImageRecord RecordOf(const std::string& image, const std::optional<Text>& volumeLabel,
                     const JobOutcome& job, int copies) {
  ImageRecord record;
  record.image = image;
  record.volumeLabel = volumeLabel ? Decoded(*volumeLabel) : "";
  record.namesPrinted = static_cast<int>(job.printed.size());
  for (const Text& name : job.printed) record.namesOnLabels.push_back(Decoded(name));
  record.heading = Decoded(WithoutTrailingBlanks(job.heading));
  record.datePrinted = Decoded(job.datePrinted);
  record.labels = job.labels * copies;
  record.refusal = job.refusal;
  if (job.listed) {
    record.filesListed = static_cast<int>(job.listed->size());
    if (job.refusal.empty()) {
      for (const Text& name : NamesLeftOff(*job.listed, job.printed)) {
        record.namesLeftOff.push_back(Decoded(name));
      }
    }
  }
  return record;
}

}  // namespace kestovar
