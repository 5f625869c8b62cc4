#pragma once
// The editor's command line: the file path up to the first "/" and the switches after
// it, which become flags of the main frame.
#include <string>
#include <string_view>

namespace editor {

struct FrameSwitches {
    bool m_bOpenReadOnly = false;
    int m_nViewSwitchMode = 0;  // 1 for "/f", 2 for "/fu"
    bool m_bShowTagsSwitch = false;
    bool m_bShowNotesSwitch = false;
    bool m_bShowRevisionsSwitch = false;
    bool m_bMarkRevisionsSwitch = false;
    int m_nUnitsSwitch = 1;
    bool m_bNoNewOrSaveAs = false;
    bool m_bForceShowTags = false;
    bool m_bCursorOutsideView = false;
    bool m_bBatchSave = false;
    bool m_bBatchRun = false;
    bool m_bBatchSearch = false;
    bool m_bBatchReplace = false;
    int m_nNumberingStyle = 2;
};

// Sets the flags from the switches found anywhere in the line (case-sensitive); the
// flags the parser owns are cleared first, the numbering style keeps its value unless
// "/nu" or "/aa" is present.
void ParseCommandLine(std::string_view line, FrameSwitches& flags);

// The file path: the line up to its first "/", trailing blanks removed.
std::string CommandLinePath(std::string_view line);

}  // namespace editor
