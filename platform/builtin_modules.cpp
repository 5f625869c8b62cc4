/*
 * Lists, library by library, the functions this layer offers under their Windows export names.
 * BuiltinModules hands out a span of modules, each with a span of name and function pairs, so a
 * search goes from the file name to a table and from the export name to a FARPROC. The tables are
 * built on the first call and stay unchanged for the life of the program, so the spans and the
 * pointers in them remain valid. To add a function, put a row in the table of the library that
 * exports it on Windows; a new table also needs a row in modules.
 */
#include "platform/builtin_modules.h"

#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/gdi/bitmaps.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/fonts.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/gdi/icons.h"
#include "platform/gdi/print_dialog.h"
#include "platform/gdi/print_job.h"
#include "platform/gdi/printer_service.h"
#include "platform/last_error.h"
#include "platform/memory.h"
#include "platform/paths.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "platform/user_name.h"
#include "platform/volumes.h"
#include "platform/window.h"

namespace win {

namespace {

// Turns a function of any signature into the one pointer type that the tables hold. F is deduced
// from the argument, so a function with several overloads cannot be passed without first choosing
// one.
template <class F>
FARPROC Proc(F* f) {
    // The cast drops the signature but keeps the address. Whoever calls the function must cast it
    // back to its exact type, and the compiler can no longer check that the argument list agrees.
    return reinterpret_cast<FARPROC>(f);
}

}  // namespace

// Function-local tables, so a library's initialiser may bind before this file's statics.
std::span<const BuiltinModule> BuiltinModules() {
    // The names are those a caller asks for, so functions that take text carry the A of their ANSI
    // form although the layer's own names have none: "CopyFileA" leads to CopyFile. Functions
    // without text, such as CloseHandle, have the same name on both sides. LoadLibraryA,
    // GetModuleHandleA and GetProcAddress are rows too, so code that binds by name can go on to
    // find further modules by the same route.
    static const BuiltinExport kernel32[] = {
        {"CloseHandle", Proc(&CloseHandle)},
        {"CompareFileTime", Proc(&CompareFileTime)},
        {"CopyFileA", Proc(&CopyFile)},
        {"CreateDirectoryA", Proc(&CreateDirectory)},
        {"CreateFileA", Proc(&CreateFile)},
        {"DeleteFileA", Proc(&DeleteFile)},
        {"FileTimeToLocalFileTime", Proc(&FileTimeToLocalFileTime)},
        {"FileTimeToSystemTime", Proc(&FileTimeToSystemTime)},
        {"FindClose", Proc(&FindClose)},
        {"FindFirstFileA", Proc(&FindFirstFile)},
        {"FindNextFileA", Proc(&FindNextFile)},
        {"FlushFileBuffers", Proc(&FlushFileBuffers)},
        {"FreeLibrary", Proc(&FreeLibrary)},
        {"GetCurrentDirectoryA", Proc(&GetCurrentDirectory)},
        {"GetCurrentProcessId", Proc(&GetCurrentProcessId)},
        {"GetDiskFreeSpaceA", Proc(&GetDiskFreeSpace)},
        {"GetDiskFreeSpaceExA", Proc(&GetDiskFreeSpaceEx)},
        {"GetDriveTypeA", Proc(&GetDriveType)},
        {"GetExitCodeProcess", Proc(&GetExitCodeProcess)},
        {"GetFileAttributesA", Proc(&GetFileAttributes)},
        {"GetFileAttributesExA", Proc(&GetFileAttributesEx)},
        {"GetFileSize", Proc(&GetFileSize)},
        {"GetFileTime", Proc(&GetFileTime)},
        {"GetLastError", Proc(&GetLastError)},
        {"GetLocalTime", Proc(&GetLocalTime)},
        {"GetLogicalDriveStringsA", Proc(&GetLogicalDriveStrings)},
        {"GetLogicalDrives", Proc(&GetLogicalDrives)},
        {"GetModuleFileNameA", Proc(&GetModuleFileName)},
        {"GetModuleHandleA", Proc(&GetModuleHandle)},
        {"GetPrivateProfileIntA", Proc(&GetPrivateProfileInt)},
        {"GetPrivateProfileSectionA", Proc(&GetPrivateProfileSection)},
        {"GetPrivateProfileSectionNamesA", Proc(&GetPrivateProfileSectionNames)},
        {"GetPrivateProfileStringA", Proc(&GetPrivateProfileString)},
        {"GetProcAddress", Proc(&GetProcAddress)},
        {"GetProfileIntA", Proc(&GetProfileInt)},
        {"GetProfileStringA", Proc(&GetProfileString)},
        {"GetShortPathNameA", Proc(&GetShortPathName)},
        {"GetSystemTime", Proc(&GetSystemTime)},
        {"GetSystemTimeAsFileTime", Proc(&GetSystemTimeAsFileTime)},
        {"GetTempFileNameA", Proc(&GetTempFileName)},
        {"GetTempPathA", Proc(&GetTempPath)},
        {"GetTickCount", Proc(&GetTickCount)},
        {"GetVolumeInformationA", Proc(&GetVolumeInformation)},
        {"GetWindowsDirectoryA", Proc(&GetWindowsDirectory)},
        {"GlobalAlloc", Proc(&GlobalAlloc)},
        {"GlobalFree", Proc(&GlobalFree)},
        {"GlobalHandle", Proc(&GlobalHandle)},
        {"GlobalLock", Proc(&GlobalLock)},
        {"GlobalReAlloc", Proc(&GlobalReAlloc)},
        {"GlobalSize", Proc(&GlobalSize)},
        {"GlobalUnlock", Proc(&GlobalUnlock)},
        {"LoadLibraryA", Proc(&LoadLibrary)},
        {"LocalFileTimeToFileTime", Proc(&LocalFileTimeToFileTime)},
        {"MoveFileA", Proc(&MoveFile)},
        {"MoveFileExA", Proc(&MoveFileEx)},
        {"ReadFile", Proc(&ReadFile)},
        {"RemoveDirectoryA", Proc(&RemoveDirectory)},
        {"SetCurrentDirectoryA", Proc(&SetCurrentDirectory)},
        {"SetEndOfFile", Proc(&SetEndOfFile)},
        {"SetFileAttributesA", Proc(&SetFileAttributes)},
        {"SetFilePointer", Proc(&SetFilePointer)},
        {"SetFileTime", Proc(&SetFileTime)},
        {"SetLastError", Proc(&SetLastError)},
        {"SetVolumeLabelA", Proc(&SetVolumeLabel)},
        {"Sleep", Proc(&Sleep)},
        {"SystemTimeToFileTime", Proc(&SystemTimeToFileTime)},
        {"TerminateProcess", Proc(&TerminateProcess)},
        {"WaitForSingleObject", Proc(&WaitForSingleObject)},
        {"WriteFile", Proc(&WriteFile)},
        {"WritePrivateProfileSectionA", Proc(&WritePrivateProfileSection)},
        {"WritePrivateProfileStringA", Proc(&WritePrivateProfileString)},
        {"WriteProfileStringA", Proc(&WriteProfileString)},
    };
    // The rows are not in alphabetical order: DrawTextA and the icon functions follow
    // SetWindowLongA. A search must therefore walk the table and cannot halve it. The clipboard
    // rows lead to the functions of platform/clipboard.h, while DragQueryFileA, which reads the
    // file lists they hand out, is exported by shell32 as on Windows.
    static const BuiltinExport user32[] = {
        {"CallWindowProcA", Proc(&CallWindowProc)},
        {"CloseClipboard", Proc(&CloseClipboard)},
        {"EmptyClipboard", Proc(&EmptyClipboard)},
        {"EnumClipboardFormats", Proc(&EnumClipboardFormats)},
        {"FindWindowA", Proc(&FindWindow)},
        {"FlashWindow", Proc(&FlashWindow)},
        {"GetClipboardData", Proc(&GetClipboardData)},
        {"GetKeyState", Proc(&GetKeyState)},
        {"GetWindow", Proc(&GetWindow)},
        {"IsClipboardFormatAvailable", Proc(&IsClipboardFormatAvailable)},
        {"IsWindow", Proc(&IsWindow)},
        {"KillTimer", Proc(&KillTimer)},
        {"MessageBeep", Proc(&MessageBeep)},
        {"MessageBoxA", Proc(&MessageBox)},
        {"OpenClipboard", Proc(&OpenClipboard)},
        {"OpenIcon", Proc(&OpenIcon)},
        {"PostMessageA", Proc(&PostMessage)},
        {"SendMessageA", Proc(&SendMessage)},
        {"SendMessageTimeoutA", Proc(&SendMessageTimeout)},
        {"SetClipboardData", Proc(&SetClipboardData)},
        {"SetForegroundWindow", Proc(&SetForegroundWindow)},
        {"SetTimer", Proc(&SetTimer)},
        {"SetWindowLongA", Proc(&SetWindowLong)},
        {"DrawTextA", Proc(&DrawText)},
        {"FillRect", Proc(&FillRect)},
        {"DestroyIcon", Proc(&DestroyIcon)},
        {"DrawIcon", Proc(&DrawIcon)},
        {"LoadIconA", Proc(&LoadIcon)},
    };
    // GetCharWidth32A and GetCharWidthA share one function, so a change to GetCharWidth reaches
    // callers of both names. The calls that run a print job, from StartDocA through StartPage and
    // EndPage to EndDoc or AbortDoc, belong here and not to the winspool table, because they work
    // on a device context.
    static const BuiltinExport gdi32[] = {
        {"AbortDoc", Proc(&AbortDoc)},
        {"CreateCompatibleDC", Proc(&CreateCompatibleDC)},
        {"CreateDCA", Proc(&CreateDC)},
        {"CreateFontIndirectA", Proc(&CreateFontIndirect)},
        {"CreatePen", Proc(&CreatePen)},
        {"CreateSolidBrush", Proc(&CreateSolidBrush)},
        {"DPtoLP", Proc(&DPtoLP)},
        {"DeleteDC", Proc(&DeleteDC)},
        {"DeleteObject", Proc(&DeleteObject)},
        {"EndDoc", Proc(&EndDoc)},
        {"EndPage", Proc(&EndPage)},
        {"EnumFontFamiliesA", Proc(&EnumFontFamilies)},
        {"Escape", Proc(&Escape)},
        {"ExtTextOutA", Proc(&ExtTextOut)},
        {"GetCharWidth32A", Proc(&GetCharWidth)},
        {"GetCharWidthA", Proc(&GetCharWidth)},
        {"GetClipBox", Proc(&GetClipBox)},
        {"GetDeviceCaps", Proc(&GetDeviceCaps)},
        {"GetMapMode", Proc(&GetMapMode)},
        {"GetObjectA", Proc(&GetObject)},
        {"GetStockObject", Proc(&GetStockObject)},
        {"GetTextExtentPoint32A", Proc(&GetTextExtentPoint32)},
        {"GetTextFaceA", Proc(&GetTextFace)},
        {"GetTextMetricsA", Proc(&GetTextMetrics)},
        {"IntersectClipRect", Proc(&IntersectClipRect)},
        {"LPtoDP", Proc(&LPtoDP)},
        {"LineTo", Proc(&LineTo)},
        {"MoveToEx", Proc(&MoveToEx)},
        {"PatBlt", Proc(&PatBlt)},
        {"Rectangle", Proc(&Rectangle)},
        {"ResetDCA", Proc(&ResetDC)},
        {"RestoreDC", Proc(&RestoreDC)},
        {"SaveDC", Proc(&SaveDC)},
        {"SelectClipRgn", Proc(&SelectClipRgn)},
        {"SelectObject", Proc(&SelectObject)},
        {"SetAbortProc", Proc(&SetAbortProc)},
        {"SetBkColor", Proc(&SetBkColor)},
        {"SetBkMode", Proc(&SetBkMode)},
        {"SetMapMode", Proc(&SetMapMode)},
        {"SetTextAlign", Proc(&SetTextAlign)},
        {"SetTextColor", Proc(&SetTextColor)},
        {"SetViewportExtEx", Proc(&SetViewportExtEx)},
        {"SetViewportOrgEx", Proc(&SetViewportOrgEx)},
        {"SetWindowExtEx", Proc(&SetWindowExtEx)},
        {"SetWindowOrgEx", Proc(&SetWindowOrgEx)},
        {"StartDocA", Proc(&StartDoc)},
        {"StartPage", Proc(&StartPage)},
        {"StretchDIBits", Proc(&StretchDIBits)},
        {"TextOutA", Proc(&TextOut)},
    };
    // Holds the calls that open, close and describe a printer. Its module is named with the ending
    // .drv, so a search for "winspool.dll" does not match it.
    static const BuiltinExport winspool[] = {
        {"ClosePrinter", Proc(&ClosePrinter)},
        {"DeviceCapabilitiesA", Proc(&DeviceCapabilities)},
        {"DocumentPropertiesA", Proc(&DocumentProperties)},
        {"OpenPrinterA", Proc(&OpenPrinter)},
    };
    // The two belong together: on Windows PrintDlgA gives zero both when the user cancels and when
    // it fails, and CommDlgExtendedError tells the two apart.
    static const BuiltinExport comdlg32[] = {
        {"CommDlgExtendedError", Proc(&CommDlgExtendedError)},
        {"PrintDlgA", Proc(&PrintDlg)},
    };
    // Apart from GetUserNameA these are the registry calls. The plain and the Ex names, such as
    // RegOpenKeyA and RegOpenKeyExA, take different argument lists on Windows, so each has a
    // function of its own and one must not stand in for the other.
    static const BuiltinExport advapi32[] = {
        {"GetUserNameA", Proc(&GetUserName)},         {"RegCloseKey", Proc(&RegCloseKey)},
        {"RegCreateKeyA", Proc(&RegCreateKey)},       {"RegCreateKeyExA", Proc(&RegCreateKeyEx)},
        {"RegDeleteKeyA", Proc(&RegDeleteKey)},       {"RegDeleteValueA", Proc(&RegDeleteValue)},
        {"RegEnumKeyA", Proc(&RegEnumKey)},           {"RegEnumKeyExA", Proc(&RegEnumKeyEx)},
        {"RegEnumValueA", Proc(&RegEnumValue)},       {"RegOpenKeyA", Proc(&RegOpenKey)},
        {"RegOpenKeyExA", Proc(&RegOpenKeyEx)},       {"RegQueryInfoKeyA", Proc(&RegQueryInfoKey)},
        {"RegQueryValueExA", Proc(&RegQueryValueEx)}, {"RegSetValueExA", Proc(&RegSetValueEx)},
    };
    // SHGetFolderPathA is listed here and again under shfolder, with the same function behind
    // both.
    static const BuiltinExport shell32[] = {
        {"DragQueryFileA", Proc(&DragQueryFile)},        {"FindExecutableA", Proc(&FindExecutable)},
        {"SHAddToRecentDocs", Proc(&SHAddToRecentDocs)}, {"SHFileOperationA", Proc(&SHFileOperation)},
        {"SHGetFolderPathA", Proc(&SHGetFolderPath)},    {"ShellExecuteA", Proc(&ShellExecute)},
    };
    // Windows programs may ask either shfolder.dll or shell32.dll for this function. Both rows
    // have to name the same one, or the folder found would depend on the library asked.
    static const BuiltinExport shfolder[] = {
        {"SHGetFolderPathA", Proc(&SHGetFolderPath)},
    };
    // On Windows this call deletes a key with everything below it, and it is exported by shlwapi,
    // not by advapi32 with the other registry calls.
    static const BuiltinExport shlwapi[] = {
        {"SHDeleteKeyA", Proc(&SHDeleteKey)},
    };
    // Each table turns into a span that takes its length from the array, so a new export needs no
    // count to be kept up. The empty braces give version.dll and ole32.dll a span of length zero:
    // the modules themselves are listed, but no name can be found in them.
    static const BuiltinModule modules[] = {
        {"kernel32.dll", kernel32}, {"user32.dll", user32},     {"gdi32.dll", gdi32},     {"advapi32.dll", advapi32},
        {"shell32.dll", shell32},   {"shfolder.dll", shfolder}, {"shlwapi.dll", shlwapi}, {"comdlg32.dll", comdlg32},
        {"winspool.drv", winspool}, {"version.dll", {}},        {"ole32.dll", {}},
    };
    // The array becomes a span over all 11 modules. This is valid after the return only because
    // the array is static; a plain local one would leave the span dangling.
    return modules;
}

}  // namespace win
