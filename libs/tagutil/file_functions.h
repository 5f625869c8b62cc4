#pragma once
// Opening files the library's way, with an error message: the helpers every family of the
// library opens its files through.
#include <cstdint>
#include <cstdio>

namespace tagutil {

// The run-time library's open flags and permission bits, with their Windows values.
namespace crt {
constexpr int32_t kRdOnly = 0x0000;
constexpr int32_t kWrOnly = 0x0001;
constexpr int32_t kRdWr = 0x0002;
constexpr int32_t kAppend = 0x0008;
constexpr int32_t kCreat = 0x0100;
constexpr int32_t kTrunc = 0x0200;
constexpr int32_t kExcl = 0x0400;
constexpr int32_t kText = 0x4000;
constexpr int32_t kBinary = 0x8000;
constexpr int32_t kSRead = 0x0100;
constexpr int32_t kSWrite = 0x0080;
}  // namespace crt

// The message of a file that cannot be opened: an invalid argument (EINVAL) or too many
// open files get their own texts; any other error shows string `messageId` (none for 0).
void ShowOpenFailure(int err, int32_t messageId);

// Opens a file by Windows path with the run-time library's flags and permission (0: read
// and write) and returns a host file descriptor (close it with ::close). A write refused
// by the platform (read-only drive or file) fails as on Windows. On failure returns -1
// after the message: an invalid argument or too many open files always get their own
// texts; any other error shows string `messageId` (none for 0). Sharing is not enforced.
int32_t OpenWithMessage(const char* path, int32_t flags, int32_t permission, int32_t messageId);

// Opens a stream by Windows path with a stream mode ("r", "w" or "a", "+" and "b"
// anywhere; the first of r, w, a decides, none of them reads), with the failure
// messages of OpenWithMessage. Without "b" the stream is in text mode: CR LF reads as
// LF, and LF is written as CR LF. Null on failure.
std::FILE* FOpenWithMessage(const char* path, const char* mode, int32_t messageId);

// The drive type (win::DRIVE_...) of the root "%c:\" of drive index `index` (0 for A).
uint32_t DriveTypeOfIndex(int32_t index);

}  // namespace tagutil
