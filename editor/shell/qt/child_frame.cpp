/*
 * Holds one document in an MDI subwindow: the constructor builds the view and its two scroll bars,
 * and ShowDocument then loads the document into that view. Scrolling takes two paths: user actions
 * go from a bar through Scrolled to the view, and the view hands ranges and positions back through
 * its scrollBar callback. The window belongs to the application's count of document windows from
 * construction until Retire. A request to close is passed to the application by the document's
 * path instead of being carried out here.
 */
#include "editor/shell/qt/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>

#include "editor/shell/editor_application.h"
#include "editor/view/qm_editor_view.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

// The seven icons 186 to 192 of the kinds, as standard icons of the style.
QIcon KindIcon(int icon) {
    static constexpr QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_FileIcon,           QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
        QStyle::SP_DriveHDIcon};
    // An icon outside 186 to 192 falls back to the first entry; 188 gives 188 - 186 = 2, the info
    // view picture.
    const int at = icon >= 186 && icon <= 192 ? icon - 186 : 0;
    return QApplication::style()->standardIcon(kIcons[at]);
}

// The scroll code of a scroll bar's action; -1 for none. A move that is not a drag of
// the thumb (the wheel over the bar) counts as a thumb released there.
int ScrollCode(const QScrollBar& bar, int action) {
    switch (action) {
        case QAbstractSlider::SliderSingleStepSub:
            return view::SB_LINEUP;
        case QAbstractSlider::SliderSingleStepAdd:
            return view::SB_LINEDOWN;
        case QAbstractSlider::SliderPageStepSub:
            return view::SB_PAGEUP;
        case QAbstractSlider::SliderPageStepAdd:
            return view::SB_PAGEDOWN;
        case QAbstractSlider::SliderToMinimum:
            return view::SB_TOP;
        case QAbstractSlider::SliderToMaximum:
            return view::SB_BOTTOM;
        case QAbstractSlider::SliderMove:
            return bar.isSliderDown() ? view::SB_THUMBTRACK : view::SB_THUMBPOSITION;
        default:
            return -1;
    }
}

}  // namespace

CChildFrame::CChildFrame(CQMEditorApp& app, CQMEditorDoc& doc, int icon, QWidget* parent)
    : QMdiSubWindow(parent), app_(app), doc_(doc) {
    // Taken back once in Retire, with counted_ as the mark that it is still owed.
    ++app_.m_nChildFrames;
    // A close must not delete the window: the main frame keeps it in its map and deletes it with
    // deleteLater.
    setAttribute(Qt::WA_DeleteOnClose, false);
    auto* body = new QWidget(this);
    view_ = new view::EditorViewWidget(body);
    view_->setObjectName(QStringLiteral("view"));
    // The view has to exist by now, as MakeScrollBars puts it into the grid and sets its callback.
    MakeScrollBars(body);
    setWidget(body);
    setFocusProxy(view_);
    setWindowIcon(KindIcon(icon));
    // Multiplied before dividing, so whole numbers keep their precision: a parent of 1000 by 800
    // gives 850 by 600.
    if (parent != nullptr) resize(parent->width() * 85 / 100, parent->height() * 75 / 100);
    setWindowTitle(ui::toQt(doc_.GetTitle()));
}

CChildFrame::~CChildFrame() { Retire(); }

// Runs twice for a closed document, from the main frame's DocumentClosing and again from the
// destructor. The second run deletes a null view and stops at counted_, which is tested before
// app_ is touched.
void CChildFrame::Retire() {
    ReleaseView();
    if (counted_ && app_.m_nChildFrames > 0) --app_.m_nChildFrames;
    counted_ = false;
}

bool CChildFrame::ShowDocument(view::ViewFrameValues* values) { return view_ != nullptr && view_->Show(doc_, values); }

void CChildFrame::Refresh() {
    setWindowTitle(ui::toQt(doc_.GetTitle()));
    if (view_ != nullptr) view_->update();
}

// The null left behind is what ShowDocument, Refresh and Scrolled test, and it makes a second call
// harmless.
void CChildFrame::ReleaseView() {
    delete view_;
    view_ = nullptr;
}

void CChildFrame::MakeScrollBars(QWidget* body) {
    vertical_ = new QScrollBar(Qt::Vertical, body);
    horizontal_ = new QScrollBar(Qt::Horizontal, body);
    vertical_->setObjectName(QStringLiteral("verticalScrollBar"));
    horizontal_->setObjectName(QStringLiteral("horizontalScrollBar"));
    horizontal_->setPageStep(10);
    auto* grid = new QGridLayout(body);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(0);
    grid->addWidget(view_, 0, 0);
    grid->addWidget(vertical_, 0, 1);
    grid->addWidget(horizontal_, 1, 0);
    // The view sets the ranges and positions; the bars only report what the user did.
    view_->scrollBar = [this](int bar, int minimum, int maximum, int position) {
        QScrollBar* shown = ScrollBar(bar);
        const QSignalBlocker quiet(shown);
        shown->setRange(minimum, maximum);
        shown->setValue(position);
        // A page is the number of visible lines, but at least 1, so paging still moves in a very
        // low window. The horizontal page stays at 10.
        if (bar == view::SB_VERT) shown->setPageStep(std::max(1, view_->View().VisibleLines()));
    };
    for (int bar : {view::SB_VERT, view::SB_HORZ}) {
        QScrollBar* shown = ScrollBar(bar);
        connect(shown, &QScrollBar::actionTriggered, this, [this, bar](int action) { Scrolled(bar, action); });
        // At release the slider is no longer down, so the same move now maps to SB_THUMBPOSITION
        // and ends the tracking.
        connect(shown, &QScrollBar::sliderReleased, this, [this, bar] { Scrolled(bar, QAbstractSlider::SliderMove); });
    }
}

QScrollBar* CChildFrame::ScrollBar(int bar) const { return bar == view::SB_VERT ? vertical_ : horizontal_; }

void CChildFrame::Scrolled(int bar, int action) {
    QScrollBar* shown = ScrollBar(bar);
    const int code = ScrollCode(*shown, action);
    if (view_ == nullptr || code < 0) return;
    if (bar == view::SB_VERT) {
        // While actionTriggered is handled the slider position has already moved but the bar's
        // value has not, so the position is what the view needs.
        view_->View().OnVScroll(code, shown->sliderPosition());
    } else {
        view_->View().OnHScroll(code, shown->sliderPosition());
    }
}

// Finds the item by the word "Next" in its text; a window without a system menu is left alone.
void CChildFrame::UpdateNextWindowItem() {
    if (systemMenu() == nullptr) return;
    for (QAction* a : systemMenu()->actions()) {
        if (a->text().contains(QStringLiteral("Next"))) a->setEnabled(app_.m_nChildFrames >= 2);
    }
}

// The event is ignored before the application is asked, so the window stays if closing is refused.
// The main frame's DocumentClosing is what takes it away.
void CChildFrame::closeEvent(QCloseEvent* event) {
    // Closing goes through the application, which asks about unsaved changes.
    event->ignore();
    app_.CloseDocumentFile(doc_.GetPathName());
}

}  // namespace editor::shell
