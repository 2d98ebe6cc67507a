#include "files/named_temporaries.h"

#include <limits.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <utility>

namespace kestovar {
namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the signal handlers read the table");

enum State : int { kFree, kFilling, kInUse };

struct Entry {
  std::atomic<int> state{kFree};
  std::array<char, PATH_MAX> path{};
};

// The pages of a picture on each of three ports, a save, a report and a command's own output,
// while they are named: a few at once, since each has a name only for the moment of its rename.
std::array<Entry, 64> entries;

}  // namespace

NamedTemporary::NamedTemporary(const std::filesystem::path& path) {
  // Absolute, so that the handler finds it whatever the working folder has become.
  std::error_code failure;
  std::filesystem::path whole = std::filesystem::absolute(path, failure);
  if (failure) whole = path;
  const std::string text = whole.string();
  if (text.size() >= PATH_MAX) return;
  for (int slot = 0; slot < static_cast<int>(entries.size()); ++slot) {
    Entry& entry = entries[slot];
    int expected = kFree;
    if (!entry.state.compare_exchange_strong(expected, kFilling)) continue;
    text.copy(entry.path.data(), text.size());
    entry.path[text.size()] = '\0';
    entry.state.store(kInUse, std::memory_order_release);
    slot_ = slot;
    return;
  }
}

NamedTemporary::~NamedTemporary() {
  if (slot_ >= 0) entries[slot_].state.store(kFree);
}

NamedTemporary::NamedTemporary(NamedTemporary&& other) noexcept
    : slot_(std::exchange(other.slot_, -1)) {}

NamedTemporary& NamedTemporary::operator=(NamedTemporary&& other) noexcept {
  if (this != &other) {
    if (slot_ >= 0) entries[slot_].state.store(kFree);
    slot_ = std::exchange(other.slot_, -1);
  }
  return *this;
}

void RemoveTemporaryFiles() {
  for (const Entry& entry : entries) {
    if (entry.state.load(std::memory_order_acquire) == kInUse) ::unlink(entry.path.data());
  }
}

}  // namespace kestovar
