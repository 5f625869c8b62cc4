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
