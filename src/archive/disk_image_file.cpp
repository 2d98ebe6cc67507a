#include "archive/disk_image_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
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

// libdsk opens images by name only: the bytes go into a sealed file in memory, named through
// /proc, so that nothing is written to the disk and the bytes cannot change while it reads.
void FillMemoryFile(const Fd& file, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.Get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) SystemFailure();
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  ::fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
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

// Where the decoding process is: installed with the package's libraries, or in the build
// folder beside the programs, or one above the tests, benchmarks and fuzzers.
const std::string& DecoderPath() {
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

// The environment of the decoding process: this one's, with what libdsk unpacks for itself
// (an advanced TeleDisk file) kept in memory where the system has a place for it.
std::vector<std::string> DecodingEnvironment() {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    if (std::strncmp(*variable, "TMPDIR=", 7) != 0) variables.emplace_back(*variable);
  }
  if (::access("/dev/shm", W_OK) == 0) variables.emplace_back("TMPDIR=/dev/shm");
  return variables;
}

// Starts the decoding process on the input, with the result file and the pipe end whose
// closing tells that it has ended. It starts with the default signal handlers and no blocked
// signals, in a process group of its own (the terminal's Ctrl+C is this process's to take),
// and with its standard streams, where libdsk reports and complains, going nowhere.
pid_t StartDecoding(const Fd& input, const Fd& result, const Fd& running) {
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
  const std::string& program = DecoderPath();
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

// The decoded sectors; nullopt when the result file does not hold what its header says.
std::optional<SectorImage> TakeResult(const Fd& result, const ResultHeader& header) {
  const std::uint64_t listBytes = header.sectors * sizeof(std::uint32_t);
  const std::uint64_t total = sizeof(ResultHeader) + listBytes + header.sectors * header.sectorSize;
  struct stat status {};
  if (header.sectors * header.sectorSize > kLargestImage ||
      header.unreadableCount > header.sectors || ::fstat(result.Get(), &status) != 0 ||
      static_cast<std::uint64_t>(status.st_size) < total) {
    return std::nullopt;
  }
  void* mapped = ::mmap(nullptr, total, PROT_READ, MAP_SHARED, result.Get(), 0);
  if (mapped == MAP_FAILED) SystemFailure();
  const auto* base = static_cast<const std::uint8_t*>(mapped);
  const auto* unreadable = reinterpret_cast<const std::uint32_t*>(base + sizeof(ResultHeader));
  const std::uint8_t* data = base + sizeof(ResultHeader) + listBytes;
  SectorImage image;
  image.kind = kDriverKinds[header.driver];
  image.sectorSize = header.sectorSize;
  image.unreadableSectors.assign(unreadable, unreadable + header.unreadableCount);
  image.bytes.assign(data, data + header.sectors * header.sectorSize);
  ::munmap(mapped, total);
  return image;
}

}  // namespace

bool MayBeDiskImageFile(std::span<const std::uint8_t> bytes) {
  const auto startsWith = [&](std::string_view magic) {
    return bytes.size() >= magic.size() &&
           std::equal(magic.begin(), magic.end(), bytes.begin(),
                      [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; });
  };
  return startsWith("IMD ") || startsWith("TD") || startsWith("td") || startsWith("CQ") ||
         startsWith("\x76\xff");
}

// libdsk decodes in a process of its own, kestovar-decode-diskette: it keeps its state in
// globals, writes to the standard streams, and a damaged file can crash or hang it; none of
// that may reach the program, which sees such a file as damaged. The process is spawned, not
// forked: forking a program of many threads copies and then faults its whole memory map.
std::optional<SectorImage> DecodeDiskImageFile(std::span<const std::uint8_t> bytes) {
  if (!MayBeDiskImageFile(bytes)) return std::nullopt;
  const Fd input(Raised(::memfd_create("diskette", MFD_CLOEXEC | MFD_ALLOW_SEALING)));
  FillMemoryFile(input, bytes);
  const Fd result(Raised(::memfd_create("diskette sectors", MFD_CLOEXEC)));
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) SystemFailure();
  const Fd ended(pipeEnds[0]);
  Fd running(Raised(pipeEnds[1]));
  const pid_t child = StartDecoding(input, result, running);
  running.Close();
  const bool exited = AwaitDecoding(child, ended);
  ResultHeader header{kDamaged, kNoDriver, 0, 0, 0};
  if (::pread(result.Get(), &header, sizeof header, 0) != sizeof header) header.outcome = kDamaged;
  if (!exited && header.outcome == kDecoded) header.outcome = kDamaged;
  switch (header.outcome) {
    case kNoneOfThese:
      return std::nullopt;
    case kDecoded:
      if (header.driver < kDriverCount) {
        if (std::optional<SectorImage> image = TakeResult(result, header)) return image;
      }
      break;
    case kNoDosGeometry:
      throw fat::Error(fat::Fault::kNotFat, "the image holds no diskette of a PC");
    default:
      break;
  }
  Damaged(header.driver);
}

}  // namespace kestovar::archive
