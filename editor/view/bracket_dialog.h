#pragma once
// Bracket Replacement's dialog "Replace Bracketed Text" (25205) as headless code sees
// it: the items of one run of adjacent bracketed fields, the four ways of replacing them,
// the new text built from chosen items, and the dialog's size and place.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/bracket_scan.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace editor::view {

using editor::BracketMode;
using editor::BracketResult;
using editor::BracketScanState;
using editor::kBracketClose;
using editor::kBracketIgnore;
using editor::kBracketReplace;
using editor::kBracketTextMax;
using editor::kBracketUndoLast;
using editor::kItemBlank;
using editor::kMaxBracketGroups;
using editor::kModeExisting;
using editor::kModeNewText;
using editor::kModeNoText;
using editor::kModeSelected;

// What an item's text shows where a table starts in its field; the new text is cut before it.
inline constexpr const char* kTableMark = "{formatted table}";

// An item of only blanks, "[", "_" and "]" cannot be chosen.
bool IsBlankItem(const std::string& item);

class CBracket : public ui::ModalForm {
public:
    static constexpr int kList = 4001;
    static constexpr int kNewText = 73;
    static constexpr int kPause = 60;
    static constexpr int kDontMove = 61;
    static constexpr int kPreserve = 62;
    static constexpr int kFound = 64;
    static constexpr int kEdited = 65;
    static constexpr int kDetails = 51;

    // `items`: the display text between the brackets of each group; `canUndo`: the
    // document has an undo group.
    CBracket(BracketScanState& state, std::vector<std::string> items, bool canUndo);
    std::string FormName() const override { return "CBracket"; }
    std::string FormTitle() const override { return "Replace Bracketed Text"; }
    int RunModal() override { return win::IDCANCEL; }

    const std::vector<std::string>& Items() const { return items_; }
    BracketScanState& State() { return state_; }
    std::string CloseCaption() const { return state_.edited == 0 ? "&Cancel" : "&Close"; }
    bool UndoEnabled() const { return state_.edited != 0 && canUndo_; }
    std::string CounterText(int id) const;
    std::string ListCaption() const;
    // The radio buttons 54 to 57; mode 3 rebuilds the new text.
    void SetMode(int mode);
    // The list's choice changed (by the user): mode 3 rebuilds the new text.
    void Choose(std::vector<bool> chosen);
    const std::vector<bool>& Chosen() const { return chosen_; }
    // The chosen items without brackets joined by blanks, kept under 1000 characters; a
    // shortening warns when the user changed the choice.
    void BuildNewText(bool userChanged);

    void OnReplace();
    void OnIgnore() { state_.result = kBracketIgnore; }
    void OnUndoLast() { state_.result = kBracketUndoLast; }
    void OnClose() { state_.result = kBracketClose; }

    std::string newText;

private:
    BracketScanState& state_;
    std::vector<std::string> items_;
    std::vector<bool> chosen_;
    bool canUndo_;
};

// Where the dialog opens, in screen coordinates: `own` its rectangle (screen), `hit`
// and `client` in client coordinates of the main window whose client origin lies at
// `origin` on a screen of `screenWidth` by `screenHeight` (caption height included);
// the height is the full or the short one as the details are shown or not.
win::RECT PlaceBracketDialog(const BracketScanState& state, const win::RECT& own, const win::RECT& client,
                             win::POINT origin, int screenWidth, int screenHeight, int fullHeight, int shortHeight);
// Keeps the dialog's position (LAST_BRACKET_X, LAST_BRACKET_Y) when it is at least
// partly on the screen.
void SaveBracketDialogPosition(BracketScanState& state, const win::RECT& own, int screenWidth, int screenHeight);

// The Qt layer's dialog; by default the headless class.
using BracketDialogMaker = std::function<std::unique_ptr<CBracket>(BracketScanState&, std::vector<std::string>, bool)>;
void SetBracketDialogMaker(BracketDialogMaker maker);
std::unique_ptr<CBracket> MakeBracketDialog(BracketScanState& state, std::vector<std::string> items, bool canUndo);

}  // namespace editor::view
