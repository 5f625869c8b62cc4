#include <algorithm>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"

namespace editor {

namespace {

constexpr const char* kFile = "quillsgml.ini";
constexpr const char* kSection = "QMEditor";

struct FlagSetting {
    const char* key;
    int EditorOptions::*field;
    int def;
};

// The number settings read from section "QMEditor", with their defaults.
constexpr FlagSetting kFlags[] = {
    {"VALIDATE", &EditorOptions::validate, 1},
    {"DOAUTOBACKUP", &EditorOptions::doAutoBackup, 1},
    {"AUTOBACKUPINT", &EditorOptions::autoBackupInterval, 1},
    {"STRIPEMPTYWHITE", &EditorOptions::stripEmptyWhite, 1},
    {"STRIPLINES", &EditorOptions::stripLines, 0},
    {"STRIPHIDDENTAI", &EditorOptions::stripHiddenTai, 1},
    {"ADDTEXTLINEBREAKS", &EditorOptions::addTextLineBreaks, 1},
    {"USEXMLFORMAT", &EditorOptions::useXmlFormat, 1},
};

// Read only when USEXMLFORMAT is on; otherwise the value beside them holds.
constexpr FlagSetting kXmlFlags[] = {
    {"CONVERTHEX14FORXML", &EditorOptions::convertHex14ForXml, 0},
    {"CONVERTBLSPACES", &EditorOptions::convertBlSpaces, 1},
    {"XMLUSEXSL", &EditorOptions::xmlUseXsl, 0},
};
constexpr int kXmlDefaults[] = {1, 1, 0};

}  // namespace

void LoadOptions(EditorOptions& options) {
    for (const FlagSetting& f : kFlags) {
        options.*f.field = CQMEditorApp::GetProfileInt(kSection, f.key, f.def, kFile);
    }
    const bool xml = options.useXmlFormat != 0;
    for (std::size_t i = 0; i < std::size(kXmlFlags); ++i) {
        const FlagSetting& f = kXmlFlags[i];
        options.*f.field = xml ? CQMEditorApp::GetProfileInt(kSection, f.key, kXmlDefaults[i], kFile) : f.def;
    }
    options.alternateDisplay =
        xml ? CQMEditorApp::GetProfileString(kSection, "Alternate Display", "", 261, kFile) : "";
}

}  // namespace editor
