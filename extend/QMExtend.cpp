/*
 * Two small exports: one empties or creates a file by opening it with CREATE_ALWAYS and closing
 * it, the other gives the tick count as signed 32 bits.
 */
#include "libs/abi/QMExtend.h"

#include "platform/clock.h"
#include "platform/files.h"

int32_t ZeroFile(const char* lpszFileName) {
    if (lpszFileName == nullptr || *lpszFileName == '\0') return 0;
    win::HANDLE file = win::CreateFile(lpszFileName, win::GENERIC_WRITE, 0, nullptr, win::CREATE_ALWAYS,
                                       win::FILE_ATTRIBUTE_NORMAL, 0);
    if (file == win::INVALID_HANDLE_VALUE) return 0;
    win::CloseHandle(file);
    return 1;
}

int32_t QMGetTickCount32() { return static_cast<int32_t>(win::GetTickCount()); }
