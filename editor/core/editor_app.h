#pragma once
// The application helpers the document model uses: the settings folder and the profile
// functions that resolve a bare settings file name in it.
#include <string>
#include <string_view>
#include <vector>

namespace editor {

// The editor's own settings file, a bare name the profile functions resolve.
inline constexpr const char* kSettingsFile = "quillsgml.ini";

class CQMEditorDoc;
class CQmPrep32Dll;
class CQmTagLibDll;

// The icons of the windows of section, document and other files (resources 186 to 192).
struct FileIcons {
    int section = 186;
    int document = 189;
    int other = 190;
};

// The application's document windows as the model asks for them: a file's document
// closed after the save-modified question (false when it stays open), a file opened in a
// window of its own.
class DocumentFiles {
public:
    virtual ~DocumentFiles() = default;
    virtual bool CloseDocumentFile(const std::string& path) = 0;
    virtual void OpenDocumentFile(const std::string& path) = 0;
    // The open documents in the order they were opened.
    virtual std::vector<CQMEditorDoc*> OpenDocuments() const { return {}; }
};

class CQMEditorApp {
public:
    // The application's document windows; null without a windowed application.
    static DocumentFiles* Files();
    static void SetFiles(DocumentFiles* files);
    // The application's binding of the print-preparation library; null before start.
    static CQmPrep32Dll* Prep();
    static void SetPrep(CQmPrep32Dll* prep);
    // The application's binding of the utility library; null before start.
    static CQmTagLibDll* TagLib();
    static void SetTagLib(CQmTagLibDll* tagLib);

    // The folder of a master from section "Masters" of the registry, cut at its first
    // comma and lower-cased; false for an empty name or a missing value.
    static bool GetMasterFolder(std::string_view master, std::string& out, std::size_t size = 261);
    // The default master's name and, when asked, its folder with the suffix appended when
    // the whole stays shorter than the folder size.
    static bool GetDefaultMaster(std::string& name, std::string* folder, std::size_t folderSize, const char* suffix);
    static FileIcons& Icons();
    // The icons from section "IconColors": each value plus 160 when that lies in 186..192.
    static void LoadIconColors();
    // A block (zeroed when asked), or null after the "Resource Allocation Failure" box;
    // the caller frees it with std::free.
    static void* AllocMemory(std::size_t size, bool zero);
    // Whether a file can be made in the folder: a probe file of a name of its own is
    // created exclusively and deleted again.
    static bool IsFolderWritable(const std::string& folder);

    // The settings folder (no trailing backslash); empty when none was found.
    static const std::string& IniFolder();
    static void SetIniFolder(std::string folder);

    // Folder plus name when there is a folder, the name holds no backslash and the
    // whole fits in size-1 characters; else empty.
    static std::string MakeIniPath(std::string_view name, std::size_t size = 310);

    static std::string GetProfileString(const char* section, const char* key, const char* def, std::size_t size,
                                        std::string_view file);
    static int GetProfileInt(const char* section, const char* key, int def, std::string_view file);
    // A non-empty value with a blank at either end is written in double quotes; a null
    // value deletes the key, a null key the section.
    static bool WriteProfileString(const char* section, const char* key, const char* value, std::string_view file);
    // Replaces (or with null lines deletes) a whole section.
    static bool WriteProfileSection(const char* section, const char* lines, std::string_view file);

    // The path the profile functions use for a file: its settings-folder path
    // (MakeIniPath), else the name as given.
    static std::string ResolveFile(std::string_view file);
};

}  // namespace editor
