#include "editor/core/editor_app.h"

#include <vector>

#include "platform/profile.h"

namespace editor {

namespace {
std::string& Folder() {
    static std::string folder;
    return folder;
}
CQmPrep32Dll*& PrepBinding() {
    static CQmPrep32Dll* prep = nullptr;
    return prep;
}
}  // namespace

CQmPrep32Dll* CQMEditorApp::Prep() { return PrepBinding(); }
void CQMEditorApp::SetPrep(CQmPrep32Dll* prep) { PrepBinding() = prep; }

const std::string& CQMEditorApp::IniFolder() { return Folder(); }
void CQMEditorApp::SetIniFolder(std::string folder) { Folder() = std::move(folder); }

std::string CQMEditorApp::MakeIniPath(std::string_view name, std::size_t size) {
    const std::string& folder = Folder();
    if (folder.empty() || name.find('\\') != std::string_view::npos) return {};
    std::string path = folder + "\\" + std::string(name);
    if (path.size() + 1 >= size) return {};
    return path;
}

std::string CQMEditorApp::ResolveFile(std::string_view file) {
    std::string path = MakeIniPath(file);
    return path.empty() ? std::string(file) : path;
}

std::string CQMEditorApp::GetProfileString(const char* section, const char* key,
                                           const char* def, std::size_t size,
                                           std::string_view file) {
    std::vector<char> buf(size + 2, '\0');
    std::string path = ResolveFile(file);
    win::DWORD n = win::GetPrivateProfileString(section, key, def, buf.data(),
                                                static_cast<win::DWORD>(size), path.c_str());
    return std::string(buf.data(), n);
}

std::string CQMEditorApp::GetProfileKeys(const char* section, std::size_t size,
                                         std::string_view file) {
    return GetProfileString(section, nullptr, "", size, file);
}

int CQMEditorApp::GetProfileInt(const char* section, const char* key, int def,
                                std::string_view file) {
    std::string path = ResolveFile(file);
    return static_cast<int>(win::GetPrivateProfileInt(section, key, def, path.c_str()));
}

bool CQMEditorApp::WriteProfileString(const char* section, const char* key,
                                      const char* value, std::string_view file) {
    std::string path = ResolveFile(file);
    std::string quoted;
    if (value != nullptr && value[0] != '\0') {
        std::string_view v(value);
        if (v.front() == ' ' || v.back() == ' ') {
            quoted = "\"" + std::string(v) + "\"";
            value = quoted.c_str();
        }
    }
    return win::WritePrivateProfileString(section, key, value, path.c_str()) != 0;
}

bool CQMEditorApp::WriteProfileSection(const char* section, const char* lines,
                                       std::string_view file) {
    std::string path = ResolveFile(file);
    return win::WritePrivateProfileSection(section, lines, path.c_str()) != 0;
}

}  // namespace editor
