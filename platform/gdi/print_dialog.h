#pragma once
// The print dialog (comdlg32 PrintDlg) over the UI seam's print set-up: the PRINTDLGA
// record with its settings (DEVMODE) and names (DEVNAMES) blocks in movable global memory,
// and the dialog's extended error.
#include "platform/memory.h"
#include "platform/ui_dialogs.h"
#include "platform/win_types.h"

namespace win {

constexpr DWORD PD_RETURNIC = 0x200;
constexpr DWORD PD_RETURNDEFAULT = 0x400;

// CommDlgExtendedError values of the print dialog.
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_MEMALLOCFAILURE = 0x0009;
constexpr DWORD CDERR_MEMLOCKFAILURE = 0x000A;
constexpr DWORD PDERR_RETDEFFAILURE = 0x1003;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD PDERR_CREATEICFAILURE = 0x100A;
constexpr DWORD PDERR_PRINTERNOTFOUND = 0x100B;

constexpr WORD DN_DEFAULTPRN = 0x1;

// The head of a names block; the offsets count characters from the block's start to the
// driver, device and port texts that follow.
struct DEVNAMES {
    WORD wDriverOffset;
    WORD wDeviceOffset;
    WORD wOutputOffset;
    WORD wDefault;
};
static_assert(sizeof(DEVNAMES) == 8);

struct PRINTDLGA {
    DWORD lStructSize;
    HWND hwndOwner;
    HGLOBAL hDevMode;   // a movable block holding a DEVMODEA, or null
    HGLOBAL hDevNames;  // a movable block holding a DEVNAMES and its texts, or null
    HDC hDC;
    DWORD Flags;
    WORD nFromPage;
    WORD nToPage;
    WORD nMinPage;
    WORD nMaxPage;
    WORD nCopies;
    HINSTANCE hInstance;
    std::intptr_t lCustData;
    void* lpfnPrintHook;
    void* lpfnSetupHook;
    LPCSTR lpPrintTemplateName;
    LPCSTR lpSetupTemplateName;
    HGLOBAL hPrintTemplate;
    HGLOBAL hSetupTemplate;
};

// PrintDlgA: asks for a printer and what to print (the set-up form with PD_PRINTSETUP),
// seeded from the record's blocks, or with PD_RETURNDEFAULT answers the default printer
// without asking. On OK the blocks hold the chosen printer's settings and names (the
// caller's blocks are reused, else new ones are made), the flags, pages and copies the
// choice, and with PD_RETURNDC (PD_RETURNIC) hDC a context for it. FALSE when cancelled
// (extended error 0) or failed (extended error set). Hooks and templates are not used.
BOOL PrintDlg(PRINTDLGA* dialog);

// CommDlgExtendedError: the failure of this thread's last print dialog, 0 for none.
DWORD CommDlgExtendedError();

}  // namespace win
