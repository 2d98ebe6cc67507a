#include "drawing/temporary_pictures.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <string>
#include <system_error>

namespace kestovar::drawing {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the table");

enum State : int { kFree, kFilling, kInUse };

// A page number's "-n" takes at most this much.
constexpr std::size_t kPageSuffix = 12;

struct Entry {
  std::atomic<int> state{kFree};
  std::atomic<int> firstPage{1};
  // Page 1's path, its extension starting at extensionAt.
  std::array<char, PATH_MAX> path{};
  std::size_t length = 0;
  std::size_t extensionAt = 0;
};

// A drawing printer on each of three ports and a command's own picture; a few spare places.
std::array<Entry, 8> entries;

// Page n's path, as PageFilePath makes it, into name; nothing but copies and arithmetic.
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

TemporaryPicture::TemporaryPicture(const std::filesystem::path& firstPage) : slot_(-1) {
  // Absolute, so that the handler finds it whatever the working folder has become.
  std::error_code failure;
  std::filesystem::path whole = std::filesystem::absolute(firstPage, failure);
  if (failure) whole = firstPage;
  const std::string path = whole.string();
  const std::size_t extension = whole.extension().string().size();
  if (path.size() >= PATH_MAX) return;
  for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot) {
    Entry& entry = entries[slot];
    int expected = kFree;
    if (!entry.state.compare_exchange_strong(expected, kFilling)) continue;
    path.copy(entry.path.data(), path.size());
    entry.length = path.size();
    entry.extensionAt = path.size() - extension;
    entry.firstPage.store(1);
    entry.state.store(kInUse, std::memory_order_release);
    slot_ = slot;
    return;
  }
}

TemporaryPicture::~TemporaryPicture() {
  if (slot_ >= 0) entries[slot_].state.store(kFree);
}

void TemporaryPicture::PutInPlaceBefore(int page) {
  if (slot_ >= 0) entries[slot_].firstPage.store(page);
}

// The pages are written in order, so the first one missing ends them; but the first one an
// entry names may be missing for a moment, while Commit has put it in place and not yet said.
void RemoveTemporaryPictures() {
  std::array<char, PATH_MAX + kPageSuffix> name;
  for (const Entry& entry : entries) {
    if (entry.state.load(std::memory_order_acquire) != kInUse) continue;
    const int first = entry.firstPage.load();
    for (int page = first;; ++page) {
      PagePath(entry, page, name);
      if (::unlink(name.data()) != 0 && page > first) break;
    }
  }
}

}  // namespace kestovar::drawing
