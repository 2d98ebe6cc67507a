/*
 * Stands in for the keyboard, screen, printers, ports and dialogues of a machine, so that the
 * program can run from a script. Its calls take keys and readings that the test filled in, and
 * leave counts, frames and bytes for the test to check. TestProgram ties the parts together, and
 * its Run ends quietly when PollKey finds no keys left.
 */
#include "support/scripted_host.h"

namespace kestovar::testing {

PolledKey ScriptedConsole::PollKey(const ScreenGrid&) {
  // The hook gets the number of earlier polls, 0 at the first. It may still add keys, as the queue
  // is looked at only afterwards.
  if (onPoll) onPoll(polls);
  ++polls;
  if (keys.empty()) throw ScriptEnded{};
  PolledKey key = keys.front();
  keys.pop_front();
  return key;
}

void ScriptedConsole::Present(const ScreenGrid& grid, Presentation when) {
  const auto same = [&grid](const ScreenGrid& frame) {
    for (int row = 1; row <= ScreenGrid::kRows; ++row) {
      for (int column = 1; column <= ScreenGrid::kColumns; ++column) {
        if (!(frame.At(row, column) == grid.At(row, column))) return false;
      }
    }
    return frame.cursor == grid.cursor;
  };
  // Only the last frame is compared: screens A, B, A give three frames. A cursor move alone also
  // makes a new one.
  if (!frames.empty() && same(frames.back())) return;
  frames.push_back(grid);
  frameKinds.push_back(when);
}

void ScriptedConsole::AddIdle(int count) {
  for (int i = 0; i < count; ++i) keys.push_back({});
}

void ScriptedConsole::AddText(const std::string& typed) {
  for (char c : typed) keys.push_back({Text(1, c)});
}

void ScriptedConsole::AddPaste(const std::string& pasted) {
  ++pastes;
  for (char c : pasted) keys.push_back({Text(1, c), pastes});
}

namespace {

class MemorySink : public ByteSink {
 public:
  MemorySink(MemoryPrinters& owner, int port) : owner_(owner), port_(port) {}
  void Write(std::span<const std::uint8_t> bytes) override {
    if (owner_.onWrite) owner_.onWrite(port_);
    std::string& out = owner_.received[port_];
    // The limit counts what received holds for the port, over several opens. From empty, with a
    // limit of 3, a write of 5 bytes keeps 3 and throws at the fourth.
    for (std::uint8_t b : bytes) {
      const auto limit = owner_.failAfterBytes.find(port_);
      if (limit != owner_.failAfterBytes.end() && static_cast<int>(out.size()) >= limit->second) {
        throw HostFailure{kDiskMediaError, owner_.failureNote[port_]};
      }
      out.push_back(static_cast<char>(b));
    }
  }
  void Close() override {}

 private:
  MemoryPrinters& owner_;
  int port_;
};

}  // namespace

std::unique_ptr<ByteSink> MemoryPrinters::OpenPrinter(int port) {
  for (int p : notConnected) {
    if (p == port) throw HostFailure{kDiskNotReady};
  }
  ++opens[port];
  // Makes an empty entry, so that an opened port shows up even when nothing is written.
  received[port];
  return std::make_unique<MemorySink>(*this, port);
}

int FixedMachine::ReadPort(int address) {
  const int read = portReads[address]++;
  const auto sequence = portSequence.find(address);
  if (sequence != portSequence.end() && !sequence->second.empty()) {
    const auto& values = sequence->second;
    // A sequence of 5 and 7 reads 5, 7, 7 and so on; an empty one falls through to the fixed
    // value.
    return values[std::min<std::size_t>(read, values.size() - 1)];
  }
  const auto it = ports.find(address);
  return it == ports.end() ? 255 : it->second;
}

namespace {

ScriptedDialogues& Installed(Program& program) {
  auto dialogues = std::make_unique<ScriptedDialogues>();
  ScriptedDialogues& installed = *dialogues;
  program.Install(std::move(dialogues));
  return installed;
}

}  // namespace

TestProgram::TestProgram() : TestProgram(std::make_unique<NoDrives>()) {}

TestProgram::TestProgram(std::unique_ptr<DriveService> d) : TestProgram(std::move(d), printers) {}

// Members are built in the order the class declares them: the services before platform, which is
// handed them, and program before dialogues, which Installed puts into it.
TestProgram::TestProgram(std::unique_ptr<DriveService> d, PrinterService& printerService)
    : drives(std::move(d)),
      platform(HostServices{console, *drives, printerService, machine}),
      program(platform),
      dialogues(Installed(program)) {}

std::string RowText(const ScreenGrid& grid, int row) { return RowText(grid, row, 1, 80); }

std::string RowText(const ScreenGrid& grid, int row, int column, int length) {
  std::string text;
  for (int c = column; c < column + length; ++c) text.push_back(Char(grid.At(row, c).character));
  return text;
}

std::string AttributeRow(const ScreenGrid& grid, int row, const std::map<int, char>& legend,
                         char other) {
  std::string text;
  for (int c = 1; c <= 80; ++c) {
    const auto it = legend.find(grid.At(row, c).attribute);
    text.push_back(it == legend.end() ? other : it->second);
  }
  return text;
}

}  // namespace kestovar::testing
