#pragma once
// The editor options that the main frame keeps beside the document model's (section
// "QMEditor" of the main settings file): the edit options, the reference list to preload
// and the update check, read once at the frame's creation and written back in groups.
#include <string>

#include "editor/core/main_frame_values.h"

namespace editor {
class CQmTagLibDll;
}

namespace editor::shell {

constexpr const char* kOrxlName = "Orvex Reference Ledger";
constexpr const char* kSupplementalName = "Supplemental Reference List";

struct FrameOptions {
    int skipHiLines = 2;
    int skipHiSpaces = 50;
    double indentToggle = -0.33;
    int adjustHiliSpeed = 1;
    int slowHilight = 10;
    int useRefDlg = 1;
    int pauseCursorForTags = 1;
    int displayMouseHints = 1;
    int useLastRevisionView = 0;
    int showTailorDialogOnEdit = 1;
    int ieHelpOptions = 1;
    int saveAllTableCells = 0;
    int preloadReferenceFile = 0;
    int checkForNewOrxl = 1;
    std::string masterReferenceFile;
    std::string referenceFilePath;
    int preloadReferenceOpt = 0;
    // The maker's web site and the agencies' list on its web host; fetched only over https.
    std::string webSiteAddress;
    std::string orxlDateAddress;
    std::string orxlArchiveAddress;

    bool SmartHighlighting() const { return skipHiLines >= 0 || skipHiSpaces >= 0; }
    void SetSmartHighlighting(bool on) {
        skipHiLines = on ? 2 : -1;
        skipHiSpaces = on ? 50 : -1;
    }
};

// The folder of a master ("Masters" value named after it, up to its first comma, lower
// case); empty when it is not known.
std::string GetMasterFolder(CQmTagLibDll& tagLib, const std::string& master);
// The default master's name and folder plus the suffix; false when either is not known.
bool GetDefaultMaster(CQmTagLibDll& tagLib, std::string& name, std::string& folder, const char* suffix);

// The groups of SaveOptions.
enum OptionGroup : int { kSaveGroup = 1, kEditGroup = 2, kPreloadGroup = 4, kListGroup = 8 };

// Reads the reference-list choice (writing the first choice of a first start) and then
// every other key with its default.
void LoadFrameOptions(FrameOptions& options, CQmTagLibDll& tagLib);

// Writes the keys of every group whose bit is set.
void SaveOptions(int groups, const EditorOptions& editor, const FrameOptions& frame);

}  // namespace editor::shell
