#include "archive/disk_image_file.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

// libdsk's header uses size_t without including its definition.
#include <libdsk.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>

#include "fat/fat_error.h"

namespace kestovar::archive {
namespace {

// The largest diskette decoded: far above any diskette's 2.88 MB, so that a file claiming
// an absurd geometry cannot take the memory.
constexpr std::uint64_t kLargestImage = 64ull << 20;
// A decoding that takes longer is stuck in a damaged file.
constexpr int kLongestDecodingMs = 20000;

struct Driver {
  const char* name;
  ImageKind kind;
};
constexpr Driver kDrivers[] = {
    {"imd", ImageKind::kImageDisk}, {"tele", ImageKind::kTeleDisk}, {"copyqm", ImageKind::kCopyQm}};
constexpr std::uint32_t kNoDriver = 0xFFFFFFFF;

enum Outcome : std::uint32_t { kDecoded, kNoneOfThese, kDamaged, kNoDosGeometry };

// What the decoding process leaves at the start of its result file, followed by the numbers of
// the unreadable sectors (one std::uint32_t for each sector) and the sectors themselves.
struct ResultHeader {
  std::uint32_t outcome;
  std::uint32_t driver;  // the index of the driver that took the file, or kNoDriver
  std::uint32_t sectorSize;
  std::uint32_t unreadableCount;
  std::uint64_t sectors;
};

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
  if (file.Get() < 0) SystemFailure();
  while (!bytes.empty()) {
    const ssize_t count = ::write(file.Get(), bytes.data(), bytes.size());
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) SystemFailure();
    bytes = bytes.subspan(static_cast<std::size_t>(count));
  }
  ::fcntl(file.Get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL);
}

// --- The decoding process: it touches nothing of its parent but the result file. ---

void PutHeader(int result, const ResultHeader& header) {
  // A header that fails to arrive reads as damage.
  const ssize_t written = ::pwrite(result, &header, sizeof header, 0);
  static_cast<void>(written);
}

Outcome ReadSectors(DSK_PDRIVER driver, std::uint32_t index, int result) {
  DSK_GEOMETRY geometry{};
  if (dsk_getgeom(driver, &geometry) != DSK_ERR_OK) return kNoDosGeometry;
  // DOS numbers the sectors side by side on each cylinder.
  geometry.dg_sidedness = SIDES_ALT;
  const std::uint64_t sectors =
      std::uint64_t{geometry.dg_cylinders} * geometry.dg_heads * geometry.dg_sectors;
  const std::uint64_t sectorSize = geometry.dg_secsize;
  if (sectors == 0 || sectorSize < 128 || sectorSize > 8192 ||
      sectors * sectorSize > kLargestImage) {
    return kNoDosGeometry;
  }
  const std::uint64_t listBytes = sectors * sizeof(std::uint32_t);
  const std::uint64_t total = sizeof(ResultHeader) + listBytes + sectors * sectorSize;
  if (::ftruncate(result, static_cast<off_t>(total)) != 0) return kDamaged;
  void* mapped = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, result, 0);
  if (mapped == MAP_FAILED) return kDamaged;
  auto* base = static_cast<std::uint8_t*>(mapped);
  auto* unreadable = reinterpret_cast<std::uint32_t*>(base + sizeof(ResultHeader));
  std::uint8_t* data = base + sizeof(ResultHeader) + listBytes;
  std::uint32_t unreadableCount = 0;
  for (std::uint64_t sector = 0; sector < sectors; ++sector) {
    std::uint8_t* into = data + sector * sectorSize;
    if (dsk_lread(driver, &geometry, into, static_cast<dsk_lsect_t>(sector)) != DSK_ERR_OK) {
      std::memset(into, 0, sectorSize);
      unreadable[unreadableCount++] = static_cast<std::uint32_t>(sector);
    }
  }
  const ResultHeader header{kDecoded, index, static_cast<std::uint32_t>(sectorSize),
                            unreadableCount, sectors};
  std::memcpy(base, &header, sizeof header);
  return kDecoded;
}

Outcome Decode(const char* name, int result) {
  for (std::uint32_t index = 0; index < std::size(kDrivers); ++index) {
    // Each driver is named before it tries, so that a decoding that dies names the kind.
    PutHeader(result, {kDamaged, index, 0, 0, 0});
    DSK_PDRIVER driver = nullptr;
    const dsk_err_t opened = dsk_open(&driver, name, kDrivers[index].name, nullptr);
    if (opened == DSK_ERR_NOTME || opened == DSK_ERR_NODRVR) continue;
    if (opened != DSK_ERR_OK || driver == nullptr) return kDamaged;
    const Outcome outcome = ReadSectors(driver, index, result);
    if (outcome != kDecoded) PutHeader(result, {outcome, index, 0, 0, 0});
    dsk_close(&driver);
    return outcome;
  }
  PutHeader(result, {kNoneOfThese, kNoDriver, 0, 0, 0});
  return kNoneOfThese;
}

