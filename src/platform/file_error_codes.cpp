// FileErrorCode: anything the table does not name is the
// general device error 57.
#include "platform/file_error_codes.hpp"

#include <cerrno>

#include "base/error.hpp"

namespace tolv {

int FileErrorCode(int osError, bool fileExisted) {
  switch (osError) {
    case ENOENT:
    case ENOTDIR:
      return kErrPathNotFound;
    case EISDIR:
      return kErrPathAccess;
    case EACCES:
    case EPERM:
      return fileExisted ? kErrPathAccess : kErrPermissionDenied;
    case EROFS:
    case ETXTBSY:
    case EBUSY:
      return kErrPermissionDenied;
    case ENOSPC:
    case EDQUOT:
      return kErrDiskFull;
    case EIO:
      return kErrDiskMedia;
    default:
      return kErrDeviceIo;
  }
}

}  // namespace tolv
