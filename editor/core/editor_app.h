#pragma once
// The application helpers the document model uses: the settings folder and the profile
// functions that resolve a bare settings file name in it.
#include <string>
#include <string_view>

namespace editor {

class CQmPrep32Dll;

class CQMEditorApp {
public:
    // The application's binding of the print-preparation library; null before start.
    static CQmPrep32Dll* Prep();
    static void SetPrep(CQmPrep32Dll* prep);

    // The settings folder (no trailing backslash); empty when none was found.
    static const std::string& IniFolder();
    static void SetIniFolder(std::string folder);

    // Folder plus name when there is a folder, the name holds no backslash and the
    // whole fits in size-1 characters; else empty.
    static std::string MakeIniPath(std::string_view name, std::size_t size = 310);

    static std::string GetProfileString(const char* section, const char* key,
                                        const char* def, std::size_t size,
                                        std::string_view file);
    // The key names of a section, read into a buffer of that size.
    static std::string GetProfileKeys(const char* section, std::size_t size,
                                      std::string_view file);
    static int GetProfileInt(const char* section, const char* key, int def,
                             std::string_view file);
    // A non-empty value with a blank at either end is written in double quotes; a null
    // value deletes the key, a null key the section.
    static bool WriteProfileString(const char* section, const char* key, const char* value,
                                   std::string_view file);
    // Replaces (or with null lines deletes) a whole section.
    static bool WriteProfileSection(const char* section, const char* lines,
                                    std::string_view file);

private:
    static std::string ResolveFile(std::string_view file);
};

}  // namespace editor
