#include "host/drives/dos_names.h"

#include <algorithm>
#include <map>
#include <numeric>
#include <set>

#include "host/codepage/utf8.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

constexpr std::size_t kNameLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr int kLargestTail = 999999;

char ToUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string Upper(std::string_view text) {
  std::string upper(text);
  std::transform(upper.begin(), upper.end(), upper.begin(), ToUpper);
  return upper;
}

// Printable ASCII that DOS takes in a name. Codes above 127 are refused too: they could not
// become a host file name that lists under the same short name again.
bool IsNameChar(char c) {
  const int code = Code(c);
  return code > 32 && code < 128 &&
         std::string_view{"\"*+,/:;<=>?[\\]|."}.find(c) == std::string_view::npos;
}

std::optional<DosName> TryParseDosName(std::string_view text) {
  DosName result;
  if (text.size() >= 2 && text[1] == ':') {
    const char letter = ToUpper(text[0]);
    if (letter < 'A' || letter > 'Z') return std::nullopt;
    result.drive = letter;
    text.remove_prefix(2);
  }
  const std::size_t dot = text.find('.');
  const std::string_view base = text.substr(0, dot);
  const std::string_view extension =
      dot == std::string_view::npos ? std::string_view{} : text.substr(dot + 1);
  if (base.empty() || base.size() > kNameLength || extension.size() > kExtensionLength) {
    return std::nullopt;
  }
  if (!std::all_of(base.begin(), base.end(), IsNameChar) ||
      !std::all_of(extension.begin(), extension.end(), IsNameChar)) {
    return std::nullopt;
  }
  // "NAME." is DOS's way of writing NAME without an extension.
  result.name = Upper(base);
  if (!extension.empty()) result.name += "." + Upper(extension);
  return result;
}

// A host name that is a DOS name already, only in other case, keeps it.
std::optional<std::string> OwnShortName(const std::string& hostName) {
  const std::optional<DosName> parsed = TryParseDosName(hostName);
  if (!parsed || parsed->drive || parsed->name != Upper(hostName)) return std::nullopt;
  return parsed->name;
}

// The number of bytes of the UTF-8 character at the start of text; 1 for a stray byte.
std::size_t Utf8Length(std::string_view text) {
  const std::size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[0]));
  if (length == 0 || length > text.size()) return 1;
  for (std::size_t i = 1; i < length; ++i) {
    if ((Code(text[i]) & 0xC0) != 0x80) return 1;
  }
  return length;
}

struct Basis {
  std::string primary;
  std::string extension;
};

// What a FAT file system keeps of a long name before it adds a numeric tail.
Basis MakeBasis(std::string_view hostName) {
  std::string cleaned;
  while (!hostName.empty()) {
    const char c = hostName[0];
    if (Code(c) >= 0x80) {
      cleaned += '_';
      hostName.remove_prefix(Utf8Length(hostName));
      continue;
    }
    hostName.remove_prefix(1);
    if (c == ' ') continue;
    cleaned += c == '.' || IsNameChar(c) ? ToUpper(c) : '_';
  }
  cleaned.erase(0, cleaned.find_first_not_of('.'));
  const std::size_t lastDot = cleaned.rfind('.');
  Basis basis;
  basis.primary = cleaned.substr(0, std::min(cleaned.find('.'), kNameLength));
  if (lastDot != std::string::npos) basis.extension = cleaned.substr(lastDot + 1, kExtensionLength);
  return basis;
}

// Hands out the first "~n" form of a basis that no other file of the folder has taken. For
// each prefix, extension and tail width it remembers how far the numbers are used up, so a
// folder of many similar names takes n log n, not n squared.
class TailedNames {
 public:
  explicit TailedNames(std::set<std::string>& taken) : taken_(taken) {}

  std::string Next(const Basis& basis) {
    if (basis.primary.empty()) return {};
    for (int digits = 1, first = 1; first <= kLargestTail; ++digits, first *= 10) {
      const std::string prefix = basis.primary.substr(0, kNameLength - 1 - digits);
      int& next = nextNumber_[prefix + '.' + basis.extension];
      next = std::max(next, first);
      for (; next <= std::min(first * 10 - 1, kLargestTail); ++next) {
        std::string name = prefix + "~" + std::to_string(next);
        if (!basis.extension.empty()) name += "." + basis.extension;
        if (taken_.insert(name).second) {
          ++next;
          return name;
        }
      }
    }
    return {};
  }

 private:
  std::set<std::string>& taken_;
  // prefix "." extension -> every number below is taken for that pair
  std::map<std::string, int> nextNumber_;
};

}  // namespace

DosName ParseDosName(std::string_view text) {
  std::optional<DosName> parsed = TryParseDosName(text);
  if (!parsed) throw HostFailure{kBadFileName};
  return *parsed;
}

std::vector<std::string> ShortNames(const std::vector<std::string>& hostNames) {
  std::vector<std::size_t> order(hostNames.size());
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(),
            [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });

  std::vector<std::string> shortNames(hostNames.size());
  std::set<std::string> taken;
  // Names that are short names already come first, so a long name's tail never takes one.
  for (std::size_t i : order) {
    const std::optional<std::string> own = OwnShortName(hostNames[i]);
    if (own && taken.insert(*own).second) shortNames[i] = *own;
  }
  TailedNames tailed(taken);
  for (std::size_t i : order) {
    if (shortNames[i].empty()) shortNames[i] = tailed.Next(MakeBasis(hostNames[i]));
  }
  return shortNames;
}

DirectoryEntry DirectoryFields(std::string_view shortName) {
  const std::size_t dot = shortName.find('.');
  DirectoryEntry entry;
  entry.name = std::string(shortName.substr(0, dot));
  if (dot != std::string_view::npos) entry.extension = std::string(shortName.substr(dot + 1));
  entry.name.resize(kNameLength, ' ');
  entry.extension.resize(kExtensionLength, ' ');
  return entry;
}

}  // namespace kestovar
