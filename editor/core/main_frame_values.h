#pragma once
// The main frame's values that the document model reads: the editor options of section
// "QMEditor" and the switches and numbering settings. The main frame owns the record;
// without a main frame the model keeps its defaults.
#include <string>

namespace editor {

// The schema folder address that the explorer and the utility library write too.
constexpr const char* kDefaultSchemaAddress = "http://www.quillmark.com/qmdownloads/xml/";

struct EditorOptions {
    int validate = 1;
    int stripEmptyWhite = 1;
    int stripLines = 0;
    int stripHiddenTai = 1;
    int addTextLineBreaks = 1;
    int useXmlFormat = 1;
    int convertHex14ForXml = 1;
    int convertBlSpaces = 1;
    int xmlUseXsl = 0;
    int doAutoBackup = 1;
    int autoBackupInterval = 1;
    std::string alternateDisplay;  // the stylesheet address of XML heads
    std::string schemaAddress = kDefaultSchemaAddress;
    // Smart highlighting (lines and blanks, negative off) and the other view settings.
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
    // The reference list loaded at start: whether to load one, how it was chosen (0 not
    // yet, 1 a list of its own, 2 the primary master's), its name and its path.
    int preloadReferenceFile = 0;
    int checkForNewOrxl = 1;
    int preloadReferenceOpt = 0;
    std::string masterReferenceFile;
    std::string referenceFilePath;
};

// The groups of settings that SaveOptions writes.
enum OptionGroup : int {
    kSaveOptions = 1,
    kEditOptions = 2,
    kPreloadOptions = 4,
    kReferenceListOptions = 8,
};

// The child-window number of the first table grid.
constexpr int kFirstGridId = 7777;

struct MainFrameValues {
    EditorOptions options;
    int nextGridId = kFirstGridId;  // counted up by each grid made
    int numberingStyle = 2;         // 12 with the switch "/aa"
    bool batch = false;             // "/s", "/y" or "/z": no boxes on opening and saving
    // Numbering indents in inches: subparts of level 2 and deeper, paragraphs of level 1
    // and deeper.
    double subpartIndent2 = 0.52;
    double subpartIndentDeeper = 0.44;
    double paragraphIndent1 = 0.36;
    double paragraphIndentDeeper = 0.28;
};

// Reads the options from section "QMEditor" of the main settings file, each with its
// default; the XML settings only when USEXMLFORMAT is on.
// The reference list comes first: the agencies' list or the default master's list is
// chosen and written on the first start.
void LoadOptions(EditorOptions& options);
// Writes the settings of each group whose bit is set.
void SaveOptions(const EditorOptions& options, int groups);

// The main frame's record, or null when there is no main frame.
MainFrameValues* MainFrame();
void SetMainFrame(MainFrameValues* frame);

}  // namespace editor
