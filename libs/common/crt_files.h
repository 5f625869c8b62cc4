#pragma once
// The C run-time library's file calls by Windows path: _open with its flags and
// permission bits, and fopen with its stream modes, text mode included.
#include <cstdint>
#include <cstdio>

namespace qmcommon {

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

// _open: opens a file by Windows path with the run-time library's flags and permission
// (0: read and write) and returns a host file descriptor (close it with ::close), or -1
// with errno set: EINVAL for a null path or contradictory flags, EACCES for a write the
// platform refuses (read-only drive or file). Sharing is not enforced.
int32_t Open(const char* path, int32_t flags, int32_t permission);

// fopen: opens a stream by Windows path with a stream mode ("r", "w" or "a", "+" and "b"
// anywhere; the first of r, w, a decides, none of them reads). Without "b" the stream is
// in text mode: CR LF reads as LF, and LF is written as CR LF. Null with errno set on
// failure (EINVAL for a null path or mode).
std::FILE* FOpen(const char* path, const char* mode);

// A stream in the run-time library's text mode over a binary one (of the C library mode
// `mode`), which it takes over: closing it closes the binary stream. Positions are those of
// the binary stream, CR bytes counted. Null (the binary stream closed) when it cannot be had.
std::FILE* TextStream(std::FILE* binary, const char* mode);

}  // namespace qmcommon
