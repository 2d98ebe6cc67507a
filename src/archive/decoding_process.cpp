#include "archive/decoding_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "archive/decoding_protocol.h"
#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

using namespace decoding;

// A decoding that takes longer is stuck in a damaged file.
constexpr int kLongestDecodingMs = 20000;

constexpr ImageKind kDriverKinds[] = {ImageKind::kImageDisk, ImageKind::kTeleDisk,
                                      ImageKind::kCopyQm};
static_assert(std::size(kDriverKinds) == kDriverCount);

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { Close(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

[[noreturn]] void SystemFailure() {
  throw fat::Error(fat::Fault::kUnreadable, std::strerror(errno), errno);
}

// The descriptor moved above those the decoding process is given, so that putting one in its
// place never overwrites another.
int Raised(int fd) {
  if (fd < 0) SystemFailure();
  if (fd > kRunningFd) return fd;
  const int raised = ::fcntl(fd, F_DUPFD_CLOEXEC, kRunningFd + 1);
  const int error = errno;
  ::close(fd);
  if (raised < 0) throw fat::Error(fat::Fault::kUnreadable, std::strerror(error), error);
  return raised;
}

}  // namespace

const std::string& DecodingProgram() {
  static const std::string path = [] {
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
    const std::filesystem::path candidates[] = {folder / "../lib/kestovar/kestovar-decode-diskette",
                                                folder / "kestovar-decode-diskette",
                                                folder / "../kestovar-decode-diskette"};
    for (const std::filesystem::path& candidate : candidates) {
      if (::access(candidate.c_str(), X_OK) == 0) return candidate.lexically_normal().string();
    }
    // Its absence shows as every such file being unreadable.
    return candidates[0].string();
  }();
  return path;
}

namespace {

// The environment of the decoding process: nothing of this one's. libdsk looks for its
// settings under HOME, a name it is then told does not exist.
std::vector<std::string> DecodingEnvironment() { return {"HOME=/"}; }

// Starts the decoding process on the input, with the result file and the pipe end whose
// closing tells that it has ended. It starts with the default signal handlers and no blocked
// signals, in a process group of its own (the terminal's Ctrl+C is this process's to take),
// and with its standard streams, where libdsk reports and complains, going nowhere.
pid_t StartDecoding(const std::string& program, const Fd& input, const Fd& result,
                    const Fd& running) {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawnattr_init(&attributes);
  for (int stream = 0; stream <= 2; ++stream) {
    ::posix_spawn_file_actions_addopen(&actions, stream, "/dev/null", O_RDWR, 0);
  }
  ::posix_spawn_file_actions_adddup2(&actions, input.Get(), kInputFd);
  ::posix_spawn_file_actions_adddup2(&actions, result.Get(), kResultFd);
  ::posix_spawn_file_actions_adddup2(&actions, running.Get(), kRunningFd);
  ::posix_spawn_file_actions_addclosefrom_np(&actions, kRunningFd + 1);
  sigset_t all;
  sigset_t none;
  sigfillset(&all);
  sigemptyset(&none);
  ::posix_spawnattr_setsigdefault(&attributes, &all);
  ::posix_spawnattr_setsigmask(&attributes, &none);
  ::posix_spawnattr_setpgroup(&attributes, 0);
  ::posix_spawnattr_setflags(
      &attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);
  std::vector<std::string> variables = DecodingEnvironment();
  std::vector<char*> environment;
  for (std::string& variable : variables) environment.push_back(variable.data());
  environment.push_back(nullptr);
  std::string name = "kestovar-decode-diskette";
  char* arguments[] = {name.data(), nullptr};
  pid_t child = -1;
  const int error =
      ::posix_spawn(&child, program.c_str(), &actions, &attributes, arguments, environment.data());
  ::posix_spawn_file_actions_destroy(&actions);
  ::posix_spawnattr_destroy(&attributes);
  if (error != 0) throw fat::Error(fat::Fault::kUnreadable, std::strerror(error), error);
  return child;
}

// Waits for the decoding process to end, killing it when it takes too long; whether it ended
// by itself with an exit status.
bool AwaitDecoding(pid_t child, const Fd& ended) {
  pollfd watch{ended.Get(), POLLIN, 0};
  int ready;
  do {
    ready = ::poll(&watch, 1, kLongestDecodingMs);
  } while (ready < 0 && errno == EINTR);
  if (ready == 0) ::kill(child, SIGKILL);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return ready > 0 && WIFEXITED(status);
}

[[noreturn]] void Damaged(std::uint32_t driver) {
  throw fat::Error(fat::Fault::kDamaged,
                   driver < kDriverCount
                       ? "the " + std::string(KindName(kDriverKinds[driver])) + " file is damaged"
                       : "the image file is damaged");
}

// Whether the header's numbers are those of a diskette the process could have decoded: each
// size within its bounds, so that no product of them can wrap, and the result file as long as
// they say.
bool HeaderAddsUp(const ResultHeader& header, std::uint64_t fileSize) {
  const std::uint32_t size = header.sectorSize;
  if (header.driver >= kDriverCount || size < 128 || size > 8192 || (size & (size - 1)) != 0 ||
      header.sectors == 0 || header.sectors > kLargestImage / size ||
      header.unreadableCount > header.sectors) {
    return false;
  }
  return fileSize == sizeof(ResultHeader) + header.sectors * (sizeof(std::uint32_t) + size);
}

bool ReadWhole(const Fd& file, void* into, std::size_t size, std::uint64_t offset) {
  auto* bytes = static_cast<std::uint8_t*>(into);
  while (size > 0) {
    const ssize_t count = ::pread(file.Get(), bytes, size, static_cast<off_t>(offset));
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    bytes += count;
    size -= static_cast<std::size_t>(count);
    offset += static_cast<std::uint64_t>(count);
  }
  return true;
}

// The decoded sectors; nullopt when the result file does not hold what its header says, or
// lists an unreadable sector that is none or twice.
std::optional<SectorImage> TakeResult(const Fd& result, const ResultHeader& header) {
  struct stat status {};
  if (::fstat(result.Get(), &status) != 0 ||
      !HeaderAddsUp(header, static_cast<std::uint64_t>(status.st_size))) {
    return std::nullopt;
  }
  SectorImage image;
  image.kind = kDriverKinds[header.driver];
  image.sectorSize = header.sectorSize;
  image.unreadableSectors.resize(header.unreadableCount);
  image.bytes.resize(header.sectors * header.sectorSize);
  const std::uint64_t listBytes = header.sectors * sizeof(std::uint32_t);
  if (!ReadWhole(result, image.unreadableSectors.data(),
                 image.unreadableSectors.size() * sizeof(std::uint32_t), sizeof(ResultHeader)) ||
      !ReadWhole(result, image.bytes.data(), image.bytes.size(),
                 sizeof(ResultHeader) + listBytes)) {
    return std::nullopt;
  }
  const std::vector<std::uint32_t>& unreadable = image.unreadableSectors;
  for (std::size_t i = 0; i < unreadable.size(); ++i) {
    if (unreadable[i] >= header.sectors || (i > 0 && unreadable[i] <= unreadable[i - 1])) {
      return std::nullopt;
    }
  }
  return image;
}

}  // namespace

// libdsk decodes in a process of its own, kestovar-decode-diskette: it keeps its state in
// globals, writes to the standard streams, and a damaged file can crash or hang it, or make it
// run code of the file's; none of that may reach the program, which sees such a file as
// damaged. The process is spawned, not forked: forking a program of many threads copies and
// then faults its whole memory map.
std::optional<SectorImage> DecodeInProcess(const std::string& program, int input) {
  const Fd given(Raised(::fcntl(input, F_DUPFD_CLOEXEC, kRunningFd + 1)));
  const Fd result(Raised(::memfd_create("diskette sectors", MFD_CLOEXEC)));
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) SystemFailure();
  const Fd ended(pipeEnds[0]);
  Fd running(Raised(pipeEnds[1]));
  const pid_t child = StartDecoding(program, given, result, running);
  running.Close();
  const bool exited = AwaitDecoding(child, ended);
  ResultHeader header{kDamaged, kNoDriver, 0, 0, 0};
  if (::pread(result.Get(), &header, sizeof header, 0) != sizeof header) header.outcome = kDamaged;
  if (!exited && header.outcome == kDecoded) header.outcome = kDamaged;
  switch (header.outcome) {
    case kNoneOfThese:
      return std::nullopt;
    case kDecoded:
      if (std::optional<SectorImage> image = TakeResult(result, header)) return image;
      break;
    case kNoDosGeometry:
      throw fat::Error(fat::Fault::kNotFat, "the image holds no diskette of a PC");
    case kUnconfined:
      throw fat::Error(fat::Fault::kUnreadable, "the decoding process cannot be confined");
    default:
      break;
  }
  Damaged(header.driver);
}

}  // namespace kestovar::archive
