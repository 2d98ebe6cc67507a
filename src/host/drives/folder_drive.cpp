#include "host/drives/folder_drive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "files/unique_fd.h"
#include "host/drives/dos_free_space.h"
#include "host/drives/dos_names.h"
#include "host/drives/file_source.h"
#include "host/drives/replacing_file_sink.h"
#include "host/io/host_errors.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

bool IsMissing(int error) { return error == ENOENT || error == ENOTDIR; }

struct HostFile {
  std::string hostName;
  std::string shortName;
};

// The regular files of a folder (a link to one counts), each with its short name. Hidden
// files and the sink's temporary files begin with a dot and are left out.
std::vector<HostFile> FolderFiles(const std::filesystem::path& folder) {
  std::vector<std::string> hostNames;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code statusError;
    if (name.starts_with('.') || !entry->is_regular_file(statusError)) continue;
    hostNames.push_back(std::move(name));
  }
  if (error) {
    throw HostFailure{IsMissing(error.value()) ? kDiskNotReady
                                               : DriveFailure(error.value(), Access::kRead)};
  }

  const std::vector<std::string> shortNames = ShortNames(hostNames);
  std::vector<HostFile> files;
  for (std::size_t i = 0; i < hostNames.size(); ++i) {
    if (!shortNames[i].empty()) files.push_back({hostNames[i], shortNames[i]});
  }
  return files;
}

std::optional<std::string> FindHostName(const std::vector<HostFile>& files,
                                        const std::string& shortName) {
  const auto found = std::find_if(files.begin(), files.end(), [&](const HostFile& file) {
    return file.shortName == shortName;
  });
  if (found == files.end()) return std::nullopt;
  return found->hostName;
}

}  // namespace

const std::filesystem::path& FolderDrive::Folder() const {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) throw HostFailure{kDiskNotReady};
  return folder_;
}

std::unique_ptr<ByteSource> FolderDrive::OpenFile(const std::string& shortName) {
  // A short name has no separator and is never "." or "..": it stays inside the folder.
  const std::filesystem::path& folder = Folder();
  const std::optional<std::string> hostName = FindHostName(FolderFiles(folder), shortName);
  if (!hostName) throw HostFailure{kFileNotFound};

  UniqueFd file(::open((folder / *hostName).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) {
    throw HostFailure{errno == ENOENT ? kFileNotFound : DriveFailure(errno, Access::kRead)};
  }
  return FileSource(std::move(file));
}

std::unique_ptr<ByteSink> FolderDrive::CreateFile(const std::string& shortName) {
  const std::filesystem::path& path = Folder();
  UniqueFd folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) {
    throw HostFailure{IsMissing(errno) ? kDiskNotReady : DriveFailure(errno, Access::kRead)};
  }

  // An existing file keeps its host name and its permissions; DOS refuses to write over a
  // read-only file although the folder would let a rename replace it (see ReplacingFile).
  const std::optional<std::string> existing = FindHostName(FolderFiles(path), shortName);
  return ReplacingFileSink::Create(path / existing.value_or(shortName));
}

std::vector<DirectoryEntry> FolderDrive::ListFiles() {
  std::vector<HostFile> files = FolderFiles(Folder());
  // A host folder has no order of its own; a fixed one makes labels reproducible.
  std::sort(files.begin(), files.end(),
            [](const HostFile& a, const HostFile& b) { return a.shortName < b.shortName; });
  std::vector<DirectoryEntry> entries;
  for (const HostFile& file : files) entries.push_back(DirectoryFields(file.shortName));
  return entries;
}

std::optional<FreeSpace> FolderDrive::GetFreeSpace() {
  std::error_code error;
  if (!std::filesystem::is_directory(folder_, error)) return std::nullopt;
  struct statvfs disk {};
  if (::statvfs(folder_.c_str(), &disk) != 0) {
    if (IsMissing(errno)) return std::nullopt;
    throw HostFailure{kDiskMediaError};
  }
  return DosFreeSpace(static_cast<std::uint64_t>(disk.f_blocks) * disk.f_frsize,
                      static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize);
}

}  // namespace kestovar
