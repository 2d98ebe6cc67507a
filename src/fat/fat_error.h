#pragma once

#include <stdexcept>
#include <string>

namespace kestovar::fat {

enum class Fault {
  kNotFat,      // the boot sector describes no FAT12 or FAT16 volume
  kDamaged,     // the volume contradicts itself or points outside itself
  kUnreadable,  // the image or device could not be read; systemError says why
  kUnwritable,  // the image or device could not be written; systemError says why
  kFull,        // no room left for the file's clusters
  kDirectoryFull,
  kReadOnly,  // the volume or the file is not to be written
};

// Every way a volume can fail; nothing else is thrown for the volume's own content.
class Error : public std::runtime_error {
 public:
  Error(Fault fault, const std::string& what, int systemError = 0)
      : std::runtime_error(what), fault_(fault), systemError_(systemError) {}

  Fault fault() const { return fault_; }
  int systemError() const { return systemError_; }

 private:
  Fault fault_;
  int systemError_;
};

}  // namespace kestovar::fat
