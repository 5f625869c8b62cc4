/*
 * Turns the launch line into frame flags by plain substring search and cuts the file path out
 * separately, so the switches need no fixed order and no blanks between them.
 */
#include "editor/shell/command_line.h"

namespace editor {

namespace {

bool Has(std::string_view line, std::string_view text) { return line.find(text) != std::string_view::npos; }

// "/n" where it does not begin "/nu".
bool HasNotesSwitch(std::string_view line) {
    // Looks past a "/nu" for a later plain "/n": "/nu /n" gives true, "/nu" alone false.
    for (std::size_t at = line.find("/n"); at != std::string_view::npos; at = line.find("/n", at + 1)) {
        if (line.substr(at, 3) != "/nu") return true;
    }
    return false;
}

}  // namespace

void ParseCommandLine(std::string_view line, FrameSwitches& flags) {
    // Kept aside because the reset below would put the style back to its default of 2.
    const int numbering = flags.m_nNumberingStyle;
    flags = FrameSwitches{};
    flags.m_nNumberingStyle = numbering;
    flags.m_bOpenReadOnly = Has(line, "/v");
    // Units and view switches count only with "/f"; "/fu" contains "/f" and so passes this test
    // too.
    if (Has(line, "/f")) {
        flags.m_nUnitsSwitch = Has(line, "/u3") ? 3 : Has(line, "/u2") ? 2 : 1;
        flags.m_nViewSwitchMode = Has(line, "/fu") ? 2 : 1;
        if (flags.m_nViewSwitchMode == 1) {
            flags.m_bShowTagsSwitch = Has(line, "/t");
            flags.m_bShowNotesSwitch = HasNotesSwitch(line);
            flags.m_bShowRevisionsSwitch = Has(line, "/r");
        } else {
            flags.m_bMarkRevisionsSwitch = Has(line, "/x");
        }
    }
    flags.m_bNoNewOrSaveAs = Has(line, "/e");
    if (Has(line, "/s") || Has(line, "/z")) {
        flags.m_bBatchSave = true;
        flags.m_bBatchRun = true;
        flags.m_bBatchReplace = Has(line, "/z");
    }
    if (Has(line, "/y")) {
        flags.m_bBatchSearch = true;
        flags.m_bBatchRun = true;
    }
    if (Has(line, "/nu")) {
        flags.m_nNumberingStyle = 2;
    } else if (Has(line, "/aa")) {
        flags.m_nNumberingStyle = 12;
    }
}

std::string CommandLinePath(std::string_view line) {
    // Without a "/" the find gives npos and the whole line is the path.
    std::string path(line.substr(0, line.find('/')));
    while (!path.empty() && path.back() == ' ') path.pop_back();
    return path;
}

}  // namespace editor
