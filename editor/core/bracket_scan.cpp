/*
 * Loads the bracket command's options from the ini file into the scan state, with remembered
 * copies beside the live values, and settles whether a mode keeps the chosen fields.
 */
#include "editor/core/bracket_scan.h"

#include "editor/core/editor_app.h"

namespace editor {

namespace {

int ReadInt(const char* key, int def) { return CQMEditorApp::GetProfileInt("BRACKETS", key, def, "quillsgml.ini"); }

}  // namespace

void BracketScanState::LoadSettings() {
    pause = ReadInt("EDITANDPAUSE", 0);
    detailsShown = ReadInt("VIEWOPTION", 0);
    dontMove = ReadInt("DONTMOVE", 0);
    preserveTableSpacing = ReadInt("PRESERVETABLESPACING", 1);
    rememberedOptions[0] = preserveTableSpacing;
    rememberedOptions[1] = detailsShown;
    rememberedOptions[2] = pause;
    rememberedDontMove = dontMove;
    // With the option at 0 the last position keeps the value it had before the call.
    if (dontMove != 0) {
        lastX = ReadInt("LAST_BRACKET_X", 0);
        lastY = ReadInt("LAST_BRACKET_Y", 0);
    }
}

bool BracketScanState::KeepsChosenFields() {
    if (mode == kModeExisting) {
        // itemStates has 20 entries, so groupCount must not exceed kMaxBracketGroups.
        for (int g = 0; g < groupCount; ++g) itemStates[static_cast<std::size_t>(g)] = 1;
    }
    return mode == kModeSelected || mode == kModeExisting;
}

}  // namespace editor
