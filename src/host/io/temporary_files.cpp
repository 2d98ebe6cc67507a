#include "host/io/temporary_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "host/io/signals_held.h"

namespace kestovar {
namespace {

constexpr std::string_view kPrefix = ".kestovar-";
constexpr std::size_t kDigits = 12;
constexpr int kNameAttempts = 100;

[[noreturn]] void ThrowError(int error) { throw std::system_error(error, std::generic_category()); }

// Short, so that any folder can hold it.
std::string NewName(std::random_device& source, std::string_view extension) {
  char name[32];
  std::snprintf(name, sizeof name, ".kestovar-%08x%04x", source(), source() & 0xFFFF);
  return name + std::string(extension);
}

// A temporary file's name taken apart: the name of its page 1 (a stream's own name) and
// whether it is a later page.
struct TemporaryName {
  std::string firstPage;
  bool laterPage = false;
};

bool AllOf(std::string_view text, std::string_view characters) {
  return !text.empty() && text.find_first_not_of(characters) == std::string_view::npos;
}

std::optional<TemporaryName> ParseName(std::string_view name) {
  if (!name.starts_with(kPrefix) || name.size() < kPrefix.size() + kDigits) return std::nullopt;
  const std::string_view digits = name.substr(kPrefix.size(), kDigits);
  if (!AllOf(digits, "0123456789abcdef")) return std::nullopt;
  std::string_view rest = name.substr(kPrefix.size() + kDigits);
  if (rest.empty()) return TemporaryName{std::string(name), false};
  const std::size_t dot = rest.find('.');
  // A picture's temporary file takes the extension of its target, as the user wrote it.
  constexpr std::string_view kExtension =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  if (dot == std::string_view::npos || !AllOf(rest.substr(dot + 1), kExtension)) {
    return std::nullopt;
  }
  const std::string_view page = rest.substr(0, dot);
  if (!page.empty() && !(page[0] == '-' && AllOf(page.substr(1), "0123456789"))) {
    return std::nullopt;
  }
  return TemporaryName{
      std::string(name.substr(0, kPrefix.size() + kDigits)) + std::string(rest.substr(dot)),
      !page.empty()};
}

// The folder's path, for the signal handlers, which have no descriptors; relative when the
// system cannot tell it.
std::filesystem::path PathOf(int folder) {
  std::error_code error;
  const std::filesystem::path path =
      std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(folder), error);
  return error ? std::filesystem::path() : path;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

enum class Owner { kAlive, kGone };

// A writer holds the lock on its temporary file until the file is renamed; one whose lock is
// free was left by a writer that was killed, and is removed.
Owner RemoveIfLeft(int folder, const std::string& name) {
  UniqueFd file(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (!file.Valid()) return Owner::kGone;
  if (::flock(file.Get(), LOCK_EX | LOCK_NB) != 0) return Owner::kAlive;
  struct stat opened {
  }, named{};
  if (::fstat(file.Get(), &opened) == 0 && S_ISREG(opened.st_mode) &&
      ::fstatat(folder, name.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      SameFile(opened, named)) {
    ::unlinkat(folder, name.c_str(), 0);
  }
  return Owner::kGone;
}

std::vector<std::string> NamesIn(int folder) {
  std::vector<std::string> names;
  const int listed = ::dup(folder);
  if (listed < 0) return names;
  DIR* entries = ::fdopendir(listed);
  if (entries == nullptr) {
    ::close(listed);
    return names;
  }
  ::rewinddir(entries);
  while (const dirent* entry = ::readdir(entries)) {
    if (std::string_view(entry->d_name).starts_with(kPrefix)) names.emplace_back(entry->d_name);
  }
  ::closedir(entries);
  return names;
}

}  // namespace

LockedTemporary CreateLockedTemporary(int folder, std::string_view extension) {
  const std::filesystem::path folderPath = PathOf(folder);
  const TemporaryFile::Kind kind =
      extension.empty() ? TemporaryFile::kOneFile : TemporaryFile::kPages;
  std::random_device source;
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    LockedTemporary temporary;
    temporary.name = NewName(source, extension);
    {
      // A signal that came between the file's making and its entry in the table would leave it.
      const SignalsHeld held;
      temporary.file = UniqueFd(
          ::openat(folder, temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
      if (!temporary.file.Valid()) {
        if (errno == EEXIST) continue;
        ThrowError(errno);
      }
      temporary.known = std::make_unique<TemporaryFile>(folderPath / temporary.name, kind);
    }
    // Locked at once; a file that another writer removed as a leftover before that is given up.
    temporary.lock = UniqueFd(::dup(temporary.file.Get()));
    struct stat status {};
    if (!temporary.lock.Valid() || ::flock(temporary.lock.Get(), LOCK_EX) != 0 ||
        ::fstat(temporary.lock.Get(), &status) != 0) {
      const int error = errno;
      ::unlinkat(folder, temporary.name.c_str(), 0);
      ThrowError(error);
    }
    if (status.st_nlink == 0) continue;
    return temporary;
  }
  ThrowError(EEXIST);
}

void RemoveLeftoverTemporaries(int folder) {
  std::map<std::string, std::vector<std::string>> laterPages;  // page 1 -> its later pages
  std::vector<std::string> firstPages;
  for (const std::string& name : NamesIn(folder)) {
    const std::optional<TemporaryName> parsed = ParseName(name);
    if (!parsed) continue;
    if (parsed->laterPage) {
      laterPages[parsed->firstPage].push_back(name);
    } else {
      firstPages.push_back(name);
    }
  }
  for (const std::string& name : firstPages) {
    if (RemoveIfLeft(folder, name) == Owner::kAlive) laterPages.erase(name);
  }
  // Left are the pages of pictures whose page 1 was left, and of those whose page 1 is gone:
  // a writer that removes its pages removes page 1 first.
  for (const auto& [firstPage, pages] : laterPages) {
    for (const std::string& page : pages) ::unlinkat(folder, page.c_str(), 0);
  }
}

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the table");

enum State : int { kFree, kFilling, kInUse };

// A page number's "-n" takes at most this much.
constexpr std::size_t kPageSuffix = 12;

struct Entry {
  std::atomic<int> state{kFree};
  std::atomic<int> drawnFrom{2};         // the first page after page 1 that is drawn
  std::atomic<int> placedFrom{INT_MAX};  // the first page no longer temporary
  bool pages = false;
  // Page 1's path, its extension starting at extensionAt.
  std::array<char, PATH_MAX> path{};
  std::size_t length = 0;
  std::size_t extensionAt = 0;
};

// A drawing printer on each of three ports, a save and a command's own output; spare places.
std::array<Entry, 16> entries;

// Page n's path, as a picture's pages are named, into name; nothing but copies and arithmetic.
void PagePath(const Entry& entry, int page, std::array<char, PATH_MAX + kPageSuffix>& name) {
  std::size_t at = 0;
  const std::size_t stemEnd = page <= 1 ? entry.length : entry.extensionAt;
  for (std::size_t i = 0; i < stemEnd; ++i) name[at++] = entry.path[i];
  if (page > 1) {
    name[at++] = '-';
    char digits[kPageSuffix];
    std::size_t count = 0;
    for (int rest = page; rest > 0; rest /= 10) {
      digits[count++] = static_cast<char>('0' + rest % 10);
    }
    while (count > 0) name[at++] = digits[--count];
    for (std::size_t i = entry.extensionAt; i < entry.length; ++i) name[at++] = entry.path[i];
  }
  name[at] = '\0';
}

}  // namespace

TemporaryFile::TemporaryFile(const std::filesystem::path& path, Kind kind) : slot_(-1) {
  // Absolute, so that the handler finds it whatever the working folder has become.
  std::error_code failure;
  std::filesystem::path whole = std::filesystem::absolute(path, failure);
  if (failure) whole = path;
  const std::string text = whole.string();
  const std::size_t extension = whole.extension().string().size();
  if (text.size() >= PATH_MAX) return;
  for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot) {
    Entry& entry = entries[slot];
    int expected = kFree;
    if (!entry.state.compare_exchange_strong(expected, kFilling)) continue;
    text.copy(entry.path.data(), text.size());
    entry.length = text.size();
    entry.extensionAt = text.size() - extension;
    entry.pages = kind == kPages;
    entry.drawnFrom.store(2);
    entry.placedFrom.store(INT_MAX);
    entry.state.store(kInUse, std::memory_order_release);
    slot_ = slot;
    return;
  }
}

TemporaryFile::~TemporaryFile() {
  if (slot_ >= 0) entries[slot_].state.store(kFree);
}

void TemporaryFile::DrawnFrom(int page) {
  if (slot_ >= 0) entries[slot_].drawnFrom.store(std::max(page, 2));
}

void TemporaryFile::PutInPlaceFrom(int page) {
  if (slot_ >= 0) entries[slot_].placedFrom.store(page);
}

// The pages are written in order from the first drawn after page 1, so the first one missing
// ends them.
void RemoveTemporaryFiles() {
  std::array<char, PATH_MAX + kPageSuffix> name;
  for (const Entry& entry : entries) {
    if (entry.state.load(std::memory_order_acquire) != kInUse) continue;
    const int placedFrom = entry.pages ? entry.placedFrom.load() : 2;
    if (placedFrom <= 1) continue;
    PagePath(entry, 1, name);
    ::unlink(name.data());
    for (int page = entry.drawnFrom.load(); page < placedFrom; ++page) {
      PagePath(entry, page, name);
      if (::unlink(name.data()) != 0) break;
    }
  }
}

}  // namespace kestovar
