/*
 * Runs a shell command on a pseudo-terminal and lets its output through at the pace of a serial
 * line. The relay thread reads from the master side within a byte allowance and appends to
 * received_, which the other methods search or copy under the mutex. Send bypasses the relay and
 * writes to the master directly.
 */
#include "support/throttled_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>

namespace kestovar::testing {
namespace {

speed_t SpeedCode(int baud) {
  switch (baud) {
    case 1200:
      return B1200;
    case 2400:
      return B2400;
    case 9600:
      return B9600;
    default:
      throw std::invalid_argument("no such line speed: " + std::to_string(baud));
  }
}

constexpr auto kTick = std::chrono::milliseconds(10);

}  // namespace

ThrottledTerminal::ThrottledTerminal(const std::string& command, int baud) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  termios modes{};
  cfmakeraw(&modes);
  // cfmakeraw switched all of this off; turned on again, the program starts on an ordinary
  // terminal with echo, line input, signal keys and newlines sent as CR LF.
  modes.c_oflag |= OPOST | ONLCR;
  modes.c_lflag |= ECHO | ICANON | ISIG;
  modes.c_iflag |= ICRNL;
  // A pseudo-terminal only reports this speed and does not keep to it; the real pace comes from
  // Relay.
  cfsetospeed(&modes, SpeedCode(baud));
  cfsetispeed(&modes, SpeedCode(baud));
  child_ = forkpty(&master_, nullptr, &modes, &size);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    setenv("TERM", "xterm-256color", 1);
    execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    // Reached only when execl fails. _exit leaves the parent's buffers and exit handlers, copied
    // by the fork, alone.
    _exit(127);
  }
  relay_ = std::thread([this, baud] { Relay(baud / 10.0); });
}

ThrottledTerminal::~ThrottledTerminal() {
  kill(child_, SIGKILL);
  waitpid(child_, nullptr, 0);
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // The relay sees stop_ after its next tick. It must be gone before the descriptor is closed, as
  // it still polls and reads it.
  relay_.join();
  close(master_);
}

void ThrottledTerminal::Relay(double bytesPerSecond) {
  // Bytes that may be read now, fractions included. At 2400 baud a tick of 10 ms adds 2.4: 2 are
  // taken and 0.4 stays for the next tick. The cap is then 240 * 0.05 + 1 = 13 bytes, so a late
  // wake-up cannot release a long burst.
  double allowance = 0;
  auto last = Clock::now();
  for (;;) {
    std::this_thread::sleep_for(kTick);
    const auto now = Clock::now();
    // No credit saved up while nothing came: a line carries nothing while it is idle.
    allowance =
        std::min(allowance + std::chrono::duration<double>(now - last).count() * bytesPerSecond,
                 bytesPerSecond * 0.05 + 1);
    last = now;
    {
      const std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    const std::size_t take = static_cast<std::size_t>(allowance);
    if (take == 0) continue;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 0) <= 0 || (fd.revents & POLLIN) == 0) {
      allowance = 0;
      continue;
    }
    std::vector<char> buffer(take);
    const ssize_t got = read(master_, buffer.data(), take);
    if (got <= 0) continue;
    allowance -= static_cast<double>(got);
    const std::lock_guard lock(mutex_);
    received_.append(buffer.data(), static_cast<std::size_t>(got));
  }
}

void ThrottledTerminal::Send(const std::string& keys) {
  if (write(master_, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
    throw std::runtime_error("the keys could not be sent");
  }
}

std::optional<std::size_t> ThrottledTerminal::AwaitOutput(const std::string& text, std::size_t from,
                                                          std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    {
      const std::lock_guard lock(mutex_);
      // Searches everything from the offset again each time, so a text split between two reads is
      // still found.
      const std::size_t at = received_.find(text, std::min(from, received_.size()));
      if (at != std::string::npos) return at + text.size();
    }
    if (Clock::now() > deadline) return std::nullopt;
    std::this_thread::sleep_for(kTick);
  }
}

std::size_t ThrottledTerminal::Received() {
  const std::lock_guard lock(mutex_);
  return received_.size();
}

std::string ThrottledTerminal::Output() {
  const std::lock_guard lock(mutex_);
  return received_;
}

}  // namespace kestovar::testing
