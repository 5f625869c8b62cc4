#pragma once
// Icons (user32): the stock icons and the programs' own icon resources as 32-bit handles,
// drawn by DrawIcon on any device context. A program's icon resource is the PNG file
// Icons\<module>\<name>.png of the program folder (<module> the module's file name without
// its extension, <name> the resource number or name).
#include <cstdint>

#include "platform/win_types.h"

namespace win {

constexpr DWORD ERROR_RESOURCE_NAME_NOT_FOUND = 1814;

// A resource number as the name argument of the resource calls.
inline LPCSTR MAKEINTRESOURCE(WORD id) { return reinterpret_cast<LPCSTR>(std::uintptr_t(id)); }

inline const LPCSTR IDI_APPLICATION = MAKEINTRESOURCE(32512);
inline const LPCSTR IDI_HAND = MAKEINTRESOURCE(32513);
inline const LPCSTR IDI_QUESTION = MAKEINTRESOURCE(32514);
inline const LPCSTR IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline const LPCSTR IDI_ASTERISK = MAKEINTRESOURCE(32516);
inline const LPCSTR IDI_WINLOGO = MAKEINTRESOURCE(32517);
inline const LPCSTR IDI_ERROR = IDI_HAND;
inline const LPCSTR IDI_WARNING = IDI_EXCLAMATION;
inline const LPCSTR IDI_INFORMATION = IDI_ASTERISK;

// LoadIconA: with instance 0 a stock icon (IDI_*), else the module's icon resource of that
// number or name; the same shared handle on each call. 0 with
// ERROR_RESOURCE_NAME_NOT_FOUND when there is no such icon or its file is not a PNG.
HICON LoadIcon(HINSTANCE instance, LPCSTR name);

// DestroyIcon: TRUE for an icon (shared icons stay loaded); FALSE for any other handle.
BOOL DestroyIcon(HICON icon);

// DrawIcon: the icon at its own size in device pixels, its top-left at the logical point;
// FALSE for a bad context or icon.
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);

}  // namespace win
