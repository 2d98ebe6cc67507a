/*
 * Serves DOS file calls from host folders, and hands a letter over to an ImageDrive when its path
 * is a regular file or a block device. OpenFile, CreateFile, ListFiles and GetFreeSpace ask
 * ImageOf first and go on to the folder only when it returns null. On the folder side a DOS name
 * is looked up among short names made from a fresh directory listing, so host changes show at the
 * next call. current_ stands in for a missing drive prefix, and all the letter-keyed members hold
 * upper-case letters.
 */
#include "host/drives/folder_drives.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>

#include "host/drives/dos_free_space.h"
#include "host/drives/dos_names.h"
#include "host/drives/file_source.h"
#include "host/drives/replacing_file_sink.h"
#include "host/io/host_errors.h"
#include "host/io/unique_fd.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

constexpr int kLettersInAlphabet = 26;
// DOS reports at least the drives up to E, whether they exist or not.
constexpr int kFewestLogicalDrives = 5;

// Folds by arithmetic, so the locale plays no part. Anything that is not a letter, such as '1',
// throws out of the constructor.
char UpperLetter(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper < 'A' || upper > 'Z') throw std::invalid_argument("FolderDrives: not a drive letter");
  return upper;
}

// ENOTDIR counts as missing too: a path gives it when one of its parents is not a folder.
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
  // The error_code forms do not throw: a failed open or increment leaves error set, which ends the
  // loop and becomes a drive failure below.
  for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    std::string name = entry->path().filename().string();
    std::error_code statusError;
    // An entry whose status cannot be read, such as a dangling link, is skipped and does not fail
    // the whole listing.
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
    // The two lists match by index. A host file whose short name comes back empty is dropped, so
    // it can be neither listed nor opened.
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

// An image file or a block device; anything else (a folder, or nothing yet) is a folder drive.
bool HoldsVolume(const std::filesystem::path& path) {
  // status follows links, and with an error_code a missing path gives a type that passes neither
  // test, so the answer is false without an exception.
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  return std::filesystem::is_regular_file(status) || std::filesystem::is_block_file(status);
}

}  // namespace

FolderDrives::FolderDrives(std::map<char, std::filesystem::path> folders, char currentDrive,
                           VolumeOpener openVolume)
    : openVolume_(std::move(openVolume)), current_(UpperLetter(currentDrive)) {
  for (auto& [letter, folder] : folders) {
    const char upper = UpperLetter(letter);
    std::error_code error;
    if (HoldsVolume(folder)) {
      AddImage(upper, folder);
    } else if (!std::filesystem::exists(folder, error)) {
      // Only a path found absent here can turn into an image later; one that is a folder now stays
      // a folder drive.
      absentAtStart_.insert(upper);
    }
    // The move comes last because the checks above and AddImage still read the path.
    folders_[upper] = std::move(folder);
  }
}

void FolderDrives::AddImage(char letter, const std::filesystem::path& path) {
  // The lambda holds its own copies of the opener and the path, so it does not depend on this
  // object or on folders_ staying put.
  images_.emplace(letter, ImageDrive([openVolume = openVolume_, path](fat::Access access) {
                    return openVolume(path, access);
                  }));
}

ImageDrive* FolderDrives::ImageOf(char letter) {
  auto image = images_.find(letter);
  // A path absent at start is tested again at each call until a file or device appears. The letter
  // then leaves absentAtStart_ and stays an image drive, even if the path goes away again. at()
  // finds the letter because the constructor enters absent paths in folders_ as well.
  if (image == images_.end() && absentAtStart_.contains(letter) &&
      HoldsVolume(folders_.at(letter))) {
    absentAtStart_.erase(letter);
    AddImage(letter, folders_.at(letter));
    image = images_.find(letter);
  }
  return image == images_.end() ? nullptr : &image->second;
}

const std::filesystem::path& FolderDrives::DriveFolder(char letter) const {
  const auto mapped = folders_.find(letter);
  std::error_code error;
  // Tested at each call, so a folder that disappears makes the drive not ready and one that comes
  // back makes it work again.
  if (mapped == folders_.end() || !std::filesystem::is_directory(mapped->second, error)) {
    throw HostFailure{kDiskNotReady};
  }
  return mapped->second;
}

FolderDrives::Location FolderDrives::Locate(const Text& dosName) const {
  // The parsed name has no separator and is never "." or "..": it stays inside the folder.
  DosName parsed = ParseDosName(dosName);
  return Location{DriveFolder(parsed.drive.value_or(current_)), std::move(parsed.name)};
}

