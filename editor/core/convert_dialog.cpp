/*
 * Holds the choice between converting a foreign file and opening it elsewhere. Construction
 * already writes the proposed kind into the caller's variable, so it changes even when the dialog
 * is cancelled; OnOK makes it 0 when converting is not chosen. That variable must outlive the
 * form.
 */
#include "editor/core/convert_dialog.h"

#include <utility>

#include "platform/cp1252.h"

namespace editor {

namespace {

ConvertDialogRunner& Runner() {
    static ConvertDialogRunner runner;
    return runner;
}

}  // namespace

int ProposedKind(const std::string& fileName, bool* convert) {
    static constexpr std::pair<const char*, int> kEndings[] = {{".sec", 1}, {".tpl", 1}, {".prn", 1},
                                                               {".rpt", 2}, {".toc", 2}, {".oth", 3}};
    const std::string lower = win::LowerCase(fileName);
    // "REPORT.RPT" gives ".rpt" and kind 2; a name shorter than four characters is compared whole
    // and gets kind 3.
    const std::string ending = lower.size() >= 4 ? lower.substr(lower.size() - 4) : lower;
    for (const auto& [known, kind] : kEndings) {
        if (ending == known) {
            *convert = true;
            return kind;
        }
    }
    *convert = false;
    return 3;
}

CCnvtEdit::CCnvtEdit(std::string fileName, int* kind, std::string program)
    : fileName_(std::move(fileName)), kind_(kind), program_(std::move(program)) {
    OnInitDialog();
}

void SetConvertDialogRunner(ConvertDialogRunner runner) { Runner() = std::move(runner); }

int CCnvtEdit::RunModal() { return Runner() ? Runner()(*this) : win::IDCANCEL; }

void CCnvtEdit::OnInitDialog() {
    if (!program_.empty()) openText_ = "Open this file with another application (" + program_ + ")";
    *kind_ = ProposedKind(fileName_, &convert_);
}

void CCnvtEdit::SetConvertChoice(bool convert) { convert_ = convert; }

void CCnvtEdit::OnSelectKind(int position) {
    // List positions count from 0 and kinds from 1; a position outside the list leaves the kind
    // alone.
    if (position >= 0 && position < static_cast<int>(kKindNames.size())) *kind_ = position + 1;
}

void CCnvtEdit::OnOK() {
    if (!convert_) *kind_ = 0;
}

}  // namespace editor
