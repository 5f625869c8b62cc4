#pragma once
// The exports of libQMExtend.so, the outside library the programs call for downloads,
// archives and small file services: plain C functions over 8-bit NUL-terminated texts.
// Callers bind them by name and take their function types from these declarations.
#include <cstdint>

#include "libs/abi/qmapi.h"

// Empties the file at that full path, creating it empty when it is missing; the write is
// refused as every write of the platform is (a read-only drive or file). Nonzero when
// the file is empty afterwards, 0 on failure (a null or empty path included).
QM_EXPORT int32_t QMAPI ZeroFile(const char* lpszFileName);

// The millisecond tick count of the system, wrapping at 32 bits (the bits of
// GetTickCount, read as a signed number).
QM_EXPORT int32_t QMAPI QMGetTickCount32();

// Downloads the address to the file at that full path, silently. Only https addresses are
// fetched, with the server's certificate and name checked; redirects stay on https. The
// bytes stream into a temporary file beside the target, which becomes the target only when
// whole. Nonzero when the file was downloaded, 0 otherwise.
QM_EXPORT int32_t QMAPI DownloadURLToFile(const char* url, const char* fileName);

// Downloads the address to the file at that full path while a progress window with Cancel
// shows the address and the bytes received. Only https addresses are fetched, with the
// server's certificate and name checked; redirects stay on https. The file is written
// whole or not at all. Nonzero when the file was downloaded, 0 otherwise (a refused
// address, a failed transfer or status, Cancel, a refused write).
QM_EXPORT int32_t QMAPI DownloadURLToFileDialog(const char* url, const char* fileName);

// Extracts every member of the archive into the folder, replacing files of the same
// name, under the platform's zip rules (nothing is written outside the folder). Nonzero
// when every member was extracted. The flag is kept for callers and has no meaning here.
QM_EXPORT int32_t QMAPI ExtractZipFile(const char* archive, const char* folder, int32_t flag);
