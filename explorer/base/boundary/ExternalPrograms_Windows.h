/*
 * Gives the explorer one callable object per row, so that a plain-looking call to Windows leaves
 * trace lines before and after it. The signature sets both trace and crossing: each kind carries
 * the printed label and decides how its argument is rendered and handed over. Where a row passes
 * the platform function's type, kinds that do not fit its declared parameters stop the build.
 * Arguments marked Back or Buffer carry results out, so their entries can differ between the two
 * argument lines. The objects are inline, so the source files that include them share one object
 * per row.
 */
#pragma once
// The explorer's traced wrappers of Windows functions. Each binds its function by library
// file and exported name on its first call; the Windows system libraries are the
// platform's built-in modules. A row without a function type names a function that the
// platform does not export yet: binding it fails with error 453.
#include "explorer/base/boundary/DeclareTable.h"
#include "platform/clipboard.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/find.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/user_name.h"
#include "platform/volumes.h"
#include "platform/window.h"

namespace ExternalPrograms_Windows {

using namespace DeclareTable;

// The prefix goes before the wrapper's own name in the entry and exit lines, as in
// "ExternalPrograms_Windows : Sleep_ZZ (kernel32)".
struct Module {
    static constexpr const char* prefix = "ExternalPrograms_Windows : ";
};

// A row of the table; Fn is the platform function's own type where the platform has it.
template <class Sig, class Fn = typename DerivedFn<Sig>::type>
using Wrap = DeclareTable::Wrapper<Module, Sig, Fn>;

using FindRecord = FindData<"lpFindFileData">;

// advapi32. Some first labels carry two blanks before " = [", as "hKey  = [".
inline Wrap<Long(Buffer<"lpbuffer ">, Back<Number<"nSize">>), decltype(&win::GetUserName)> GetUserName_ZZ{
    "GetUserName_ZZ", "advapi32.dll", "GetUserNameA"};
inline Wrap<Long(Handle<"hKey">), decltype(&win::RegCloseKey)> RegCloseKey_ZZ{"RegCloseKey_ZZ (advapi32)", "advapi32",
                                                                              "RegCloseKey"};
// lpcValueName and lpcData hold the buffer sizes on entry and the stored lengths on return, so a
// loop over dwIndex must set both again before each call.
inline Wrap<Long(Handle<"hKey ">, Number<"dwIndex">, Buffer<"lpValueName">, Back<Number<"lpcValueName">>,
                 Reserved<"lpRes">, Back<Number<"lPType">>, Buffer<"lpData">, Back<Number<"lpcData">>),
            decltype(&win::RegEnumValue)>
    RegEnumValue_ZZ{"RegEnumValue_ZZ (advapi32)", "advapi32", "RegEnumValueA"};
// The parent key is a Number here, so the trace shows its value: the predefined key 0x80000002
// prints as -2147483646. The opened key is a Handle and shows just Zero or Non-Zero.
inline Wrap<Long(Number<"hKey ">, Text<"lpSubKey">, Number<"ulOptions">, Number<"samDesired">,
                 Back<Handle<"phkResult">>),
            decltype(&win::RegOpenKeyEx)>
    RegOpenKeyEx_ZZ{"RegOpenKeyEx_ZZ (advapi32)", "advapi32", "RegOpenKeyExA"};
// Like the other registry calls it returns 0 for success and an error code otherwise. A data
// buffer that is too small gives 234, with the size needed left in lpcbData.
inline Wrap<Long(Handle<"hKey ">, Text<"lpValueName">, Reserved<"lpReserved">, Back<Number<"lPType">>, Buffer<"lpData">,
                 Back<Number<"lpcbData">>),
            decltype(&win::RegQueryValueEx)>
    RegQueryValueEx_ZZ{"RegQueryValueEx_ZZ (advapi32)", "advapi32", "RegQueryValueExA"};

// gdi32
inline Wrap<Long(Number<"hdc ">)> DeleteDC_ZZ{"DeleteDC_ZZ (Gdi32)", "Gdi32", "DeleteDC"};

// kernel32
inline Wrap<Long(FileTime<"lpFT1">, FileTime<"lpFT2">), decltype(&win::CompareFileTime)> CompareFileTime_ZZ{
    "CompareFileTime_ZZ (kernel32)", "kernel32", "CompareFileTime"};
// Failure is -1, not 0, so a caller must compare with -1 before using the handle in
// FindNextFile_ZZ.
inline Wrap<Long(Text<"lpFileName">, Back<FindRecord>), decltype(&win::FindFirstFile)> FindFirstFile_ZZ{
    "FindFirstFile_ZZ (kernel32)", "kernel32", "FindFirstFileA"};
// Returns 0 when no further file matches, which ends the loop over the search.
inline Wrap<Long(Number<"hFindFile">, Back<FindRecord>), decltype(&win::FindNextFile)> FindNextFile_ZZ{
    "FindNextFile_ZZ (kernel32)", "kernel32", "FindNextFileA"};
// Ends a search opened by FindFirstFile_ZZ; the handle is of no use afterwards.
inline Wrap<Long(Number<"hFindFile">), decltype(&win::FindClose)> FindClose_ZZ{"FindClose_ZZ (kernel32)", "kernel32",
                                                                               "FindClose"};
// Despite its label, nDrive is the text of a root path such as "C:\", not a drive number.
inline Wrap<Long(Text<"nDrive">), decltype(&win::GetDriveType)> GetDriveType_ZZ{"GetDriveType_ZZ (kernel32)",
                                                                                "kernel32", "GetDriveTypeA"};
// An hInst of 0 asks for the path of the running program. The result counts the characters copied,
// without the closing zero.
inline Wrap<Long(Number<"hInst">, Buffer<"lpszPath">, Number<"pathSize">), decltype(&win::GetModuleFileName)>
    GetModuleFileName_ZZ{"GetModuleFileName_ZZ (kernel32)", "kernel32", "GetModuleFileNameA"};
// A null lpKeyName asks for the names of all keys in the section, while an empty one is looked up
// as a name. The trace prints both as [], so it cannot tell them apart.
inline Wrap<Long(Text<"lpApplicationName">, Text<"lpKeyName">, Text<"lpDefault">, Buffer<"lpReturnedString">,
                 Number<"nSize">, Text<"lpFileName">),
            decltype(&win::GetPrivateProfileString)>
    GetPrivateProfileString_ZZ{"GetPrivateProfileString_ZZ (kernel32)", "kernel32", "GetPrivateProfileStringA"};
// The names come back one after another, each closed by a zero byte, with one more zero after the
// last; the returned length is needed to split them.
inline Wrap<Long(Buffer<"lpszReturnBuffer">, Number<"nSize">, Text<"lpFileName">),
            decltype(&win::GetPrivateProfileSectionNames)>
    GetPrivateProfileSectionNames_ZZ{"GetPrivateProfileSectionNames_ZZ (kernel32)", "kernel32",
                                     "GetPrivateProfileSectionNamesA"};
// lpDefault is a number in spite of its label. It also comes back when the file or key is missing,
// so a stored value equal to it looks the same.
inline Wrap<Long(Text<"lpApplicationName">, Text<"lpKeyName">, Number<"lpDefault">, Text<"lpFileName">),
            decltype(&win::GetPrivateProfileInt)>
    GetPrivateProfileInt_ZZ{"GetPrivateProfileInt_ZZ (kernel32)", "kernel32", "GetPrivateProfileIntA"};
inline Wrap<Long(Text<"lpApplicationName">, Text<"lpKeyName">, Text<"lpDefault">, Buffer<"lpReturnedString">,
                 Number<"nSize">),
            decltype(&win::GetProfileString)>
    GetProfileString_ZZ{"GetProfileString_ZZ (kernel32)", "kernel32", "GetProfileStringA"};
// A result larger than cchBuffer is the size needed, and the buffer then holds no usable path; 0
// means failure.
inline Wrap<Long(Text<"lpszLongPath">, Buffer<"lpszShortPath">, Number<"cchBuffer">), decltype(&win::GetShortPathName)>
    GetShortPathName_ZZ{"GetShortPathName_ZZ (kernel32)", "kernel32", "GetShortPathNameA"};
// A void row has no result to trace: both argument lines end in "SUBROUTINE - No return value",
// and the time comes back through the argument alone.
inline Wrap<void(Back<FileTime<"lpFileTime">>), decltype(&win::GetSystemTimeAsFileTime)> GetSystemTimeAsFileTime_ZZ{
    "GetSystemTimeAsFileTime_ZZ (kernel32)", "kernel32", "GetSystemTimeAsFileTime"};
// The size comes first here and the buffer second, the reverse of GetWindowsDirectory_ZZ.
inline Wrap<Long(Number<"nBufferLength">, Buffer<"lpbuffer">), decltype(&win::GetTempPath)> GetTempPath_ZZ{
    "GetTempPath_ZZ (kernel32)", "kernel32", "GetTempPathA"};
// With wUnique 0 the function picks a free name and creates the empty file; any other value just
// builds the name. No size is passed, so the buffer needs room for 260 characters.
inline Wrap<Long(Text<"lpszPath">, Text<"lpPrefixString">, Number<"wUnique">, Buffer<"lpTempFileName">),
            decltype(&win::GetTempFileName)>
    GetTempFileName_ZZ{"GetTempFileName_ZZ (kernel32)", "kernel32", "GetTempFileNameA"};
// Each of the two buffers has its own size argument. The serial number is traced as a signed
// number, so 0x80000001 shows as -2147483647.
inline Wrap<Long(Text<"lpRootPathName">, Buffer<"lpVolumeNameBuffer">, Number<"nVolumeNameSize">,
                 Back<Number<"lpVolumeSerialNumber">>, Back<Number<"lpMaximumComponentLength">>,
                 Back<Number<"lpFileSystemFlags">>, Buffer<"lpFileSystemNameBuffer">, Number<"nFileSystemNameSize">),
            decltype(&win::GetVolumeInformation)>
    GetVolumeInformation_ZZ{"GetVolumeInformation_ZZ (kernel32)", "kernel32", "GetVolumeInformationA"};
// nSize counts the closing zero: "C:\WINDOWS" has 10 characters and needs a size of 11.
inline Wrap<Long(Buffer<"lpbuffer">, Number<"nSize">), decltype(&win::GetWindowsDirectory)> GetWindowsDirectory_ZZ{
    "GetWindowsDirectory_ZZ (kernel32)", "kernel32", "GetWindowsDirectoryA"};
inline Wrap<Long(Text<"dir">), decltype(&win::RemoveDirectory)> RemoveDirectory_ZZ{"RemoveDirectory_ZZ (kernel32)",
                                                                                   "kernel32", "RemoveDirectoryA"};
// A null lpVolumeName removes the label.
inline Wrap<Long(Text<"lpRootPathName">, Text<"lpVolumeName">), decltype(&win::SetVolumeLabel)> SetVolumeLabel_ZZ{
    "SetVolumeLabel_ZZ (kernel32)", "kernel32", "SetVolumeLabelA"};
inline Wrap<void(Number<"dwMilliseconds">), decltype(&win::Sleep)> Sleep_ZZ{"Sleep_ZZ (kernel32)", "kernel32", "Sleep"};
// A null lpString deletes the key and a null lpKeyName deletes the whole section, whereas an empty
// lpString stores an empty value. Handing over null for "no text" therefore loses data.
inline Wrap<Long(Text<"lpApplicationName">, Text<"lpKeyName">, Text<"lpString">, Text<"lpFileName">),
            decltype(&win::WritePrivateProfileString)>
    WritePrivateProfileString_ZZ{"WritePrivateProfileString_ZZ (kernel32)", "kernel32", "WritePrivateProfileStringA"};

// shell32 and shfolder
inline Wrap<void(Number<"uFlags">, Text<"pv">), decltype(&win::SHAddToRecentDocs)> SHAddToRecentDocs_ZZ{
    "SHAddToRecentDocs_ZZ (Shell32)", "Shell32", "SHAddToRecentDocs"};
// An index of -1 returns the number of dropped files instead of a name; the names are then fetched
// with indexes from 0 to that number less one.
inline Wrap<Long(Number<"hDrop">, Number<"UINT">, Buffer<"LPSTR">, Number<"ch">), decltype(&win::DragQueryFile)>
    DragQueryFile_ZZ{"DragQueryFile_ZZ (Shell32)", "shell32.dll", "DragQueryFileA"};
// Success is a result above 32; values up to 32 are error codes, so testing for non-zero is not
// enough.
inline Wrap<Long(Handle<"hWnd">, Text<"op">, Text<"path">, Text<"param">, Text<"defDir">, Number<"showType">),
            decltype(&win::ShellExecute)>
    ShellExecute_ZZ{"ShellExecute_ZZ (Shell32)", "shell32.dll", "ShellExecuteA"};
// Uses the same limit of 32 as ShellExecute_ZZ. execPath has no size argument and needs room for
// 260 characters.
inline Wrap<Long(Text<"filOpen">, Text<"defDir">, Buffer<"execPath">), decltype(&win::FindExecutable)>
    FindExecutable_ZZ{"FindExecutable_ZZ (Shell32)", "shell32.dll", "FindExecutableA"};
// Returns 0 for success, the opposite sense of most kernel32 rows here.
inline Wrap<Long(Number<"hwndOwner">, Number<"nFolder">, Number<"hToken">, Number<"dwFlags">, Buffer<"pszPath">),
            decltype(&win::SHGetFolderPath)>
    SHGetFolderPath_ZZ{"SHGetFolderPath_ZZ (shfolder)", "shfolder.dll", "SHGetFolderPathA"};

// user32
inline Wrap<Long(Number<"lpPrevWndFunc">, Handle<"hWnd">, Number<"msg">, Number<"wParam">, Number<"lParam">),
            decltype(&win::CallWindowProc)>
    CallWindowProc_ZZ{"CallWindowProc_ZZ (user32)", "user32", "CallWindowProcA"};
// This row's line after the call begins with " AfterCall ==> ", written as one word, so a search
// of the trace for "After Call" misses it.
inline Wrap<Long(), decltype(&win::CloseClipboard)> CloseClipboard_ZZ{
    "CloseClipboard_ZZ (user32)", "user32", "CloseClipboard", {.afterStart = " AfterCall ==> "}};
// The format crosses to the function but leaves no entry in the argument lines. Enumeration starts
// with 0 and passes back each result until 0 returns, with the clipboard open throughout.
inline Wrap<Long(Untraced<Number<"wFormat">>), decltype(&win::EnumClipboardFormats)> EnumClipboardFormats_ZZ{
    "EnumClipboardFormats_ZZ (user32)", "user32", "EnumClipboardFormats"};
// A null class or window name matches any; an empty one is compared as a name.
inline Wrap<Long(Text<"lpClassName">, Text<"lpWindowName">), decltype(&win::FindWindow)> FindWindow_ZZ{
    "FindWindow_ZZ (user32)", "user32", "FindWindowA", {.afterStart = " AfterCall ==> "}};
inline Wrap<Long(Handle<"hWnd">, Number<"bInvert">), decltype(&win::FlashWindow)> FlashWindow_ZZ{
    "FlashWindow_ZZ (user32)", "user32", "FlashWindow"};
// The returned handle belongs to the clipboard, so its data must be copied before
// CloseClipboard_ZZ.
inline Wrap<Long(Number<"wFormat">), decltype(&win::GetClipboardData)> GetClipboardData_ZZ{
    "GetClipboardData_ZZ (user32)", "user32", "GetClipboardData"};
// The result is a 16-bit Integer whose top bit means the key is down, so a held key gives a
// negative number.
inline Wrap<Integer(Number<"nVirtKey">), decltype(&win::GetKeyState)> GetKeyState_ZZ{"GetKeyState_ZZ (user32)",
                                                                                     "user32", "GetKeyState"};
inline Wrap<Long(Handle<"hWnd">, Number<"wCmd">), decltype(&win::GetWindow)> GetWindow_ZZ{"GetWindow_ZZ (user32)",
                                                                                          "user32", "GetWindow"};
// Returns 0 while another window holds the clipboard open. A successful call must be paired with
// CloseClipboard_ZZ, or other programs stay locked out.
inline Wrap<Long(Handle<"hWnd">), decltype(&win::OpenClipboard)> OpenClipboard_ZZ{"OpenClipboard_ZZ (user32)", "user32",
                                                                                  "OpenClipboard"};
inline Wrap<Long(Handle<"hWnd">), decltype(&win::OpenIcon)> OpenIcon_ZZ{"OpenIcon_ZZ (user32)", "user32", "OpenIcon"};
inline Wrap<Long(Handle<"hWnd">, Number<"wMsg">, Number<"wParam">, Number<"lParam">), decltype(&win::PostMessage)>
    PostMessage_ZZ{"PostMessage_ZZ (user32)", "user32", "PostMessageA"};
inline Wrap<Long(Handle<"hWnd">), decltype(&win::SetForegroundWindow)> SetForegroundWindow_ZZ{
    "SetForegroundWindow_ZZ (user32)", "user32", "SetForegroundWindow"};
// Returns the previous value; for a window procedure that is what CallWindowProc_ZZ takes as its
// first argument. The line after the call has no leading blank in this row.
inline Wrap<Long(Handle<"hWnd">, Number<"nIndex">, Number<"dwNewLong">), decltype(&win::SetWindowLong)>
    SetWindowLong_ZZ{"SetWindowLong_ZZ (user32)", "user32", "SetWindowLongA", {.afterStart = "After Call ==> "}};
// Shares the export SendMessageA with SendMessageString_ZZ; the two rows differ in whether lParam
// crosses and prints as a number or as a text.
inline Wrap<Long(Handle<"hWnd">, Number<"msg">, Number<"wParam">, Number<"lParam">), decltype(&win::SendMessage)>
    SendMessageLong_ZZ{"SendMessageLong_ZZ (user32)", "user32", "SendMessageA"};
inline Wrap<Long(Handle<"hWnd">, Number<"wMsg">, Number<"wParam">, Text<"lParam">), decltype(&win::SendMessage)>
    SendMessageString_ZZ{"SendMessageString_ZZ (user32)", "user32", "SendMessageA"};

}  // namespace ExternalPrograms_Windows
