/*
 * Loads and saves the options of one settings section, driven by a table that ties each key to a
 * member, a default and a save group. LoadOptions first settles the reference list, which may
 * itself write to the settings file, and then reads the remaining rows in table order. SaveOptions
 * walks the same table and writes the rows whose group was asked for. A new plain setting
 * therefore needs only a member and a row.
 */
#include <algorithm>
#include <cstdio>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "platform/cp1252.h"
#include "platform/files.h"

namespace editor {

namespace {

constexpr const char* kSection = "QMEditor";
constexpr std::size_t kPathSize = 261;
constexpr const char* kOrxlName = "Orvex Reference Ledger";
constexpr const char* kSupplementalName = "Supplemental Reference List";
constexpr const char* kMasterList = "\\master.ref";

// One setting of section "QMEditor": its key, the member it fills (a number, a decimal
// number or a text), its default, the SaveOptions group that writes it (0 none), and
// whether it is read only in the XML form (the value beside it holding otherwise).
struct Setting {
    const char* key;
    // Each row sets exactly one of number, real and text. The loops test number, then real, and
    // otherwise use text unchecked, so a row with none set would go through a null member pointer.
    int EditorOptions::*number;
    double EditorOptions::*real;
    std::string EditorOptions::*text;
    // Kept as a double so that one column serves whole and decimal settings; text rows ignore it
    // and default to empty.
    double def;
    // Tested as a bit mask against the groups asked for, so a row with 0 is read but never written
    // by SaveOptions.
    int group;
    bool xmlOnly;
    // Given to a number member without reading the file when the XML format is off; a text member
    // then keeps what it held.
    double notXml;
    // Read by the reference-list step rather than with the others.
    bool referenceList;
};

constexpr Setting Number(const char* key, int EditorOptions::*field, int def, int group) {
    return {key, field, nullptr, nullptr, static_cast<double>(def), group, false, 0, false};
}
constexpr Setting XmlNumber(const char* key, int EditorOptions::*field, int def, int notXml) {
    return {key, field, nullptr, nullptr, static_cast<double>(def), 0, true, static_cast<double>(notXml), false};
}
// The default of 0 here is not used for loading: LoadOptions skips these rows, and
// LoadReferenceList passes its own defaults.
constexpr Setting Reference(const char* key, int EditorOptions::*number, std::string EditorOptions::*text, int group) {
    return {key, number, nullptr, text, 0, group, false, 0, true};
}

// Row order matters: USEXMLFORMAT must stand before the XML-only rows, because LoadOptions tests
// the member that row has just filled.
constexpr Setting kSettings[] = {
    Number("VALIDATE", &EditorOptions::validate, 1, kSaveOptions),
    Number("DOAUTOBACKUP", &EditorOptions::doAutoBackup, 1, kSaveOptions),
    Number("AUTOBACKUPINT", &EditorOptions::autoBackupInterval, 1, kSaveOptions),
    Number("STRIPEMPTYWHITE", &EditorOptions::stripEmptyWhite, 1, kSaveOptions),
    Number("STRIPLINES", &EditorOptions::stripLines, 0, kSaveOptions),
    Number("STRIPHIDDENTAI", &EditorOptions::stripHiddenTai, 1, kSaveOptions),
    Number("SKIPHILINES", &EditorOptions::skipHiLines, 2, kEditOptions),
    Number("SKIPHISPACES", &EditorOptions::skipHiSpaces, 50, kEditOptions),
    {"INDENTTOGGLE", nullptr, &EditorOptions::indentToggle, nullptr, -0.33, kEditOptions, false, 0, false},
    Number("ADJUSTHILISPEED", &EditorOptions::adjustHiliSpeed, 1, kEditOptions),
    Number("SLOWHILIGHT", &EditorOptions::slowHilight, 10, kEditOptions),
    Number("USEREFDLG", &EditorOptions::useRefDlg, 1, kEditOptions),
    Number("PAUSECURSORFORTAGS", &EditorOptions::pauseCursorForTags, 1, kEditOptions),
    Number("DISPLAYMOUSEHINTS", &EditorOptions::displayMouseHints, 1, kEditOptions),
    Number("USELASTREVISIONVIEW", &EditorOptions::useLastRevisionView, 0, kEditOptions),
    Number("SHOWTAILORDIALOGONEDIT", &EditorOptions::showTailorDialogOnEdit, 1, kEditOptions),
    Number("IEHELPOPTIONS", &EditorOptions::ieHelpOptions, 1, kEditOptions),
    Number("ADDTEXTLINEBREAKS", &EditorOptions::addTextLineBreaks, 1, 0),
    Number("SAVEALLTABLECELLS", &EditorOptions::saveAllTableCells, 1, 0),
    Number("USEXMLFORMAT", &EditorOptions::useXmlFormat, 1, 0),
    XmlNumber("CONVERTHEX14FORXML", &EditorOptions::convertHex14ForXml, 1, 0),
    XmlNumber("CONVERTBLSPACES", &EditorOptions::convertBlSpaces, 1, 1),
    XmlNumber("XMLUSEXSL", &EditorOptions::xmlUseXsl, 0, 0),
    {"Alternate Display", nullptr, nullptr, &EditorOptions::alternateDisplay, 0, 0, true, 0, false},
    Reference("Preload Reference File", &EditorOptions::preloadReferenceFile, nullptr, kPreloadOptions),
    Number("CHECKFORNEWORXL", &EditorOptions::checkForNewOrxl, 1, kPreloadOptions),
    Reference("Master Reference File To Load", nullptr, &EditorOptions::masterReferenceFile, kReferenceListOptions),
    Reference("Reference File Path To Load", nullptr, &EditorOptions::referenceFilePath, kReferenceListOptions),
    Reference("Preload Reference Opt", &EditorOptions::preloadReferenceOpt, nullptr, kReferenceListOptions),
};

void Write(const char* key, const std::string& value) {
    // An empty string is passed as a non-null pointer, so the key is kept with an empty value and
    // not deleted.
    CQMEditorApp::WriteProfileString(kSection, key, value.c_str(), kSettingsFile);
}

std::string ReadText(const char* key) {
    return CQMEditorApp::GetProfileString(kSection, key, "", kPathSize, kSettingsFile);
}

// A path of the utility library (the agencies' or the supplemental list); empty when
// the library or the function is missing.
std::string LibraryPath(int (CQmTagLibDll::*get)(char*, int)) {
    // The member pointer lets one function serve both path getters, which share the same
    // signature.
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr) return {};
    char path[kPathSize] = {};
    // A negative result counts as failure; any other takes the buffer up to its first null.
    return (tags->*get)(path, sizeof path) < 0 ? std::string() : std::string(path);
}

bool Exists(const std::string& path) {
    // Only the presence of attributes is tested, so a folder passes as well as a file.
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// Picks the list by "Preload Reference Opt": 0 means not yet chosen, 1 is recorded with the ledger
// and 2 with the default master. From 0 the ledger is tried first, then the default master, and a
// find is written back at once so that the next load starts from 1 or 2.
void LoadReferenceList(EditorOptions& o) {
    if (CQMEditorApp::GetProfileInt(kSection, "Preload Reference File", 1, kSettingsFile) != 0) {
        o.preloadReferenceFile = 1;
        // Clearing both texts lets the lookup by name at the end run unless a step in between
        // fills the path.
        o.masterReferenceFile.clear();
        o.referenceFilePath.clear();
    }
    o.preloadReferenceOpt = CQMEditorApp::GetProfileInt(kSection, "Preload Reference Opt", 0, kSettingsFile);
    if (o.preloadReferenceOpt == 0) {
        const std::string orxl = LibraryPath(&CQmTagLibDll::GetORXLPath);
        if (Exists(orxl)) {
            Write("Master Reference File To Load", kOrxlName);
            Write("Reference File Path To Load", orxl);
            Write("Preload Reference Opt", "1");
            Write("Preload Reference File", "1");
            o.masterReferenceFile = kOrxlName;
            o.referenceFilePath = orxl;
            o.preloadReferenceOpt = 1;
            o.preloadReferenceFile = 1;
        } else {
            o.referenceFilePath.clear();
        }
    }
    std::string master;
    std::string folder;
    // With 0 this is reached only when no ledger file was found. With 2 the default master is
    // looked up again on each load, so a changed default is followed.
    if ((o.preloadReferenceOpt == 0 || o.preloadReferenceOpt == 2) &&
        CQMEditorApp::GetDefaultMaster(master, &folder, kPathSize, kMasterList)) {
        Write("Master Reference File To Load", master);
        Write("Reference File Path To Load", folder);
        o.masterReferenceFile = master;
        o.referenceFilePath = folder;
        // Only a first choice is recorded; when the option was already 2, the preload flag is left
        // alone.
        if (o.preloadReferenceOpt == 0) {
            Write("Preload Reference File", "1");
            Write("Preload Reference Opt", "2");
            o.preloadReferenceFile = 1;
            o.preloadReferenceOpt = 2;
        }
    }
    // The path written to the file is never read back in this function. When no path is held yet,
    // it is worked out again from the stored name, which is how option 1 finds the ledger on later
    // loads.
    if (!o.referenceFilePath.empty()) return;
    const std::string name = ReadText("Master Reference File To Load");
    if (name.empty()) return;
    o.masterReferenceFile = name;
    if (win::EqualNoCase(name, kSupplementalName)) {
        o.referenceFilePath = LibraryPath(&CQmTagLibDll::GetSupRefPath);
    } else if (win::EqualNoCase(name, kOrxlName)) {
        o.referenceFilePath = LibraryPath(&CQmTagLibDll::GetORXLPath);
    } else if (CQMEditorApp::GetMasterFolder(name, folder, kPathSize) &&
               folder.size() + std::char_traits<char>::length(kMasterList) < kPathSize) {
        o.referenceFilePath = folder + kMasterList;
    }
}

}  // namespace

void LoadOptions(EditorOptions& options) {
    // Runs before the table loop, which skips the reference rows so that the values chosen here
    // are not overwritten.
    LoadReferenceList(options);
    for (const Setting& s : kSettings) {
        if (s.referenceList) continue;
        if (s.xmlOnly && options.useXmlFormat == 0) {
            if (s.number != nullptr) options.*s.number = static_cast<int>(s.notXml);
            continue;
        }
        if (s.number != nullptr) {
            options.*s.number = CQMEditorApp::GetProfileInt(kSection, s.key, static_cast<int>(s.def), kSettingsFile);
        } else if (s.real != nullptr) {
            char def[16];
            // The profile function takes its default as text, so -0.33 is passed as "-0.33". The
            // read size of 8 leaves room for seven characters and the null.
            std::snprintf(def, sizeof def, "%3.2f", s.def);
            options.*s.real = std::atof(CQMEditorApp::GetProfileString(kSection, s.key, def, 8, kSettingsFile).c_str());
        } else {
            options.*s.text = ReadText(s.key);
        }
    }
    // Applied after the loop so that it covers stored values too: 0 becomes 1 and 250 becomes 100.
    options.slowHilight = std::clamp(options.slowHilight, 1, 100);
}

void SaveOptions(const EditorOptions& options, int groups) {
    for (const Setting& s : kSettings) {
        // Groups can be combined in one call. The reference rows are written here as well, since
        // only loading treats them apart.
        if ((s.group & groups) == 0) continue;
        if (s.number != nullptr) {
            Write(s.key, std::to_string(options.*s.number));
        } else if (s.real != nullptr) {
            char text[32];
            // Two decimals are kept, so -0.333 is stored as -0.33.
            std::snprintf(text, sizeof text, "%3.2f", options.*s.real);
            Write(s.key, text);
        } else {
            Write(s.key, options.*s.text);
        }
    }
}

}  // namespace editor
