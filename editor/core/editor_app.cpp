/*
 * Holds the process-wide pointers to the library bindings and document windows, and wraps
 * registry, profile, memory and folder checks as static functions. Registry values pass through
 * ReadFrontEnd, which needs SetTagLib to have run; until then masters and icon colours read as
 * missing. Profile calls pass through ResolveFile, so SetIniFolder must run first if a bare name
 * is to land in the settings folder.
 */
#include "editor/core/editor_app.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "editor/core/library_bindings.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/processes.h"
#include "platform/profile.h"
#include "platform/state.h"
#include "platform/ui.h"

namespace editor {

namespace {
std::string& Folder() {
    static std::string folder;
    static const win::ModuleState reset([] { folder = {}; });
    return folder;
}
// Returns the pointer by reference so that getter and setter share one slot. The slot does not own
// its object: nothing here deletes it.
CQmPrep32Dll*& PrepBinding() {
    static CQmPrep32Dll* prep = nullptr;
    return prep;
}
CQmTagLibDll*& TagLibBinding() {
    static CQmTagLibDll* tagLib = nullptr;
    return tagLib;
}
DocumentFiles*& FilesBinding() {
    static DocumentFiles* files = nullptr;
    return files;
}

constexpr const char* kFrontEnd = "FrontEnd";
constexpr int kFirstIcon = 186;
constexpr int kLastIcon = 192;
constexpr int kIconBase = 160;

// A registry value of the utility library's application key, empty when missing.
std::string ReadFrontEnd(const char* section, std::string_view name, std::size_t size) {
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr || name.empty()) return {};
    // The buffer is one byte longer than the size given to the library and zero-filled, so the
    // text still ends in a null if all of those bytes are used.
    std::vector<char> buf(size + 1, '\0');
    const std::string key(name);
    if (tags->ReadRegistryString(kFrontEnd, section, key.c_str(), buf.data(), static_cast<int>(size)) == 0) {
        return {};
    }
    return std::string(buf.data());
}

}  // namespace

DocumentFiles* CQMEditorApp::Files() { return FilesBinding(); }
void CQMEditorApp::SetFiles(DocumentFiles* files) { FilesBinding() = files; }
CQmPrep32Dll* CQMEditorApp::Prep() { return PrepBinding(); }
void CQMEditorApp::SetPrep(CQmPrep32Dll* prep) { PrepBinding() = prep; }
CQmTagLibDll* CQMEditorApp::TagLib() { return TagLibBinding(); }
void CQMEditorApp::SetTagLib(CQmTagLibDll* tagLib) { TagLibBinding() = tagLib; }

bool CQMEditorApp::GetMasterFolder(std::string_view master, std::string& out, std::size_t size) {
    std::string value = ReadFrontEnd("Masters", master, size);
    if (value.empty()) return false;
    // "C:\Refs\Main,2" gives "c:\refs\main"; without a comma find returns npos and substr keeps
    // the whole value. On a false return out is left as it was.
    out = win::LowerCase(value.substr(0, value.find(',')));
    return true;
}

bool CQMEditorApp::GetDefaultMaster(std::string& name, std::string* folder, std::size_t folderSize,
                                    const char* suffix) {
    // The name is overwritten even when the call later fails on the folder, so callers should use
    // it only after a true return.
    name = ReadFrontEnd("Masters", "Default Master", 261);
    if (name.empty()) return false;
    if (folder == nullptr) return true;
    if (!GetMasterFolder(name, *folder, folderSize)) return false;
    // A suffix that does not fit is left off and the call still succeeds. With a size of 261 and
    // the 11 characters of "\master.ref", a folder of 249 characters gets the suffix and one of
    // 250 does not.
    if (suffix != nullptr && folder->size() + std::strlen(suffix) < folderSize) *folder += suffix;
    return true;
}

FileIcons& CQMEditorApp::Icons() {
    static FileIcons icons;
    static const win::ModuleState reset([] { icons = {}; });
    return icons;
}

void CQMEditorApp::LoadIconColors() {
    // Resetting to the defaults first means that a missing or rejected value leaves the default
    // icon, not the one from an earlier load.
    FileIcons& icons = Icons() = FileIcons{};
    const std::pair<const char*, int*> values[] = {
        {"Sections", &icons.section}, {"TableContents", &icons.document}, {"OtherDocs", &icons.other}};
    for (const auto& [name, icon] : values) {
        const std::string text = ReadFrontEnd("IconColors", name, 30);
        if (text.empty()) continue;
        // Only "26" to "32" take effect, giving 186 to 192. Text that is not a number makes atoi
        // return 0, and the resulting 160 fails the range test.
        const int id = std::atoi(text.c_str()) + kIconBase;
        if (id >= kFirstIcon && id <= kLastIcon) *icon = id;
    }
}

