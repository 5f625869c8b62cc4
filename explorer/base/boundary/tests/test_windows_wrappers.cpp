// The Windows wrappers over the platform's built-in modules.
#include <cstring>
#include <string>

#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/base/boundary/tests/boundary_test.h"
#include "platform/last_error.h"
#include "platform/vb_error.h"
#include "platform/window_memory.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"

namespace {

using namespace ExternalPrograms_Windows;
using boundary_test::Captured;
using boundary_test::Line;

// Runs the Windows wrappers on the platform's own modules and checks results, filled buffers and
// trace. A completed call writes four lines, so in tests with several calls the second one's lines
// start at index 4 unless Captured() is cleared in between. Tests that swap the clipboard store or
// the event loop keep the previous one and put it back at the end. The closing table only looks up
// each wrapper's library and export, without calling the wrapper.
class WindowsWrappers : public boundary_test::TracedTest {
protected:
    testkit::Sandbox sandbox_;
};

const std::string kWindowsWrappersPrefix = "ExternalPrograms_Windows : ";

TEST_F(WindowsWrappers, SleepWritesTheFourLines) {
    Sleep_ZZ(5);
    // A procedure has no result to show, so the same text serves the before and the after line.
    const std::string proc = "dwMilliseconds = [5]  Return value = SUBROUTINE - No return value";
    EXPECT_EQ(Lines(), (std::vector<Line>{
                           {6, kWindowsWrappersPrefix + "Sleep_ZZ (kernel32)", DebugTrace::BEG},
                           {7, "Before Call ==> " + proc, DebugTrace::DATA},
                           {7, " After Call ==> " + proc, DebugTrace::DATA},
                           {6, kWindowsWrappersPrefix + "Sleep_ZZ (kernel32)", DebugTrace::END},
                       }));
}

TEST_F(WindowsWrappers, BufferComesBackWholeWithTerminatorAndFill) {
    ASSERT_EQ(WritePrivateProfileString_ZZ("Paths", "Jobs", "abc", "C:\\q.ini"), 1);
    // Dots make visible which characters the call leaves alone.
    std::string buffer(8, '.');
    EXPECT_EQ(GetPrivateProfileString_ZZ("Paths", "Jobs", "", buffer, 8, "C:\\q.ini"), 3);
    // Three characters, the NUL and four untouched dots make the 8 of the buffer. The returned 3
    // does not count the NUL.
    const std::string written("abc\0....", 8);
    EXPECT_EQ(buffer, written);
    EXPECT_EQ(Lines()[5].text,
              "Before Call ==> lpApplicationName = [Paths]  lpKeyName = [Jobs]  lpDefault = []  "
              "lpReturnedString = [........]  nSize = [8]  lpFileName = [C:\\q.ini]  Return value = 0");
    EXPECT_EQ(Lines()[6].text,
              " After Call ==> lpApplicationName = [Paths]  lpKeyName = [Jobs]  lpDefault = []  "
              "lpReturnedString = [" +
                  written + "]  nSize = [8]  lpFileName = [C:\\q.ini]  Return value = 3");
}

TEST_F(WindowsWrappers, NullStringDeletesTheKey) {
    WritePrivateProfileString_ZZ("S", "K", "v", "C:\\q.ini");
    Captured().clear();
    // A null value deletes the key instead of storing an empty text, though the trace shows [] for
    // it.
    EXPECT_EQ(WritePrivateProfileString_ZZ("S", "K", nullptr, "C:\\q.ini"), 1);
    EXPECT_EQ(Lines()[1].text,
              "Before Call ==> lpApplicationName = [S]  lpKeyName = [K]  lpString = []  "
              "lpFileName = [C:\\q.ini]  Return value = 0");
    // Getting the default 42 back proves that the key is gone.
    EXPECT_EQ(GetPrivateProfileInt_ZZ("S", "K", 42, "C:\\q.ini"), 42);
}

TEST_F(WindowsWrappers, FindFirstFileThatFindsNothingReturnsMinusOne) {
    win::WIN32_FIND_DATA data{};
    // The invalid search handle has all bits set, which is -1 as a signed number.
    EXPECT_EQ(FindFirstFile_ZZ("C:\\nothing*.sec", data), -1);
    const std::string& after = Lines()[2].text;
    EXPECT_EQ(after.substr(after.size() - 17), "Return value = -1");
}

TEST_F(WindowsWrappers, FindRecordShowsAllItsMembersTheNameAtFullWidth) {
    testkit::Sandbox::WriteHost(sandbox_.HostOf("C:\\01 10 00.sec"), "x");
    win::WIN32_FIND_DATA data{};
    // Any 'z' left over would show that the name was not copied back at full width.
    std::memset(data.cFileName, 'z', sizeof data.cFileName);
    std::int32_t search = FindFirstFile_ZZ("C:\\*.sec", data);
    ASSERT_NE(search, -1);
    const std::string& after = Lines()[2].text;
    // The name has 12 characters, so 248 NULs must follow it to fill the 260 of the member.
    const std::string name = "01 10 00.sec";
    EXPECT_NE(after.find("lpFindFileData.dwFileAttributes = ["), std::string::npos);
    // The size is 1 because the file holds the single character written above.
    EXPECT_NE(after.find("lpFindFileData.nFileSizeLow = [1]  lpFindFileData.dwReserved0 = [0]  "
                         "lpFindFileData.dwReserved1 = [0]  lpFindFileData.cFileName = [" +
                         name + std::string(260 - name.size(), '\0') + "]  lpFindFileData.cAlternate = [" +
                         std::string(14, '\0') + "]  Return value = " + std::to_string(search)),
              std::string::npos)
        << testkit::Visible(after);
    // File times are traced with the high half first, although the structure holds the low half
    // first.
    EXPECT_LT(after.find("ftCreationTime.dwHighDateTime"), after.find("ftCreationTime.dwLowDateTime"));
    EXPECT_LT(after.find("ftLastAccessTime"), after.find("ftLastWriteTime"));
    // Only one file matches, so there is no next one. The search handle must still be closed.
    EXPECT_EQ(FindNextFile_ZZ(search, data), 0);
    EXPECT_EQ(FindClose_ZZ(search), 1);
}

TEST_F(WindowsWrappers, CompareFileTimeRendersHighHalfFirstAndSigned) {
    // The high halves are compared as unsigned, so 0x80000000 is later than 0x7FFFFFFF and the
    // result is 1. The trace prints them signed, where the later time shows as -2147483648 and
    // looks smaller.
    win::FILETIME later{1, 0x80000000u};
    win::FILETIME earlier{0, 0x7FFFFFFFu};
    EXPECT_EQ(CompareFileTime_ZZ(later, earlier), 1);
    EXPECT_EQ(Lines()[1].text,
              "Before Call ==> lpFT1.dwHighDateTime = [-2147483648]  lpFT1.dwLowDateTime = [1]  "
              "lpFT2.dwHighDateTime = [2147483647]  lpFT2.dwLowDateTime = [0]  Return value = 0");
}

TEST_F(WindowsWrappers, RootKeyRendersAsNumberAndOpenKeyAsNonZero) {
    win::HKEY created = 0;
    // The key is made through the platform itself, so that the test depends only on the reading
    // wrappers.
    ASSERT_EQ(win::RegCreateKey(win::HKEY_CURRENT_USER, "Software\\Quillmark", &created), 0);
    // The size 3 counts "On" and its NUL.
    ASSERT_EQ(win::RegSetValueEx(created, "Mode", 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>("On"), 3), 0);
    win::RegCloseKey(created);
    Captured().clear();

    win::HKEY key = 0;
    EXPECT_EQ(RegOpenKeyEx_ZZ(win::HKEY_CURRENT_USER, "Software\\Quillmark", 0, win::KEY_READ, key), 0);
    // Predefined root keys show as numbers: 0x80000001 reads as -2147483647 when signed. Other
    // handles show only as Zero or Non-Zero, as phkResult does. 131097 is KEY_READ, 0x20019.
    EXPECT_EQ(Lines()[1].text,
              "Before Call ==> hKey  = [-2147483647]  lpSubKey = [Software\\Quillmark]  "
              "ulOptions = [0]  samDesired = [131097]  phkResult = [Zero]  Return value = 0");
    EXPECT_EQ(Lines()[2].text,
              " After Call ==> hKey  = [-2147483647]  lpSubKey = [Software\\Quillmark]  "
              "ulOptions = [0]  samDesired = [131097]  phkResult = [Non-Zero]  Return value = 0");

    Captured().clear();
    std::string data(4, '\0');
    std::int32_t type = 0;
    // Goes in as the buffer's room, 4, and comes back as the bytes stored, 3, so the after line
    // shows 3. The fourth byte of the buffer keeps its NUL.
    std::int32_t size = 4;
    EXPECT_EQ(RegQueryValueEx_ZZ(key, "Mode", 0, type, data, size), 0);
    EXPECT_EQ(data, std::string("On\0\0", 4));
    EXPECT_EQ(Lines()[2].text,
              " After Call ==> hKey  = [Non-Zero]  lpValueName = [Mode]  "
              "lpReserved = [0]  lPType = [1]  lpData = [" +
                  data + "]  lpcbData = [3]  Return value = 0");

    Captured().clear();
    std::string name(16, '\0');
    std::int32_t nameSize = 16;
    // A fresh size is needed, because the earlier one now holds 3 and no longer the buffer's room.
    std::int32_t dataSize = 4;
    EXPECT_EQ(RegEnumValue_ZZ(key, 0, name, nameSize, 0, type, data, dataSize), 0);
    EXPECT_EQ(name.substr(0, 5), std::string("Mode\0", 5));
    // The opened key is now the first argument and shows as Non-Zero, where the root key showed
    // its number.
    EXPECT_EQ(Lines()[1].text.substr(0, 36), "Before Call ==> hKey  = [Non-Zero]  ");
    EXPECT_EQ(RegCloseKey_ZZ(key), 0);
}

TEST_F(WindowsWrappers, FunctionWithoutTracedArgumentsHasOnlyTheResultPart) {
    auto previous = win::SetClipboardStore(nullptr);
    // Closing a clipboard that is not open answers 0.
    EXPECT_EQ(CloseClipboard_ZZ(), 0);
    // The clipboard has to be open before its formats can be listed and before a close can
    // succeed.
    ASSERT_EQ(OpenClipboard_ZZ(0), 1);
    Captured().clear();
    EXPECT_EQ(EnumClipboardFormats_ZZ(13), 0);
    EXPECT_EQ(CloseClipboard_ZZ(), 1);
    ASSERT_EQ(Lines().size(), 8u);
    // The format 13 was passed but is not shown: this wrapper does not trace its argument.
    EXPECT_EQ(Lines()[1].text, "Before Call ==> Return value = 0");
    EXPECT_EQ(Lines()[2].text, " After Call ==> Return value = 0");
    EXPECT_EQ(Lines()[5].text, "Before Call ==> Return value = 0");
    // Here the after line reads "AfterCall" as one word, unlike the listing above. The text is
    // compared exactly, so changing it would fail the test.
    EXPECT_EQ(Lines()[6].text, " AfterCall ==> Return value = 1");
    win::SetClipboardStore(previous);
}

// The window functions answer through the platform; a key held down gives a negative
// short, and a text crosses to the window as the address of its copy.
TEST_F(WindowsWrappers, WindowFunctionsAnswerThroughThePlatform) {
    // Keys and windows live in memory here, so the test can set a key and read a list without a
    // real desktop.
    auto loop = std::make_shared<win::MemoryEventLoop>();
    auto previous = win::SetEventLoop(loop);
    auto list = std::make_shared<win::MemoryWindow>();
    list->kind = win::ControlKind::ListBox;
    const win::HWND hwnd = win::AddMemoryWindow(list);

    EXPECT_EQ(FindWindow_ZZ(nullptr, "Quillmark"), 0);
    EXPECT_EQ(Lines()[2].text, " AfterCall ==> lpClassName = []  lpWindowName = [Quillmark]  Return value = 0");
    Captured().clear();
    loop->SetKey(win::VK_SHIFT, true);
    // Code 16 is the shift key set down above. A key held down sets the top bit, which makes the
    // short negative, here -128.
    EXPECT_LT(GetKeyState_ZZ(16), 0);
    EXPECT_EQ(Lines()[2].text, " After Call ==> nVirtKey = [16]  Return value = -128");
    Captured().clear();
    // Index -1 adds the text at the end; the list was empty, so its place is 0.
    EXPECT_EQ(SendMessageString_ZZ(hwnd, win::LB_INSERTSTRING, -1, "x"), 0);
    EXPECT_EQ(list->items, std::vector<std::string>{"x"});
    EXPECT_EQ(SendMessageLong_ZZ(hwnd, win::LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(Lines()[1].text,
              "Before Call ==> hWnd = [Non-Zero]  wMsg = [385]  wParam = [-1]  lParam = [x]  Return value = 0");

    win::DestroyMemoryWindow(hwnd);
    win::SetEventLoop(previous);
}

TEST_F(WindowsWrappers, UserNameFillsTheBufferAndItsSize) {
    std::string buffer(64, '\0');
    std::int32_t size = 64;
    EXPECT_EQ(GetUserName_ZZ(buffer, size), 1);
    // The size comes back counting the ending NUL, so it is one more than the name's length.
    EXPECT_EQ(static_cast<std::size_t>(size), std::strlen(buffer.c_str()) + 1);
    // More than 1 means that the name is not empty.
    EXPECT_GT(size, 1);
}

// The gdi functions bind to the platform's gdi32: no context to delete answers 0.
TEST_F(WindowsWrappers, DeleteDcOfNoContextAnswersZero) {
    EXPECT_EQ(DeleteDC_ZZ(0), 0);
    ASSERT_EQ(Lines().size(), 4u);
    // This handle is traced as a number, so no context shows as 0 and not as Zero.
    EXPECT_EQ(Lines()[1].text, "Before Call ==> hdc  = [0]  Return value = 0");
    EXPECT_EQ(Lines()[2].text, " After Call ==> hdc  = [0]  Return value = 0");
}

// Every row binds by its library file and exported name: those the platform has resolve,
// the others are missing exports of a library that loads.
struct WindowsWrappersRowCase {
    const char* label;
    const char* library;
    const char* function;
    // Tells whether the export must resolve or must be missing.
    bool inPlatform;
};
void PrintTo(const WindowsWrappersRowCase& c, std::ostream* os) { *os << c.label; }

// Takes each wrapper's names from the wrapper itself, so the table cannot drift from what a call
// would bind.
template <class W>
WindowsWrappersRowCase WindowsRow(const W& w, bool inPlatform) {
    return {w.Label(), w.Library(), w.Function(), inPlatform};
}

// Needs neither trace nor sandbox, because no wrapper is called.
class WindowsWrapperRow : public ::testing::TestWithParam<WindowsWrappersRowCase> {};

TEST_P(WindowsWrapperRow, BindsByItsNames) {
    win::HMODULE module = win::LoadLibrary(GetParam().library);
    // The library has to load in either case; otherwise a missing library would pass for a missing
    // export.
    ASSERT_NE(module, 0u);
    // Comparing with the flag checks both ways: a row marked false fails as soon as its export
    // resolves.
    EXPECT_EQ(win::GetProcAddress(module, GetParam().function) != nullptr, GetParam().inPlatform);
}

// Keeps the part of the label before its first blank, as test names allow no blanks or brackets.
std::string RowName(const ::testing::TestParamInfo<WindowsWrappersRowCase>& info) {
    std::string name = info.param.label;
    return name.substr(0, name.find(' '));
}

// The rows here all pass true, so each listed export is expected to resolve.
INSTANTIATE_TEST_SUITE_P(
    Windows, WindowsWrapperRow,
    ::testing::Values(
        WindowsRow(GetUserName_ZZ, true), WindowsRow(RegCloseKey_ZZ, true), WindowsRow(RegEnumValue_ZZ, true),
        WindowsRow(RegOpenKeyEx_ZZ, true), WindowsRow(RegQueryValueEx_ZZ, true), WindowsRow(DeleteDC_ZZ, true),
        WindowsRow(CompareFileTime_ZZ, true), WindowsRow(FindFirstFile_ZZ, true), WindowsRow(FindNextFile_ZZ, true),
        WindowsRow(FindClose_ZZ, true), WindowsRow(GetDriveType_ZZ, true), WindowsRow(GetModuleFileName_ZZ, true),
        WindowsRow(GetPrivateProfileString_ZZ, true), WindowsRow(GetPrivateProfileSectionNames_ZZ, true),
        WindowsRow(GetPrivateProfileInt_ZZ, true), WindowsRow(GetProfileString_ZZ, true),
        WindowsRow(GetShortPathName_ZZ, true), WindowsRow(GetSystemTimeAsFileTime_ZZ, true),
        WindowsRow(GetTempPath_ZZ, true), WindowsRow(GetTempFileName_ZZ, true),
        WindowsRow(GetVolumeInformation_ZZ, true), WindowsRow(GetWindowsDirectory_ZZ, true),
        WindowsRow(RemoveDirectory_ZZ, true), WindowsRow(SetVolumeLabel_ZZ, true), WindowsRow(Sleep_ZZ, true),
        WindowsRow(WritePrivateProfileString_ZZ, true), WindowsRow(SHAddToRecentDocs_ZZ, true),
        WindowsRow(DragQueryFile_ZZ, true), WindowsRow(ShellExecute_ZZ, true), WindowsRow(FindExecutable_ZZ, true),
        WindowsRow(SHGetFolderPath_ZZ, true), WindowsRow(CallWindowProc_ZZ, true), WindowsRow(CloseClipboard_ZZ, true),
        WindowsRow(EnumClipboardFormats_ZZ, true), WindowsRow(FindWindow_ZZ, true), WindowsRow(FlashWindow_ZZ, true),
        WindowsRow(GetClipboardData_ZZ, true), WindowsRow(GetKeyState_ZZ, true), WindowsRow(GetWindow_ZZ, true),
        WindowsRow(OpenClipboard_ZZ, true), WindowsRow(OpenIcon_ZZ, true), WindowsRow(PostMessage_ZZ, true),
        WindowsRow(SetForegroundWindow_ZZ, true), WindowsRow(SetWindowLong_ZZ, true),
        WindowsRow(SendMessageLong_ZZ, true), WindowsRow(SendMessageString_ZZ, true)),
    RowName);

}  // namespace
