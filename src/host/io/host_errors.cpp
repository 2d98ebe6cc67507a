#include "host/io/host_errors.h"

#include <cerrno>

#include "platform/failure.h"

namespace kestovar {

int DriveFailure(int error, Access access) {
  switch (error) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    case EROFS:
    case EACCES:
    case EPERM:
    case ETXTBSY:
      return access == Access::kWrite ? kDiskWriteProtect : kDiskMediaError;
    default:
      return kDiskMediaError;
  }
}

int PrinterOpenFailure(int error) {
  switch (error) {
    case ENOENT:  // a device that is not plugged in, or a folder that is gone
    case ENXIO:   // a device without its hardware, or a pipe that nobody reads
    case ENODEV:
      return kDiskNotReady;
    case EMFILE:
    case ENFILE:
      return kTooManyFiles;
    default:
      return PrinterFailure(error);
  }
}

int PrinterFailure(int error) {
  switch (error) {
    case ETIMEDOUT:
      return kDeviceTimeout;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
      return kDiskFull;
    default:
      return kDiskMediaError;
  }
}

void ThrowDriveFailure(int error, Access access) { throw HostFailure{DriveFailure(error, access)}; }

}  // namespace kestovar
