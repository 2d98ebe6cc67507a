// kestovar-decode-diskette: the program's decoding process for ImageDisk, TeleDisk and CopyQM
// files. libdsk decodes the image at kInputFd into the result file at kResultFd; the process
// touches nothing else, confined before it reads the first byte, and whatever libdsk does with
// a damaged file ends with it.
#include <sys/mman.h>
#include <unistd.h>

// libdsk's header uses size_t without including its definition.
#include <libdsk.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>

#include "archive/decoder/confinement.h"
#include "archive/decoding_protocol.h"
#include "fat/boot_sector.h"
#include "fat/fat_error.h"

namespace {

using namespace kestovar::archive::decoding;

void PutHeader(const ResultHeader& header) {
  // A header that fails to arrive reads as damage.
  const ssize_t written = ::pwrite(kResultFd, &header, sizeof header, 0);
  static_cast<void>(written);
}

bool HasLayout(std::span<const std::uint8_t, kestovar::fat::kBootSectorBytes> boot) {
  try {
    kestovar::fat::ParseBootSector(boot);
    return true;
  } catch (const kestovar::fat::Error&) {
    return false;
  }
}

// DOS 1 wrote no layout into the boot sector, and libdsk then guesses the geometry of another
// machine's diskette; the media byte opening the FAT gives it, as for the raw image.
std::optional<dsk_format_t> Dos1Format(DSK_PDRIVER driver) {
  DSK_GEOMETRY probe{};
  if (dg_stdformat(&probe, FMT_160K, nullptr, nullptr) != DSK_ERR_OK) return std::nullopt;
  std::array<std::uint8_t, kestovar::fat::kBootSectorBytes> boot{};
  std::array<std::uint8_t, kestovar::fat::kBootSectorBytes> fat{};
  if (dsk_pread(driver, &probe, boot.data(), 0, 0, 1) != DSK_ERR_OK ||
      dsk_pread(driver, &probe, fat.data(), 0, 0, 2) != DSK_ERR_OK || HasLayout(boot) ||
      fat[1] != 0xFF || fat[2] != 0xFF) {
    return std::nullopt;
  }
  switch (fat[0]) {
    case 0xFE:
      return FMT_160K;
    case 0xFC:
      return FMT_180K;
    case 0xFF:
      return FMT_320K;
    case 0xFD:
      return FMT_360K;
    default:
      return std::nullopt;
  }
}

bool GetGeometry(DSK_PDRIVER driver, DSK_GEOMETRY* geometry) {
  if (const std::optional<dsk_format_t> format = Dos1Format(driver)) {
    return dg_stdformat(geometry, *format, nullptr, nullptr) == DSK_ERR_OK;
  }
  return dsk_getgeom(driver, geometry) == DSK_ERR_OK;
}

Outcome ReadSectors(DSK_PDRIVER driver, std::uint32_t index) {
  DSK_GEOMETRY geometry{};
  if (!GetGeometry(driver, &geometry)) return kNoDosGeometry;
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
  if (::ftruncate(kResultFd, static_cast<off_t>(total)) != 0) return kDamaged;
  void* mapped = ::mmap(nullptr, total, PROT_READ | PROT_WRITE, MAP_SHARED, kResultFd, 0);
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

Outcome Decode() {
  for (std::uint32_t index = 0; index < kDriverCount; ++index) {
    // Each driver is named before it tries, so that a decoding that dies names the kind.
    PutHeader({kDamaged, index, 0, 0, 0});
    DSK_PDRIVER driver = nullptr;
    const dsk_err_t opened = dsk_open(&driver, kInputName, kDriverNames[index], nullptr);
    if (opened == DSK_ERR_NOTME || opened == DSK_ERR_NODRVR) continue;
    if (opened != DSK_ERR_OK || driver == nullptr) return kDamaged;
    const Outcome outcome = ReadSectors(driver, index);
    if (outcome != kDecoded) PutHeader({outcome, index, 0, 0, 0});
    dsk_close(&driver);
    return outcome;
  }
  PutHeader({kNoneOfThese, kNoDriver, 0, 0, 0});
  return kNoneOfThese;
}

}  // namespace

// Whatever libdsk leaves behind ends with the process, unexamined.
int main() {
  if (!ConfineDecoding()) {
    PutHeader({kUnconfined, kNoDriver, 0, 0, 0});
    ::_exit(kUnconfined);
  }
  ::_exit(static_cast<int>(Decode()));
}
