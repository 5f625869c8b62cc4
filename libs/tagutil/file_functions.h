#pragma once
// Opening files the library's way, with an error message: the helpers every family of the
// library opens its files through.
#include <cstdint>
#include <cstdio>

#include "libs/common/crt_files.h"

namespace tagutil {

namespace crt = qmcommon::crt;

// The message of a file that cannot be opened: an invalid argument (EINVAL) or too many
// open files get their own texts; any other error shows string `messageId` (none for 0).
void ShowOpenFailure(int err, int32_t messageId);

// qmcommon::Open, and on failure (-1) the message: an invalid argument or too many open
// files always get their own texts; any other error shows string `messageId` (none for 0).
int32_t OpenWithMessage(const char* path, int32_t flags, int32_t permission, int32_t messageId);

// qmcommon::FOpen (text mode without "b"), with the failure messages of OpenWithMessage.
std::FILE* FOpenWithMessage(const char* path, const char* mode, int32_t messageId);

// The drive type (win::DRIVE_...) of the root "%c:\" of drive index `index` (0 for A).
uint32_t DriveTypeOfIndex(int32_t index);

}  // namespace tagutil
