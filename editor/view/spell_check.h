#pragma once
// The Spell Check command's range dialog CSpell (25222) as headless code sees it, and
// where the spell engine finds its lexicons. The dialog is shown through ui::ShowModal,
// so a scripted test answers it by name; the Qt layer installs a window runner.
#include <functional>
#include <string>

#include "platform/ui.h"

namespace editor::view {

// The check ranges.
enum SpellRange : int { kRangeWord = 1, kRangeSelection = 2, kRangeToEnd = 3, kRangeEntire = 4 };

class CSpell : public ui::ModalForm {
public:
    static constexpr int kHelpContext = 34802;

    // `range`: the caller's range, set by the radio buttons.
    CSpell(int& range, bool selection, bool inCell) : range_(range), selection_(selection), inCell_(inCell) {}

    std::string FormName() const override { return "CSpell"; }
    std::string FormTitle() const override { return "Check Spelling"; }
    int RunModal() override { return win::IDCANCEL; }
    int DoModal();

    // "Word" disabled and "Selection" checked with a selection, else "Selection" disabled
    // and "To End of Document" checked; "Word" disabled in a cell as well.
    void OnInitDialog();
    void OnWord() { ChooseRange(kRangeWord); }
    void OnSelection() { ChooseRange(kRangeSelection); }
    void OnToEnd() { ChooseRange(kRangeToEnd); }
    void OnEntireDocument() { ChooseRange(kRangeEntire); }
    // The radio button of a range clicked.
    void ChooseRange(int range) { range_ = range; }
    // "O&ptions": the engine's options dialog.
    void OnOptions();

    int Range() const { return range_; }
    bool WordEnabled() const { return wordEnabled_; }
    bool SelectionEnabled() const { return selectionEnabled_; }

private:
    int& range_;
    bool selection_;
    bool inCell_;
    bool wordEnabled_ = true;
    bool selectionEnabled_ = true;
};

// The window of CSpell (it runs the dialog and returns its result).
void SetSpellDialogRunner(std::function<int(CSpell&)> runner);

// The Windows path of the folder holding the en_US hunspell dictionary, empty when none.
std::string FindDictionaryFolder();

}  // namespace editor::view
