#pragma once
// The view's two small dialogs as headless code sees them: Go To Page (25210) and
// Specifier Notes (25204). Each is shown through ui::ShowModal, so a scripted test answers
// it by name; the Qt layer installs the dialogs that run them on screen.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

// Go To Page: asks for a page number; OK stores it in the caller's integer.
class CGoTo : public ui::ModalForm {
public:
    static constexpr int kSpinLow = 1;
    static constexpr int kSpinHigh = 9999;
    static constexpr int kEditLimit = 6;

    explicit CGoTo(int& page) : page_(page) {}
    std::string FormName() const override { return "CGoTo"; }
    std::string FormTitle() const override { return "Go To Page"; }
    // Through the installed runner; IDCANCEL without one.
    int RunModal() override;
    // The text the edit box starts with (selected, with the focus).
    std::string OnInitDialog() const;
    // Reads the entry as the dialog reads it: up to 5 characters, of which the digits make
    // the page (0 when there are none).
    void OnOK(std::string_view entry);

private:
    int& page_;
};

// Specifier Notes: the text of a hidden note or section header (and of the notes right
// after it) in a list of lines of at most 77 characters.
class CClipView : public ui::ModalForm {
public:
    static constexpr std::size_t kLineWidth = 77;

    CClipView(CQMEditorDoc& doc, bool header, int offset, int tabWidth)
        : doc_(doc), header_(header), offset_(offset), tabWidth_(tabWidth) {}
    std::string FormName() const override { return "CClipView"; }
    std::string FormTitle() const override { return header_ ? "Section Header" : "Specifier Notes"; }
    // Fills the list, then runs the installed runner; IDCANCEL without one.
    int RunModal() override;
    // Fills the list from the start offset; true.
    bool OnInitDialog();
    const std::vector<std::string>& Lines() const { return lines_; }

private:
    CQMEditorDoc& doc_;
    bool header_;
    int offset_;
    int tabWidth_;
    std::vector<std::string> lines_;
};

// The Qt layer's dialogs: each runs its dialog modally and returns its result.
void SetViewDialogRunners(std::function<int(CGoTo&)> goTo, std::function<int(CClipView&)> clipView);

// Shows or hides NTE and HDR in the document's tag table.
void SetNotesHidden(CQMEditorDoc& doc, bool hidden);

}  // namespace editor::view
