// Every platform function that fills a caller's buffer, called with a buffer that the text
// fills exactly, one byte larger and one byte too small, the buffer guarded by canaries.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/clipboard.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/user_name.h"
#include "platform/volumes.h"
#include "testkit/buffer_contract.h"
#include "testkit/sandbox.h"

namespace {

using win::DWORD;
using win::LONG;
using namespace testkit;

// Each row of kRows pairs one call with the result and buffer state expected when the text fits
// and when it does not, and CheckBufferContract runs it at each buffer fit. SetUp first builds the
// drive label, INI files and registry key that rows read, anew for each case. The texts expected
// in the rows repeat what SetUp writes, so the two have to be changed together.
constexpr char kIni[] = "C:\\contract.ini";

// The key every registry row reads: one value "Setting" = "abc" and one subkey "Child".
win::HKEY ContractKey() {
    win::HKEY key = 0;
    // RegCreateKeyEx opens the key when it already exists, so SetUp and the rows reach the same
    // data. The caller closes the returned handle.
    win::RegCreateKeyEx(win::HKEY_CURRENT_USER, "Software\\Contract", 0, nullptr, win::REG_OPTION_NON_VOLATILE,
                        win::KEY_ALL_ACCESS, nullptr, &key, nullptr);
    return key;
}

// The first name of a dropped-file list on an in-memory clipboard, through DragQueryFile.
std::int64_t FirstDroppedName(char* buffer, std::uint32_t size) {
    auto dropped = std::make_shared<win::MemoryClipboard>();
    dropped->Write({std::nullopt, {"C:\\Jobs\\dropped.sec"}});
    // The store is program-wide, so the previous one is kept and put back below; otherwise later
    // tests would see this file list.
    auto previous = win::SetClipboardStore(dropped);
    win::OpenClipboard(0);
    // Index 0 asks for the first name, and the result is its length. The query runs before
    // CloseClipboard, while the handle from GetClipboardData is still valid.
    const win::UINT got = win::DragQueryFile(win::GetClipboardData(win::CF_HDROP), 0, buffer, size);
    win::CloseClipboard();
    win::SetClipboardStore(previous);
    return got;
}

// A registry call on the open key, its result as the rows compare it.
std::int64_t OnContractKey(const std::function<LONG(win::HKEY)>& call) {
    // The key is opened and closed around each call, so a row holds no handle between buffer
    // sizes.
    win::HKEY key = ContractKey();
    LONG rc = call(key);
    win::RegCloseKey(key);
    return rc;
}

// The columns are the name, the expected text, the call, the result on success, the result on
// overflow and what overflow leaves in the buffer. The overflow result differs by function:
// GetWindowsDirectory reports the size needed, 11 for the 10 characters of "C:\WINDOWS", while
// profile reads report what they copied. Texts with embedded NULs are built with an explicit
// length, since a plain literal would end at the first one.
const BufferContract kRows[] = {
    {"GetWindowsDirectory", [] { return std::string("C:\\WINDOWS"); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetWindowsDirectory(b, n); }, kLength, kNeeded,
     Overflow::Emptied},
    {"GetCurrentDirectory", nullptr,
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetCurrentDirectory(n, b); }, kLength, kNeeded,
     Overflow::Emptied},
    {"GetTempPath", nullptr, [](char* b, std::uint32_t n) -> std::int64_t { return win::GetTempPath(n, b); }, kLength,
     kNeeded, Overflow::Emptied},
    {"GetShortPathName", [] { return std::string(kIni); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetShortPathName(kIni, b, n); }, kLength, kNeeded,
     Overflow::Emptied},
    {"GetModuleFileName", nullptr,
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetModuleFileName(0, b, n); }, kLength, kSize,
     Overflow::Cut},
    {"GetLogicalDriveStrings", [] { return std::string("C:\\\0Z:\\\0", 8); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetLogicalDriveStrings(n, b); }, kLength, kNeeded,
     Overflow::Untouched},
    {"GetPrivateProfileString", [] { return std::string("a value"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // The file holds blanks around this value, so the expected "a value" also checks that
         // they are trimmed. Its 7 characters need 8 bytes; with 7, "a valu" is kept and 6
         // returned.
         return win::GetPrivateProfileString("Sect", "key", "", b, n, kIni);
     },
     kLength, kSizeLess1, Overflow::Cut},
    {"GetPrivateProfileStringDefault", [] { return std::string("the default"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // SetUp writes no key "none", so the text copied is the default, under the same cutting
         // rule as a stored value.
         return win::GetPrivateProfileString("Sect", "none", "the default", b, n, kIni);
     },
     kLength, kSizeLess1, Overflow::Cut},
    {"GetPrivateProfileStringKeys", [] { return std::string("key\0other\0", 10); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // A null key asks for the section's key names. "key" and "other" with their terminators
         // make 10 bytes, and the list's closing NUL an eleventh; a cut list must still end in two
         // NULs, hence size less 2.
         return win::GetPrivateProfileString("Sect", nullptr, "", b, n, kIni);
     },
     kLength, kSizeLess2, Overflow::CutList},
    {"GetPrivateProfileSectionNames", [] { return std::string("Sect\0More\0", 10); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetPrivateProfileSectionNames(b, n, kIni); }, kLength,
     kSizeLess2, Overflow::CutList},
    {"GetPrivateProfileSection", [] { return std::string("key=a value\0other=2\0", 20); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetPrivateProfileSection("Sect", b, n, kIni); },
     kLength, kSizeLess2, Overflow::CutList},
    {"GetProfileString", [] { return std::string("from win.ini"); },
     [](char* b, std::uint32_t n) -> std::int64_t { return win::GetProfileString("Windows", "device", "", b, n); },
     kLength, kSizeLess1, Overflow::Cut},
    {"GetVolumeInformationName", [] { return std::string("CONTRACT"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // This call returns only success or failure, so the row expects 1 or 0 instead of a
         // length.
         return static_cast<DWORD>(win::GetVolumeInformation("C:\\", b, n, nullptr, nullptr, nullptr, nullptr, 0));
     },
     1, 0, Overflow::Emptied},
    {"GetVolumeInformationFileSystem", [] { return std::string("NTFS"); },
     [](char* b, std::uint32_t n) -> std::int64_t {
         // The label buffer is null with size 0 here, so that only the file system name can
         // overflow.
         return static_cast<DWORD>(win::GetVolumeInformation("C:\\", nullptr, 0, nullptr, nullptr, nullptr, b, n));
     },
     1, 0, Overflow::Emptied},
    {"GetUserName", nullptr, [](char* b, std::uint32_t n) -> std::int64_t { return win::GetUserName(b, &n); }, 1, 0,
     Overflow::Untouched},
    {"DragQueryFile", [] { return std::string("C:\\Jobs\\dropped.sec"); }, FirstDroppedName, kLength, kSizeLess1,
     Overflow::Cut},
    {"RegQueryValueEx", [] { return std::string("abc"); },
     [](char* b, std::uint32_t n) {
         return OnContractKey([&](win::HKEY key) {
             // n is the lambda's own copy, so the size written back through &n does not reach the
             // caller. For this call it counts bytes with the terminator, 4 for "abc".
             return win::RegQueryValueEx(key, "Setting", nullptr, nullptr, reinterpret_cast<win::BYTE*>(b), &n);
         });
     },
     win::ERROR_SUCCESS, win::ERROR_MORE_DATA, Overflow::Untouched},
    {"RegEnumValue", [] { return std::string("Setting"); },
     [](char* b, std::uint32_t n) {
         return OnContractKey(
             [&](win::HKEY key) { return win::RegEnumValue(key, 0, b, &n, nullptr, nullptr, nullptr, nullptr); });
     },
     win::ERROR_SUCCESS, win::ERROR_MORE_DATA, Overflow::Untouched},
    {"RegEnumKeyEx", [] { return std::string("Child"); },
     [](char* b, std::uint32_t n) {
         return OnContractKey(
             [&](win::HKEY key) { return win::RegEnumKeyEx(key, 0, b, &n, nullptr, nullptr, nullptr, nullptr); });
     },
     win::ERROR_SUCCESS, win::ERROR_MORE_DATA, Overflow::Untouched},
    {"RegEnumKey", [] { return std::string("Child"); },
     [](char* b, std::uint32_t n) {
         // RegEnumKey takes the size by value and reports none back, unlike RegEnumKeyEx above.
         return OnContractKey([&](win::HKEY key) { return win::RegEnumKey(key, 0, b, n); });
     },
     win::ERROR_SUCCESS, win::ERROR_MORE_DATA, Overflow::Untouched},
};

class PlatformBufferContract : public ::testing::TestWithParam<std::tuple<BufferContract, BufferFit>> {
protected:
    void SetUp() override {
        box.SetDrive('C', {.label = "CONTRACT"});
        // The order of sections and keys matters: the list rows expect Sect before More and key
        // before other.
        testkit::Sandbox::WriteHost(box.HostOf(kIni), "[Sect]\r\nkey= a value \r\nother=2\r\n[More]\r\n");
        testkit::Sandbox::WriteHost(box.HostOf("C:\\WINDOWS\\WIN.INI"), "[Windows]\r\ndevice=from win.ini\r\n");
        win::HKEY key = ContractKey();
        // The size 4 covers the three letters and the terminating NUL, which a REG_SZ value stores
        // too.
        win::RegSetValueEx(key, "Setting", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>("abc"), 4);
        win::HKEY child = 0;
        // Only the subkey's existence matters to the enumeration rows; it stays after its handle
        // is closed.
        win::RegCreateKeyEx(key, "Child", 0, nullptr, win::REG_OPTION_NON_VOLATILE, win::KEY_ALL_ACCESS, nullptr,
                            &child, nullptr);
        win::RegCloseKey(child);
        win::RegCloseKey(key);
    }
    testkit::Sandbox box;
};

TEST_P(PlatformBufferContract, WritesNoMoreThanTheSizeAndCutsOrFailsAsWindows) {
    CheckBufferContract(std::get<0>(GetParam()), std::get<1>(GetParam()));
}

// Combine makes one test of each row with each fit, so a new row is covered at all sizes without
// further code. googletest needs the generated names to be unique, so a second row for the same
// function takes a suffix, as GetPrivateProfileStringKeys does.
INSTANTIATE_TEST_SUITE_P(Rows, PlatformBufferContract,
                         ::testing::Combine(::testing::ValuesIn(kRows), ::testing::ValuesIn(kBufferFits)),
                         [](const auto& info) {
                             return BufferContractName(std::get<0>(info.param), std::get<1>(info.param));
                         });

}  // namespace