std::unique_ptr<ByteSource> FolderDrives::OpenFile(const Text& dosName) {
  const DosName parsed = ParseDosName(dosName);
  if (ImageDrive* image = ImageOf(parsed.drive.value_or(current_))) {
    return image->OpenFile(parsed.name);
  }
  const Location location = Locate(dosName);
  const std::optional<std::string> hostName =
      FindHostName(FolderFiles(location.folder), location.name);
  if (!hostName) throw HostFailure{kFileNotFound};

  UniqueFd file(::open((location.folder / *hostName).c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.Valid()) {
    // The file can be deleted between the listing and the open; that reads as not found, like a
    // name that was never there.
    throw HostFailure{errno == ENOENT ? kFileNotFound : DriveFailure(errno, Access::kRead)};
  }
  return FileSource(std::move(file));
}

std::unique_ptr<ByteSink> FolderDrives::CreateFile(const Text& dosName) {
  const DosName parsed = ParseDosName(dosName);
  if (ImageDrive* image = ImageOf(parsed.drive.value_or(current_))) {
    return image->CreateFile(parsed.name);
  }
  const Location location = Locate(dosName);
  // The access check, the stat and the sink all work relative to this descriptor, so they stay
  // with one folder even if its path is renamed meanwhile.
  UniqueFd folder(::open(location.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (!folder.Valid()) {
    throw HostFailure{IsMissing(errno) ? kDiskNotReady : DriveFailure(errno, Access::kRead)};
  }

  // An existing file keeps its host name and its permissions; DOS refuses to write over a
  // read-only file although the folder would let a rename replace it.
  const std::optional<std::string> existing =
      FindHostName(FolderFiles(location.folder), location.name);
  std::optional<mode_t> mode;
  if (existing) {
    // AT_EACCESS tests with the effective user, as a real open would. ENOENT passes: the file
    // vanished after the listing and is simply made again.
    if (::faccessat(folder.Get(), existing->c_str(), W_OK, AT_EACCESS) != 0 && errno != ENOENT) {
      ThrowDriveFailure(errno, Access::kWrite);
    }
    struct stat status {};
    // The mask keeps the nine permission bits and drops the file type: 0100644 becomes 0644. If
    // the stat fails, mode stays empty, as for a new file.
    if (::fstatat(folder.Get(), existing->c_str(), &status, 0) == 0) mode = status.st_mode & 0777;
  }
  return ReplacingFileSink::Create(std::move(folder), existing.value_or(location.name), mode);
}

std::vector<DirectoryEntry> FolderDrives::ListFiles() {
  if (ImageDrive* image = ImageOf(current_)) return image->ListFiles();
  std::vector<HostFile> files = FolderFiles(DriveFolder(current_));
  // A host folder has no order of its own; a fixed one makes labels reproducible.
  std::sort(files.begin(), files.end(),
            [](const HostFile& a, const HostFile& b) { return a.shortName < b.shortName; });
  std::vector<DirectoryEntry> entries;
  for (const HostFile& file : files) entries.push_back(DirectoryFields(file.shortName));
  return entries;
}

int FolderDrives::SelectDrive(int drive) {
  if (drive >= 0 && drive < kLettersInAlphabet) {
    const char letter = static_cast<char>('A' + drive);
    // A letter without a drive leaves the current one as it was, and the caller gets the usual
    // count, not an error.
    if (folders_.contains(letter)) current_ = letter;
  }
  // The map is ordered by letter, so its last key is the highest. With A and H mapped the result
  // is 8; with A and C it is 3, raised to 5.
  const int highestMapped = folders_.empty() ? 0 : folders_.rbegin()->first - 'A' + 1;
  return std::max(kFewestLogicalDrives, highestMapped);
}

int FolderDrives::CurrentDrive() { return current_ - 'A'; }

std::optional<FreeSpace> FolderDrives::GetFreeSpace(int drive) {
  if (drive < 0 || drive > kLettersInAlphabet) return std::nullopt;
  // Here 0 is the current drive and 1 is A, unlike SelectDrive, where 0 is A. So 3 gives 'A' + 2,
  // which is C, and 26 is still valid as Z.
  const char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  if (ImageDrive* image = ImageOf(letter)) return image->GetFreeSpace();
  const auto mapped = folders_.find(letter);
  std::error_code error;
  if (mapped == folders_.end() || !std::filesystem::is_directory(mapped->second, error)) {
    return std::nullopt;
  }
  struct statvfs disk {};
  if (::statvfs(mapped->second.c_str(), &disk) != 0) {
    // The folder can also vanish after the check above, and gets the same answer.
    if (IsMissing(errno)) return std::nullopt;
    throw HostFailure{kDiskMediaError};
  }
  // Both block counts are in units of f_frsize, and the casts make the products 64 bits wide.
  // f_bavail leaves out blocks reserved for privileged users.
  return DosFreeSpace(static_cast<std::uint64_t>(disk.f_blocks) * disk.f_frsize,
                      static_cast<std::uint64_t>(disk.f_bavail) * disk.f_frsize);
}

}  // namespace kestovar