void* CQMEditorApp::AllocMemory(std::size_t size, bool zero) {
    // A size of 0 is raised to 1 because the C library may return null for an empty request, which
    // would be taken for a failure and raise the message box.
    void* block = zero ? std::calloc(size == 0 ? 1 : size, 1) : std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        ui::ShowMessage(
            "Error allocating memory. The Quillmark Editor may experience instability. If "
            "possible, please save your work before proceeding",
            "Resource Allocation Failure", win::MB_OK | win::MB_ICONERROR);
    }
    return block;
}

bool CQMEditorApp::IsFolderWritable(const std::string& folder) {
    if (folder.empty()) return false;
    const win::DWORD attributes = win::GetFileAttributes(folder.c_str());
    // A path that is missing or names a plain file is refused before any probe is tried.
    if (attributes == win::INVALID_FILE_ATTRIBUTES || (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0) {
        return false;
    }
    // Process id plus counter give each call its own probe name; the atomic increment keeps this
    // true when threads call at once.
    static std::atomic<unsigned> counter{0};
    const std::string probe = folder + (folder.back() == '\\' ? "" : "\\") + "qmz5qpr547fgh59z-" +
                              std::to_string(win::GetCurrentProcessId()) + "-" + std::to_string(counter.fetch_add(1)) +
                              ".txt";
    win::HANDLE h =
        win::CreateFile(probe.c_str(), win::GENERIC_READ | win::GENERIC_WRITE, 0, nullptr, win::CREATE_NEW, 0, 0);
    if (h == win::INVALID_HANDLE_VALUE) return false;
    win::CloseHandle(h);
    win::DeleteFile(probe.c_str());
    return true;
}

const std::string& CQMEditorApp::IniFolder() { return Folder(); }
void CQMEditorApp::SetIniFolder(std::string folder) { Folder() = std::move(folder); }

std::string CQMEditorApp::MakeIniPath(std::string_view name, std::size_t size) {
    const std::string& folder = Folder();
    // A name with a backslash is taken as a path already and is not placed in the folder.
    if (folder.empty() || name.find('\\') != std::string_view::npos) return {};
    std::string path = folder + "\\" + std::string(name);
    // With the default size of 310, a path of 308 characters is returned and one of 309 gives an
    // empty result.
    if (path.size() + 1 >= size) return {};
    return path;
}

std::string CQMEditorApp::ResolveFile(std::string_view file) {
    std::string path = MakeIniPath(file);
    // A bare name that stays unresolved goes to the profile functions as it is, and Windows then
    // looks for it in its own directory.
    return path.empty() ? std::string(file) : path;
}

std::string CQMEditorApp::GetProfileString(const char* section, const char* key, const char* def, std::size_t size,
                                           std::string_view file) {
    std::vector<char> buf(size + 2, '\0');
    std::string path = ResolveFile(file);
    win::DWORD n =
        win::GetPrivateProfileString(section, key, def, buf.data(), static_cast<win::DWORD>(size), path.c_str());
    // The call returns the number of characters copied without the ending null, so the string is
    // cut to exactly that text.
    return std::string(buf.data(), n);
}

int CQMEditorApp::GetProfileInt(const char* section, const char* key, int def, std::string_view file) {
    std::string path = ResolveFile(file);
    return static_cast<int>(win::GetPrivateProfileInt(section, key, def, path.c_str()));
}

bool CQMEditorApp::WriteProfileString(const char* section, const char* key, const char* value, std::string_view file) {
    std::string path = ResolveFile(file);
    // Declared outside the block because value may point into it until the write below is done.
    std::string quoted;
    if (value != nullptr && value[0] != '\0') {
        std::string_view v(value);
        // Windows strips outer blanks when it reads a value but also removes one pair of enclosing
        // quotes, so the quotes bring the blanks back intact. Null and empty values skip this
        // test, as front() needs at least one character.
        if (v.front() == ' ' || v.back() == ' ') {
            quoted = "\"" + std::string(v) + "\"";
            value = quoted.c_str();
        }
    }
    return win::WritePrivateProfileString(section, key, value, path.c_str()) != 0;
}

bool CQMEditorApp::WriteProfileSection(const char* section, const char* lines, std::string_view file) {
    std::string path = ResolveFile(file);
    // Windows expects lines as "key=value" strings, each ended by a null, with one more null after
    // the last.
    return win::WritePrivateProfileSection(section, lines, path.c_str()) != 0;
}

}  // namespace editor
