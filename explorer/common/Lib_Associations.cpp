/*
 * Ties the system's file extensions to the editor, in the registry and in the desktop's own type
 * database. QMCreateFileAssoc handles ".sec" first and then the types the caller chose; each goes
 * through CheckAndWriteAssoc, which skips extensions already taken unless forced and turns a
 * run-time error into false. Startup's program folder must be set beforehand, as the editor's path
 * is built from it.
 */
#include "explorer/common/Lib_Associations.h"

#include <cstdint>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "platform/desktop_types.h"
#include "platform/registry.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace Tools {

namespace {

constexpr std::int32_t kClassesRoot = static_cast<std::int32_t>(0x80000000u);
constexpr std::int32_t kCurrentUser = static_cast<std::int32_t>(0x80000001u);
constexpr const char* kUserChoices = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
constexpr const char* kEditor = "QMEditor.exe";

// The types written after ".sec", each with the caller's choice that asks for it.
enum Choice { kPrintFiles, kTemplates, kReports, kReferences, kChoices };
struct FileType {
    const char* ext;
    const char* typeName;
    Choice chosenBy;
};
constexpr FileType kChosenTypes[] = {
    {".prn", "PrintFile", kPrintFiles}, {".tpl", "Template", kTemplates}, {".rpt", "Report", kReports},
    {".toc", "TOC", kReports},          {".scp", "TOCScope", kReports},   {".ref", "Reference", kReferences},
};

bool WriteText(std::int32_t root, const std::string& key, const std::string& name, const std::string& value) {
    return ExternalPrograms_Quillmark::WriteReg_ZZ(root, key, name, value, static_cast<std::int32_t>(win::REG_SZ), 0) !=
           0;
}

// The editor's path: the program folder, one backslash, the editor's file name.
std::string EditorPath(const std::string& editor) {
    std::string folder = Startup::Globals().sProgramFolder;
    if (folder.empty() || folder.back() != '\\') folder += '\\';
    return folder + editor;
}

// Whether the Windows shell or the desktop already opens the extension with some program.
bool IsAssociated(const std::string& ext) {
    std::string existing;
    return GetKeyValue(kClassesRoot, ext, "", existing) || !win::DesktopTypeOfExtension(ext).empty();
}

bool WriteAssociation(const std::string& ext, const std::string& typeName, const std::string& editor, bool force) {
    // For "Section" the class is "Quillmark.Section" and the description "Quillmark Section". The
    // extension points to the class, and the class carries the open command.
    std::string className = "Quillmark." + typeName;
    std::string description = "Quillmark " + typeName;
    WriteText(kClassesRoot, ext, "", className);
    WriteText(kClassesRoot, className, "", description);
    bool written =
        WriteText(kClassesRoot, className + "\\shell\\open\\command", "", "\"" + EditorPath(editor) + "\" %1");
    // The desktop registration stands before the && so that it runs even when the registry write
    // failed; both must succeed for written to stay true.
    written = win::RegisterDesktopType(ext, description, EditorPath(editor), force) && written;
    std::string choice;
    // A choice the user made in the shell is replaced only if one exists; none is created.
    // Replacing it counts as success even when the steps above failed.
    if (GetKeyValue(kCurrentUser, kUserChoices + ext, "Application", choice) &&
        WriteText(kCurrentUser, kUserChoices + ext, "Application", editor))
        written = true;
    return written;
}

}  // namespace

bool CheckAndWriteAssoc(const std::string& ext, const std::string& typeName, const std::string& editor, bool force) {
    DebugTrace::TraceScope trace(3, "Tools:Function CheckAndWriteAssoc");
    try {
        if (!force && IsAssociated(ext)) return false;
        return WriteAssociation(ext, typeName, editor, force);
    } catch (const vb::Error&) {
        return false;
    }
}

bool QMCreateFileAssoc(bool force, bool printFiles, bool templates, bool reports, bool references) {
    DebugTrace::TraceScope trace(3, "Tools:Function QMCreateFileAssoc");
    const bool chosen[kChoices] = {printFiles, templates, reports, references};
    bool result = CheckAndWriteAssoc(".sec", "Section", kEditor, force);
    // The results for these types are dropped; only ".sec" decides the return value and the
    // warning.
    for (const FileType& type : kChosenTypes)
        if (chosen[type.chosenBy]) CheckAndWriteAssoc(type.ext, type.typeName, kEditor, force);
    if (!result)
        ui::ShowMessage(
            "Unable to associate Quillmark files with Quillmark Editor.  Attempting to "
            "edit QM Section files from Windows Explorer may not work correctly.",
            "Quillmark Files Association", win::MB_ICONEXCLAMATION | win::MB_OK);
    return result;
}

}  // namespace Tools
