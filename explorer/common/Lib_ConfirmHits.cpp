/*
 * Puts the items of a bulk operation before the user once more and hands back the confirmed ones.
 * ConfirmHits copies its arguments into the form's members, shows the form and then reads the
 * answer from those same members, so the form object has to live past Show. The items come from
 * one of two collections and go back into that same one. The HitSections functions work out texts
 * and a help topic from plain values and share no state.
 */
#include "explorer/common/Lib_ConfirmHits.h"

#include "explorer/base/TraceScope.h"
#include "platform/cp1252.h"

namespace Lib {

namespace {

// The word follows op with no space between, so it has to bring its own. A count of 3 with kind
// "file" gives "the files listed below?".
std::string Prompt(const std::string& op, const std::string& word, const std::string& kind, std::int32_t count,
                   const std::string& appended) {
    return "Are you sure you want to " + op + word + " the " + kind + (count > 1 ? "s" : "") + " listed below?" +
           appended;
}

}  // namespace

bool ConfirmHits(win::HWND owner, CommonForms::TextCollectionRef& list, const std::string& op, const std::string& kind,
                 std::int32_t helpId, const std::string& appended, SortCollectionRef& soList, const std::string& word,
                 const std::string& frameCap, const std::string& radio1, const std::string& radio2,
                 std::int16_t& which) {
    DebugTrace::TraceScope trace(3, "Lib:ConfirmHits");
    const bool useTexts = list && !list->empty();
    // A text list that holds anything wins; soList counts only when list is null or empty, and a
    // null soList counts as 0.
    const std::int32_t count = useTexts ? static_cast<std::int32_t>(list->size()) : soList ? soList->Count() : 0;
    if (count == 0) return false;
    std::unique_ptr<CommonForms::HitSectionsForm> form = CommonForms::NewHitSections();
    form->sOp = op;
    form->sType = kind;
    form->sPrompt = Prompt(op, word, kind, count, appended);
    form->sFrameCap = frameCap;
    form->sRadio1 = radio1;
    form->sRadio2 = radio2;
    if (!radio1.empty()) form->iWhich = which;
    if (useTexts) form->Seclist = list;
    else form->soSecList = soList;
    form->HelpID = helpId;
    form->Show(owner);
    // Cancelling returns before list, soList and which are assigned.
    if (!form->OK) return false;
    if (useTexts) list = form->Seclist;
    else soList = form->soSecList;
    // Without a first caption there is no choice to report, so which keeps the caller's value.
    if (!radio1.empty()) which = form->FirstOptionSelected() ? 1 : 2;
    return true;
}

}  // namespace Lib

namespace HitSections {

std::string Caption(const std::string& sOp) {
    if (sOp.empty()) return "Confirm Selections";
    return "Confirm Selections to " + win::FoldCase(sOp.substr(0, 1)) + sOp.substr(1);
}

std::string Note(const std::string& sNote, const std::string& sType) {
    if (!sNote.empty()) return sNote;
    return "Note:  Clicking on a " + sType + " to unhighlight it will leave the " + sType +
           " in your project unchanged.";
}

std::int32_t HelpIdFor(const std::string& sOp, std::int32_t count) {
    const bool one = count == 1;
    if (win::EqualNoCase(sOp, "execute Revisions")) return one ? 4730 : 1665;
    if (sOp == "remove Change Notices") return one ? 4735 : 1670;
    if (sOp == "overwrite") return 4800;
    return 4775;
}

std::string NothingSelected(const std::string& sType, const std::string& sOp) {
    return "You have selected no " + sType + "s to " + sOp + ".";
}

}  // namespace HitSections
