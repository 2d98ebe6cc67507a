#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

#include "host/command_line/ending_signals.h"

namespace kestovar {

// Runs work(0) to work(count - 1) on `workers` threads and hands each result to deliver, on
// the calling thread, in index order and as soon as it is next. A worker starts an item only
// while fewer than `window` results wait for their turn, so memory stays bounded however
// many items there are. work must not throw; deliver may, and then the workers stop early.
// A signal that ends the process is taken by the calling thread, not by a worker, so that
// the output that deliver writes stops with it.
//
// An item can take less time than waking a thread: a worker takes the lock once an item, to
// hand in its result and take the next, the calling thread takes every result that is ready
// at once, and threads are woken only when they wait.
template <typename Result>
void RunInOrder(int count, int workers, int window, const std::function<Result(int)>& work,
                const std::function<void(int, Result&)>& deliver) {
  std::mutex mutex;
  // A worker takes a place in the window before it starts an item; each item delivered gives
  // one back. A semaphore wakes a waiting worker without waiting for it to wake.
  std::counting_semaphore<> room(window);
  std::condition_variable ready;  // for the calling thread: the next result is in
  // Item i waits in slot i % window: the item before it there was taken when it started.
  std::vector<std::optional<Result>> slots(static_cast<std::size_t>(window));
  int nextToStart = 0;
  int nextToDeliver = 0;
  bool waitingForResult = false;
  bool stopping = false;
  const auto slot = [&](int item) -> std::optional<Result>& {
    return slots[static_cast<std::size_t>(item % window)];
  };

  const auto worker = [&] {
    for (;;) {
      room.acquire();
      std::unique_lock lock(mutex);
      if (stopping || nextToStart >= count) {
        // The others that wait for room wait for nothing now.
        room.release();
        return;
      }
      const int item = nextToStart++;
      lock.unlock();
      Result result = work(item);
      lock.lock();
      slot(item).emplace(std::move(result));
      if (item == nextToDeliver && waitingForResult) ready.notify_one();
      lock.unlock();
    }
  };

  std::vector<std::jthread> threads;
  {
    const EndingSignalsBlocked inherited;
    for (int i = 0; i < workers; ++i) threads.emplace_back(worker);
  }
  try {
    std::vector<Result> taken;
    while (nextToDeliver < count) {
      taken.clear();
      {
        std::unique_lock lock(mutex);
        waitingForResult = true;
        ready.wait(lock, [&] { return slot(nextToDeliver).has_value(); });
        waitingForResult = false;
        for (int item = nextToDeliver; item < count && slot(item).has_value(); ++item) {
          taken.push_back(std::move(*slot(item)));
          slot(item).reset();
        }
      }
      for (std::size_t i = 0; i < taken.size(); ++i) {
        deliver(nextToDeliver + static_cast<int>(i), taken[i]);
      }
      {
        std::lock_guard lock(mutex);
        nextToDeliver += static_cast<int>(taken.size());
      }
      room.release(static_cast<std::ptrdiff_t>(taken.size()));
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    room.release();
    throw;
  }
}

}  // namespace kestovar
