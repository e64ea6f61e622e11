// What a failed system call on a report file means to the program: the OS
// error number turned into the error code the fatal error report shows. Kept
// apart from the calls so the whole mapping can be checked as a table.
#pragma once

namespace tolv {

// The error code for OS error `osError` (an errno value). `fileExisted` tells
// a read-only file that exists (75) from a directory where nothing may be
// created (70) when the system answers "permission denied" to both.
int FileErrorCode(int osError, bool fileExisted);

}  // namespace tolv
