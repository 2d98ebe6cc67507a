/*
 * Routes DOS calls to the Drive that holds the letter, keeping only the letter map and the current
 * letter itself. OpenFile and CreateFile split the name and pass on the part without its drive,
 * while ListFiles goes to the current drive. Both constructors fold letters to upper case, and the
 * lookups rely on it.
 */
#include "host/drives/host_drives.h"

#include <algorithm>
#include <stdexcept>

#include "host/drives/dos_names.h"
#include "platform/failure.h"

namespace kestovar {
namespace {

constexpr int kLettersInAlphabet = 26;
// DOS reports at least the drives up to E, whether they exist or not.
constexpr int kFewestLogicalDrives = 5;

char UpperLetter(char letter) {
  const char upper =
      letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (upper < 'A' || upper > 'Z') throw std::invalid_argument("HostDrives: not a drive letter");
  return upper;
}

}  // namespace

HostDrives::HostDrives(const std::map<char, std::filesystem::path>& paths, char currentDrive,
                       const VolumeOpener& openVolume)
    : current_(UpperLetter(currentDrive)) {
  // If both 'A' and 'a' are given, the lower-case one sorts later and replaces the other.
  for (const auto& [letter, path] : paths) drives_[UpperLetter(letter)] = DriveAt(path, openVolume);
}

HostDrives::HostDrives(std::map<char, std::unique_ptr<Drive>> drives, char currentDrive)
    : current_(UpperLetter(currentDrive)) {
  // The pointers must not be null: later calls dereference them without a test.
  for (auto& entry : drives) drives_[UpperLetter(entry.first)] = std::move(entry.second);
}

Drive& HostDrives::DriveOf(char letter) {
  const auto mapped = drives_.find(letter);
  if (mapped == drives_.end()) throw HostFailure{kDiskNotReady};
  return *mapped->second;
}

std::unique_ptr<ByteSource> HostDrives::OpenFile(const Text& dosName) {
  const DosName parsed = ParseDosName(dosName);
  return DriveOf(parsed.drive.value_or(current_)).OpenFile(parsed.name);
}

std::unique_ptr<ByteSink> HostDrives::CreateFile(const Text& dosName) {
  const DosName parsed = ParseDosName(dosName);
  return DriveOf(parsed.drive.value_or(current_)).CreateFile(parsed.name);
}

std::vector<DirectoryEntry> HostDrives::ListFiles() { return DriveOf(current_).ListFiles(); }

int HostDrives::SelectDrive(int drive) {
  if (drive >= 0 && drive < kLettersInAlphabet) {
    const char letter = static_cast<char>('A' + drive);
    // An unmapped letter changes nothing and raises no error.
    if (drives_.contains(letter)) current_ = letter;
  }
  // The last key is the highest letter: F alone gives 6, while B alone gives 2, raised to 5.
  const int highestMapped = drives_.empty() ? 0 : drives_.rbegin()->first - 'A' + 1;
  return std::max(kFewestLogicalDrives, highestMapped);
}

int HostDrives::CurrentDrive() { return current_ - 'A'; }

std::optional<FreeSpace> HostDrives::GetFreeSpace(int drive) {
  if (drive < 0 || drive > kLettersInAlphabet) return std::nullopt;
  // Counts from 1 for A, with 0 for the current drive, so 2 gives B. An unmapped letter gives
  // nullopt here, where DriveOf would throw.
  const char letter = drive == 0 ? current_ : static_cast<char>('A' + drive - 1);
  const auto mapped = drives_.find(letter);
  if (mapped == drives_.end()) return std::nullopt;
  return mapped->second->GetFreeSpace();
}

}  // namespace kestovar
