#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>

#include "platform/host_services.h"
#include "platform/text.h"

namespace kestovar {

// One numbered channel: closed, open for reading (the whole file held), or open for writing
// (output gathered in 128-byte blocks before it goes to the sink).
struct FileChannel {
  enum class Mode { kClosed, kInput, kOutput };
  static constexpr std::size_t kBlockSize = 128;

  Mode mode = Mode::kClosed;
  Bytes input;
  std::size_t position = 0;
  std::size_t end = 0;  // the first byte 26, or the file's size
  std::unique_ptr<ByteSink> sink;
  bool isPrinter = false;
  Bytes block;
};

// The printer port a file name names: "LPT1" to "LPT3" (DOS also takes a trailing colon and
// any case); nullopt for the name of a file.
std::optional<int> PrinterPort(const Text& name);

// The text field rules of sequential input; raises nothing itself: the caller checks the end.
Text ReadTextField(FileChannel& channel);

}  // namespace kestovar
