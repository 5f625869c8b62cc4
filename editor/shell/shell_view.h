#pragma once
// The least view the editor's shell needs for a document: the caret and selection, the
// options the writer asks of a view, and the search and replace of the explorer's
// search request, for the runs without windows; a document window holds the editor's
// own view instead.
#include <string>
#include <string_view>

#include "editor/core/document.h"
#include "editor/core/saved_line_measure.h"
#include "editor/shell/command_line.h"

namespace editor {
class CQMEditorDoc;
}

namespace editor::shell {

class ShellView : public CEditorView {
public:
    ShellView(CQMEditorDoc& doc, const FrameSwitches& switches);

    bool StripEmptyWhite() const override;
    bool StripLines() const override;
    int LineStart() const override { return 0; }
    // The saved line ends follow the one scale every view measures a save at.
    int LineWidth() const override;
    int MeasureText(std::string_view text, const StackEntry* fontEntry) override {
        return measure_.Measure(text, fontEntry);
    }

    CQMEditorDoc& Document() const { return doc_; }
    // The text as this view shows it: tags and hidden elements left out, a line break
    // where an element begins or a line break stands.
    std::string DisplayText() const;
    int Caret() const { return caret_; }
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }
    bool ShowTags() const { return showTags_; }
    bool ShowRevisions() const { return showRevisions_; }

    // 1 found (selected, caret at its start), 0 not found, 2 not found from the caret
    // and the user chose to start again at the top, 3 a hit in redlined text (only with
    // reportRedlined while revisions are shown).
    int FindString(std::string_view text, bool wholeWord, bool ignoreCase, bool fromTop, bool reportRedlined,
                   bool showMessages);
    // Replaces the hits from the top or from the caret; 1 when at least one was replaced.
    // Under revision marking the old text goes into DEL and the new into ADD after it.
    int ReplaceString(std::string_view search, std::string_view replacement, bool wholeWord, bool ignoreCase,
                      bool confirm, bool fromTop, bool all, bool interactive);

private:
    int Search(std::string_view text, int from, bool wholeWord, bool ignoreCase, bool reportRedlined, int& result);
    bool ReplaceHit(std::string_view replacement);

    CQMEditorDoc& doc_;
    int caret_ = 0;
    int selStart_ = 0;
    int selEnd_ = 0;
    bool showTags_ = false;
    bool showRevisions_ = false;
    std::string lastSearch_;
    SavedLineMeasure measure_;
};

// Makes every hidden part of the document visible: all tailoring options, and the tags
// NTE, HDR, DEL, ENG and MET.
void ShowAllHidden(CQMEditorDoc& doc);

}  // namespace editor::shell
