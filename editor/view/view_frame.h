#pragma once
// What the view reads of the main frame when it loads its display options: the options
// given on the command line ("/f" with "/t", "/n", "/r", "/u2", "/u3"; "/fu" with "/x"),
// the flag that the next document shows its tags (a followed link) and the frame's edit
// options. The shell fills it; without one the view reads its file.
namespace editor::view {

class PrinterChoice;

struct ViewFrameValues {
    int optionsSource = 0;  // 1 "/f", 2 "/fu"; the view resets it after reading
    int tags = 0;
    int notes = 0;
    int revisions = 0;
    int units = 1;
    int markRevisions = 0;
    bool showTagsInNextDocument = false;
    bool noNewOrSaveAs = false;  // "/e": a read-only document is warned of at its first paint
    int useLastRevisionView = 0;
    int pauseCursorForTags = 1;
    int stripEmptyWhite = 1;
    int stripLines = 0;
    int skipHiLines = 2;
    int skipHiSpaces = 50;
    int displayMouseHints = 1;
    const PrinterChoice* printer = nullptr;  // File, Print Setup's choice, which Print Draft starts from
};

}  // namespace editor::view
