#pragma once
// The Windows scalar types, handle kinds and constants the system is written against.
// Handles are 32-bit values from the platform's handle table, so records that carry them
// keep their Windows sizes.
#include <cstdint>

namespace win {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT = std::uint32_t;
using BOOL = std::int32_t;
using HANDLE = std::uint32_t;
using HKEY = std::uint32_t;
using HMODULE = std::uint32_t;
using HINSTANCE = std::uint32_t;
using HWND = std::uint32_t;
using LPCSTR = const char*;
using LPSTR = char*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;
constexpr DWORD MAX_PATH = 260;
constexpr HANDLE INVALID_HANDLE_VALUE = 0xFFFFFFFFu;

// Predefined registry roots keep their Windows values.
constexpr HKEY HKEY_CLASSES_ROOT = 0x80000000u;
constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002u;

// The 64-bit file time in two halves, low half first, as Windows lays it out.
struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};
static_assert(sizeof(FILETIME) == 8);

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;
    WORD wDayOfWeek;
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
static_assert(sizeof(SYSTEMTIME) == 16);

}  // namespace win
