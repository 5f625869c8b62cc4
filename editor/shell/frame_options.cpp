/*
 * Loads and saves the frame's settings through one table that ties a settings key to an option
 * member, a default and a save group. Loading settles the reference list first, because that step
 * may write keys which the table loop then reads back. Saving walks the same table and writes the
 * keys whose group bit was asked for. INDENTTOGGLE stays outside the table, as a double fits none
 * of its member types, so loading and saving each handle it separately.
 */
#include "editor/shell/frame_options.h"

#include <algorithm>
#include <cstdlib>
#include <variant>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/files.h"

namespace editor::shell {

namespace {

constexpr const char* kFile = "quillsgml.ini";
constexpr const char* kSection = "QMEditor";
constexpr std::size_t kPathMax = 261;

using App = editor::CQMEditorApp;

// One key of section "QMEditor" that the frame reads or writes: a number of the model's
// options or of the frame's, or a text; its default and its SaveOptions group (0 never
// written by the editor).
struct OptionKey {
    const char* key;
    // The member's type selects the branch in LoadFrameOptions and SaveOptions; EditorOptions
    // members are only saved here. A member of another type needs a new alternative and a branch
    // in both functions.
    std::variant<int EditorOptions::*, int FrameOptions::*, std::string FrameOptions::*> field;
    int def;
    int group;
    const char* text = nullptr;  // the default of a text that the editor only reads
};

// The model's options are read by the model itself; the frame writes its group here.
const OptionKey kKeys[] = {
    {"VALIDATE", &EditorOptions::validate, 1, kSaveGroup},
    {"DOAUTOBACKUP", &EditorOptions::doAutoBackup, 1, kSaveGroup},
    {"AUTOBACKUPINT", &EditorOptions::autoBackupInterval, 1, kSaveGroup},
    {"STRIPEMPTYWHITE", &EditorOptions::stripEmptyWhite, 1, kSaveGroup},
    {"STRIPLINES", &EditorOptions::stripLines, 0, kSaveGroup},
    {"STRIPHIDDENTAI", &EditorOptions::stripHiddenTai, 1, kSaveGroup},
    {"SKIPHILINES", &FrameOptions::skipHiLines, 2, kEditGroup},
    {"SKIPHISPACES", &FrameOptions::skipHiSpaces, 50, kEditGroup},
    {"ADJUSTHILISPEED", &FrameOptions::adjustHiliSpeed, 1, kEditGroup},
    {"SLOWHILIGHT", &FrameOptions::slowHilight, 10, kEditGroup},
    {"USEREFDLG", &FrameOptions::useRefDlg, 1, kEditGroup},
    {"PAUSECURSORFORTAGS", &FrameOptions::pauseCursorForTags, 1, kEditGroup},
    {"DISPLAYMOUSEHINTS", &FrameOptions::displayMouseHints, 1, kEditGroup},
    {"USELASTREVISIONVIEW", &FrameOptions::useLastRevisionView, 0, kEditGroup},
    {"SHOWTAILORDIALOGONEDIT", &FrameOptions::showTailorDialogOnEdit, 1, kEditGroup},
    {"IEHELPOPTIONS", &FrameOptions::ieHelpOptions, 1, kEditGroup},
    {"SAVEALLTABLECELLS", &FrameOptions::saveAllTableCells, 1, 0},
    {"Preload Reference File", &FrameOptions::preloadReferenceFile, 1, kPreloadGroup},
    {"CHECKFORNEWORXL", &FrameOptions::checkForNewOrxl, 1, kPreloadGroup},
    {"Master Reference File To Load", &FrameOptions::masterReferenceFile, 0, kListGroup},
    {"Reference File Path To Load", &FrameOptions::referenceFilePath, 0, kListGroup},
    {"Preload Reference Opt", &FrameOptions::preloadReferenceOpt, 0, kListGroup},
    {"Web Site Address", &FrameOptions::webSiteAddress, 0, 0, "https://www.quillmark.com/"},
    {"ORXL Date Address", &FrameOptions::orxlDateAddress, 0, 0,
     "https://www.quillmark.com/qmdownloads/orxl/ORXLDate.txt"},
    {"ORXL Archive Address", &FrameOptions::orxlArchiveAddress, 0, 0, "https://www.quillmark.com/qmdownloads/orxl/orxl.zip"},
};

void Write(const char* key, const std::string& value) {
    App::WriteProfileString(kSection, key, value.c_str(), kFile);
}

bool Exists(const std::string& path) {
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

std::string OrxlPath(CQmTagLibDll& tagLib) {
    char path[kPathMax] = {};
    return tagLib.GetORXLPath(path, sizeof path) < 0 ? std::string() : std::string(path);
}

// The reference list to preload: the first start chooses the agencies' list, else the
// default master's; later starts take the list named.
void LoadReferenceChoice(FrameOptions& o, CQmTagLibDll& tagLib) {
    // A missing key counts as 1, so a first start comes in here. Clearing both texts lets the
    // empty-path test further down go on to the stored name; with a stored 0 the values already in
    // the options stay.
    if (App::GetProfileInt(kSection, "Preload Reference File", 1, kFile) != 0) {
        o.preloadReferenceFile = 1;
        o.masterReferenceFile.clear();
        o.referenceFilePath.clear();
    }
    o.preloadReferenceOpt = App::GetProfileInt(kSection, "Preload Reference Opt", 0, kFile);
    // Option 0 means that nothing was chosen yet, 1 that the agencies' list was, 2 that the
    // default master is followed. Setting 1 here skips the default master below, now and at later
    // starts.
    if (o.preloadReferenceOpt == 0) {
        const std::string orxl = OrxlPath(tagLib);
        if (Exists(orxl)) {
            // The choice goes to the settings as well as the options, because LoadFrameOptions
            // reads "Preload Reference Opt" again afterwards and would otherwise bring back 0.
            Write("Master Reference File To Load", kOrxlName);
            Write("Reference File Path To Load", orxl);
            Write("Preload Reference Opt", "1");
            Write("Preload Reference File", "1");
            o.masterReferenceFile = kOrxlName;
            o.referenceFilePath = orxl;
            o.preloadReferenceOpt = 1;
            o.preloadReferenceFile = 1;
        }
    }
    std::string master;
    std::string folder;
    // With option 2 the default master is looked up at each load, so a changed default is
    // followed. The local strings keep a half-finished lookup, a name without a folder, out of the
    // options.
    if ((o.preloadReferenceOpt == 0 || o.preloadReferenceOpt == 2) &&
        GetDefaultMaster(tagLib, master, folder, "\\master.ref")) {
        Write("Master Reference File To Load", master);
        Write("Reference File Path To Load", folder);
        o.masterReferenceFile = master;
        o.referenceFilePath = folder;
        if (o.preloadReferenceOpt == 0) {
            Write("Preload Reference File", "1");
            Write("Preload Reference Opt", "2");
            o.preloadReferenceFile = 1;
            o.preloadReferenceOpt = 2;
        }
    }
    // A path set above is final. Otherwise it is worked out again from the stored name; the stored
    // path itself is not read here.
    if (!o.referenceFilePath.empty()) return;
    const std::string name = App::GetProfileString(kSection, "Master Reference File To Load", "", kPathMax, kFile);
    if (name.empty()) return;
    o.masterReferenceFile = name;
    if (win::EqualNoCase(name, kSupplementalName)) {
        char path[kPathMax] = {};
        if (tagLib.GetSupRefPath(path, sizeof path) > 0) o.referenceFilePath = path;
    } else if (win::EqualNoCase(name, kOrxlName)) {
        o.referenceFilePath = OrxlPath(tagLib);
    } else {
        const std::string path = GetMasterFolder(tagLib, name) + "\\master.ref";
        // An unknown master gives an empty folder, so the path is just the 11 characters of the
        // suffix and the lower bound drops it. The upper bound admits 260 characters, leaving room
        // for a terminating null.
        if (path.size() < kPathMax && path.size() > std::string("\\master.ref").size()) o.referenceFilePath = path;
    }
}

}  // namespace

std::string GetMasterFolder(CQmTagLibDll& tagLib, const std::string& master) {
    if (master.empty()) return {};
    char value[kPathMax] = {};
    if (tagLib.ReadRegistryString("FrontEnd", "Masters", master.c_str(), value, sizeof value) == 0) return {};
    std::string folder(value);
    // Without a comma find returns npos and substr keeps the whole value.
    folder = folder.substr(0, folder.find(','));
    return win::LowerCase(folder);
}

bool GetDefaultMaster(CQmTagLibDll& tagLib, std::string& name, std::string& folder, const char* suffix) {
    char value[kPathMax] = {};
    if (tagLib.ReadRegistryString("FrontEnd", "Masters", "Default Master", value, sizeof value) == 0 ||
        value[0] == '\0') {
        return false;
    }
    name = value;
    folder = GetMasterFolder(tagLib, name);
    // The name is already set at this point, so a caller must not rely on it after a false result.
    if (folder.empty()) return false;
    if (suffix != nullptr && folder.size() + std::string(suffix).size() < kPathMax) folder += suffix;
    return true;
}

void LoadFrameOptions(FrameOptions& o, CQmTagLibDll& tagLib) {
    LoadReferenceChoice(o, tagLib);
    for (const OptionKey& k : kKeys) {
        if (const auto* field = std::get_if<int FrameOptions::*>(&k.field)) {
            // LoadReferenceChoice has already settled "Preload Reference File", so of the preload
            // group only CHECKFORNEWORXL is read here.
            if (k.group != kPreloadGroup || std::string_view(k.key) == "CHECKFORNEWORXL") {
                o.*(*field) = App::GetProfileInt(kSection, k.key, k.def, kFile);
            }
        } else if (const auto* text = std::get_if<std::string FrameOptions::*>(&k.field); text && k.text) {
            o.*(*text) = App::GetProfileString(kSection, k.key, k.text, kPathMax, kFile);
        }
    }
    // The settings file can hold any number: 0 becomes 1 and 250 becomes 100.
    o.slowHilight = std::clamp(o.slowHilight, 1, 100);
    const std::string indent = App::GetProfileString(kSection, "INDENTTOGGLE", "-0.33", 7, kFile);
    o.indentToggle = std::atof(indent.c_str());
}

void SaveOptions(int groups, const EditorOptions& editor, const FrameOptions& frame) {
    for (const OptionKey& k : kKeys) {
        // Groups are bits, so 5 writes the kSaveGroup and kPreloadGroup keys together. A key of
        // group 0 matches no mask and is skipped even when all bits are set.
        if ((k.group & groups) == 0) continue;
        std::string value;
        if (const auto* e = std::get_if<int EditorOptions::*>(&k.field)) value = qmcommon::Format("%d", editor.*(*e));
        if (const auto* f = std::get_if<int FrameOptions::*>(&k.field)) value = qmcommon::Format("%d", frame.*(*f));
        if (const auto* t = std::get_if<std::string FrameOptions::*>(&k.field)) value = frame.*(*t);
        Write(k.key, value);
    }
    // Two decimals are kept, so -0.333 is stored as "-0.33".
    if ((groups & kEditGroup) != 0) Write("INDENTTOGGLE", qmcommon::Format("%3.2f", frame.indentToggle));
}

}  // namespace editor::shell
