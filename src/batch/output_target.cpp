/*
 * Decides what an output name refers to and whether labels may be written there. A name is first
 * matched against the descriptor names, following links step by step; a match is judged by its
 * open descriptor, the rest by extension and then by CheckTarget. OutputStatus uses the same
 * descriptor test, so both answers about one name agree on what it is.
 */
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
#include "drawing/output_format.h"
#include "files/linked_file.h"
#include "files/target_check.h"

namespace kestovar {
namespace {

namespace fs = std::filesystem;

// At most nine digits are taken, so the value, up to 999999999, fits an int and stoi cannot throw.
// Empty text or a stray character gives nullopt.
std::optional<int> Number(std::string_view digits) {
  if (digits.empty() || digits.size() > 9 ||
      !std::ranges::all_of(digits, [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoi(std::string(digits));
}

// The descriptor the name says by itself, without looking at the file system.
std::optional<int> DescriptorOfName(const fs::path& path) {
  // Normalising first lets "/dev/./stdout" match as well.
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
  // The extension keeps its dot and is lowered before the comparison: "DISK.IMG" is looked up as
  // ".img", so the array's entries must be lower case.
  std::string extension = path.extension().string();
  std::ranges::transform(extension, extension.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return std::ranges::find(extensions, extension) != extensions.end();
}

// What the name, or the file a link leads to, says the file holds: "" for anything else.
std::string_view DisketteNameKind(const fs::path& path) {
  for (const fs::path& name : {path, LinkedFile(path)}) {
    if (HasExtension(name, archive::kImageExtensions)) return "a diskette image's name";
    if (HasExtension(name, archive::kArchiveExtensions)) return "an archive's name";
  }
  return "";
}

}  // namespace

std::optional<int> DescriptorNamed(const fs::path& path) {
  if (path == "-") return STDOUT_FILENO;
  fs::path name = path;
  for (int hop = 0; hop < 40; ++hop) {
    // The name is tested before its link is read: /proc/self/fd/1 is itself a link, and following
    // it would lead past the descriptor to the open file. The hop limit ends a loop of links.
    if (const std::optional<int> descriptor = DescriptorOfName(name)) return descriptor;
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(name, error))) return std::nullopt;
    const fs::path to = fs::read_symlink(name, error);
    if (error) return std::nullopt;
    // A relative link counts from the folder that holds it: /tmp/out leading to "a.prn" becomes
    // /tmp/a.prn.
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

std::string OutputRefusal(const fs::path& path, const RunInputs& inputs) {
  const std::string name = path.string();
  if (const std::optional<int> descriptor = DescriptorNamed(path)) {
    // fcntl fails for a descriptor that is not open, and its flags show one opened for reading
    // alone, before anything is written.
    const int flags = ::fcntl(*descriptor, F_GETFL);
    if (flags < 0) return name + ": " + std::strerror(errno);
    if ((flags & O_ACCMODE) == O_RDONLY) return name + ": not open for writing";
    return CheckDescriptor(path, *descriptor, inputs).line;
  }
  if (const std::string_view kind = DisketteNameKind(path); !kind.empty()) {
    return name + ": " + std::string(kind) + "; the labels go to a .prn, .pdf, .png or .svg file";
  }
  // A stream may go into a FIFO or a printer's device; anything else is replaced.
  const std::optional<struct stat> status = OutputStatus(path);
  const bool intoDevice = status && (S_ISFIFO(status->st_mode) || S_ISCHR(status->st_mode));
  // A name with a drawing format counts as replacing even when it is a device.
  const Writing writing =
      !drawing::FormatOfPath(path) && intoDevice ? Writing::kStreaming : Writing::kReplacing;
  return CheckTarget(path, inputs, writing).refusal.line;
}

}  // namespace kestovar
