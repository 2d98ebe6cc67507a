#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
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
template <typename Result>
void RunInOrder(int count, int workers, int window, const std::function<Result(int)>& work,
                const std::function<void(int, Result&)>& deliver) {
  std::mutex mutex;
  // Each wakes only the threads that can go on: one worker for each result delivered, the
  // calling thread for the result it waits for.
  std::condition_variable room;
  std::condition_variable ready;
  std::map<int, Result> finished;
  int nextToStart = 0;
  int nextToDeliver = 0;
  bool stopping = false;

  const auto worker = [&] {
    for (;;) {
      int item = 0;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stopping || nextToStart < nextToDeliver + window; });
        if (stopping || nextToStart >= count) {
          // The others that wait for room wait for nothing now.
          lock.unlock();
          room.notify_all();
          return;
        }
        item = nextToStart++;
      }
      Result result = work(item);
      bool next = false;
      {
        std::lock_guard lock(mutex);
        finished.emplace(item, std::move(result));
        next = item == nextToDeliver;
      }
      if (next) ready.notify_one();
    }
  };

  std::vector<std::jthread> threads;
  {
    const EndingSignalsBlocked inherited;
    for (int i = 0; i < workers; ++i) threads.emplace_back(worker);
  }
  try {
    while (nextToDeliver < count) {
      Result result;
      {
        std::unique_lock lock(mutex);
        ready.wait(lock, [&] { return finished.contains(nextToDeliver); });
        auto ready = finished.find(nextToDeliver);
        result = std::move(ready->second);
        finished.erase(ready);
      }
      deliver(nextToDeliver, result);
      {
        std::lock_guard lock(mutex);
        ++nextToDeliver;
      }
      room.notify_one();
    }
  } catch (...) {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    room.notify_all();
    throw;
  }
}

}  // namespace kestovar
