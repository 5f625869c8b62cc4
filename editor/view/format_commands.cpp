// The view's Format commands: Margins and Font.
#include "editor/core/entry_format.h"
#include "editor/view/font_dialog.h"
#include "editor/view/margins.h"
#include "editor/view/qm_editor_view.h"

namespace editor::view {

namespace {

constexpr int kUnitsPerInch = 72;

}  // namespace

void CQMEditorView::OnFormatMargins() {
    if (doc_ == nullptr) return;
    // These are local copies, so a cancelled dialog leaves the view's own margins and tab width as
    // they were.
    double top = topMargin_;
    double bottom = bottomMargin_;
    int tabs = tabWidth_;
    CFmtMarg dialog(*doc_, top, bottom, tabs, options_.units);
    caretRedraw_ = false;
    const int result = dialog.DoModal();
    // Turned back on before the result is tested, so a cancelled dialog restores it too.
    caretRedraw_ = true;
    if (result != win::IDOK) return;
    SetPageMargins(top, bottom);
    SetTabWidth(tabs);
    int justification = 0;
    GetRootMargins(*doc_, rootLeft_, rootRight_, justification, kUnitsPerInch);
    // The page size has to be fetched before ReformatFrom, since line layout derives its right
    // limit from pageWidth_.
    GetPrinterPageSize(pageHeight_, pageWidth_);
    ReformatFrom(0);
}

void CQMEditorView::OnFormatFont() {
    if (doc_ == nullptr) return;
    CFmtFont dialog(*doc_);
    caretRedraw_ = false;
    const int result = dialog.DoModal();
    caretRedraw_ = true;
    if (result == win::IDOK) ReformatFrom(0);
}

}  // namespace editor::view