[[noreturn]] void RunDecoding(const char* name, int result) {
  // The parent's handlers (removing its temporary files, restoring the terminal) are not this
  // process's to run, nor are the terminal's keys: Ctrl+C is the parent's to handle.
  for (int signal = 1; signal < NSIG; ++signal) {
    if (signal != SIGKILL && signal != SIGSTOP) ::signal(signal, SIG_DFL);
  }
  sigset_t none;
  sigemptyset(&none);
  ::sigprocmask(SIG_SETMASK, &none, nullptr);
  ::setpgid(0, 0);
  // libdsk reports progress and complaints on the standard streams, which are the screen.
  const int nowhere = ::open("/dev/null", O_RDWR);
  for (int stream = 0; stream <= 2; ++stream) ::dup2(nowhere, stream);
  // What libdsk unpacks for itself stays in memory where the system has a place for it.
  if (::access("/dev/shm", W_OK) == 0) ::setenv("TMPDIR", "/dev/shm", 1);
  ::_exit(static_cast<int>(Decode(name, result)));
}

// --- The parent's side. ---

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
                   driver < std::size(kDrivers)
                       ? "the " + std::string(KindName(kDrivers[driver].kind)) + " file is damaged"
                       : "the image file is damaged");
}

SectorImage TakeResult(const Fd& result, const ResultHeader& header) {
  const std::uint64_t listBytes = header.sectors * sizeof(std::uint32_t);
  const std::uint64_t total = sizeof(ResultHeader) + listBytes + header.sectors * header.sectorSize;
  void* mapped = ::mmap(nullptr, total, PROT_READ, MAP_SHARED, result.Get(), 0);
  if (mapped == MAP_FAILED) SystemFailure();
  const auto* base = static_cast<const std::uint8_t*>(mapped);
  const auto* unreadable = reinterpret_cast<const std::uint32_t*>(base + sizeof(ResultHeader));
  const std::uint8_t* data = base + sizeof(ResultHeader) + listBytes;
  SectorImage image;
  image.kind = kDrivers[header.driver].kind;
  image.sectorSize = header.sectorSize;
  image.unreadableSectors.assign(unreadable, unreadable + header.unreadableCount);
  image.bytes.assign(data, data + header.sectors * header.sectorSize);
  ::munmap(mapped, total);
  return image;
}

}  // namespace

// libdsk is decoded in a process of its own: it keeps its state in globals, writes to the
// standard streams, and a damaged file can crash or hang it; none of that may reach the
// program, which sees such a file as damaged.
std::optional<SectorImage> DecodeDiskImageFile(std::span<const std::uint8_t> bytes) {
  const Fd input(::memfd_create("diskette", MFD_CLOEXEC | MFD_ALLOW_SEALING));
  FillMemoryFile(input, bytes);
  const std::string name = "/proc/self/fd/" + std::to_string(input.Get());
  const Fd result(::memfd_create("diskette sectors", MFD_CLOEXEC));
  if (result.Get() < 0) SystemFailure();
  int pipeEnds[2];
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) SystemFailure();
  const Fd ended(pipeEnds[0]);
  Fd running(pipeEnds[1]);

  sigset_t all;
  sigset_t previous;
  sigfillset(&all);
  ::pthread_sigmask(SIG_SETMASK, &all, &previous);
  const pid_t child = ::fork();
  if (child == 0) RunDecoding(name.c_str(), result.Get());
  const int forkError = errno;
  ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  if (child < 0) throw fat::Error(fat::Fault::kUnreadable, std::strerror(forkError), forkError);
  running.Close();

  const bool exited = AwaitDecoding(child, ended);
  ResultHeader header{kDamaged, kNoDriver, 0, 0, 0};
  if (::pread(result.Get(), &header, sizeof header, 0) != sizeof header) header.outcome = kDamaged;
  if (!exited && header.outcome == kDecoded) header.outcome = kDamaged;
  switch (header.outcome) {
    case kNoneOfThese:
      return std::nullopt;
    case kDecoded:
      if (header.driver < std::size(kDrivers)) return TakeResult(result, header);
      break;
    case kNoDosGeometry:
      throw fat::Error(fat::Fault::kNotFat, "the image holds no diskette of a PC");
    default:
      break;
  }
  Damaged(header.driver);
}

}  // namespace kestovar::archive
