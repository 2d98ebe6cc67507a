#include "batch/output_target.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "archive/diskette_extensions.h"
#include "drawing/replacing_picture.h"
#include "fat/boot_sector.h"
#include "fat/fat_error.h"
#include "host/command_line/replaced_output.h"
#include "host/io/unique_fd.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

std::optional<int> Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 ||
      !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(digits));
}

// The descriptor the name says by itself, without looking at the file system.
std::optional<int> DescriptorOfName(const fs::path& path) {
  const std::string name = path.lexically_normal().string();
  if (name == "/dev/stdout") return STDOUT_FILENO;
  if (name == "/dev/stderr") return STDERR_FILENO;
  for (const std::string& folder :
       {std::string("/dev/fd/"), std::string("/proc/self/fd/"),
        std::string("/proc/thread-self/fd/"), "/proc/" + std::to_string(::getpid()) + "/fd/"}) {
    if (name.starts_with(folder)) return Number(std::string_view(name).substr(folder.size()));
  }
  return std::nullopt;
}

template <std::size_t N>
bool HasExtension(const fs::path& path, const std::array<std::string_view, N>& extensions) {
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::ranges::find(extensions, extension) != extensions.end();
}

// What the name, or the file a link leads to, says the file holds: "" for anything else.
std::string_view DisketteNameKind(const fs::path& path) {
  for (const fs::path& name : {path, drawing::LinkedFile(path)}) {
    if (HasExtension(name, archive::kImageExtensions)) return "a diskette image's name";
    if (HasExtension(name, archive::kArchiveExtensions)) return "an archive's name";
  }
  return "";
}

// Whether the file begins with a boot sector of a FAT12 or FAT16 volume.
bool HoldsFatVolume(const fs::path& path) {
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  std::array<std::uint8_t, fat::kBootSectorBytes> sector{};
  if (!file.Valid() ||
      ::pread(file.Get(), sector.data(), sector.size(), 0) != static_cast<ssize_t>(sector.size())) {
    return false;
  }
  try {
    fat::ParseBootSector(sector);
    return true;
  } catch (const fat::Error&) {
    return false;
  }
}

}  // namespace

std::optional<int> DescriptorNamed(const fs::path& path) {
  if (path == "-") return STDOUT_FILENO;
  fs::path name = path;
  for (int hop = 0; hop < 40; ++hop) {
    if (const std::optional<int> descriptor = DescriptorOfName(name)) return descriptor;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(name, error))) return std::nullopt;
    const fs::path to = fs::read_symlink(name, error);
    if (error) return std::nullopt;
    name = to.is_absolute() ? to : name.parent_path() / to;
  }
  return std::nullopt;
}

std::optional<struct stat> OutputStatus(const fs::path& path) {
  struct stat status {};
  if (const std::optional<int> descriptor = DescriptorNamed(path)) {
    if (::fstat(*descriptor, &status) != 0) return std::nullopt;
  } else if (::stat(path.c_str(), &status) != 0) {
    return std::nullopt;
  }
  return status;
}

std::string OutputRefusal(const fs::path& path) {
  const std::string name = path.string();
  const std::optional<int> descriptor = DescriptorNamed(path);
  if (descriptor) {
    const int flags = ::fcntl(*descriptor, F_GETFL);
    if (flags < 0) return name + ": " + std::strerror(errno);
    if ((flags & O_ACCMODE) == O_RDONLY) return name + ": not open for writing";
  } else if (const std::string_view kind = DisketteNameKind(path); !kind.empty()) {
    return name + ": " + std::string(kind) + "; the labels go to a .prn, .pdf, .png or .svg file";
  }
  const std::optional<struct stat> status = OutputStatus(path);
  if (!status) return "";
  if (S_ISBLK(status->st_mode)) return name + ": a drive, not a file for labels";
  if (!S_ISREG(status->st_mode)) return "";
  // A descriptor's file is read through its own name: the descriptor may be write-only.
  const fs::path file =
      descriptor ? fs::path("/proc/self/fd/" + std::to_string(*descriptor)) : path;
  if (HoldsFatVolume(file)) return name + ": holds a diskette's FAT volume, never replaced";
  if (descriptor) return "";
  return ReplacedOutputRefusal(path);
}

}  // namespace kestovar
