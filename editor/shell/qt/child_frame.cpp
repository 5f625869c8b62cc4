#include "editor/shell/qt/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QStyle>

#include "editor/shell/editor_application.h"
#include "editor/view/qt/editor_view_widget.h"
#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

// The seven icons 186 to 192 of the kinds, as standard icons of the style.
QIcon KindIcon(int icon) {
    static constexpr QStyle::StandardPixmap kIcons[] = {
        QStyle::SP_FileIcon,        QStyle::SP_FileDialogDetailedView, QStyle::SP_FileDialogInfoView,
        QStyle::SP_FileDialogListView, QStyle::SP_FileDialogContentsView, QStyle::SP_DirIcon,
        QStyle::SP_DriveHDIcon};
    const int at = icon >= 186 && icon <= 192 ? icon - 186 : 0;
    return QApplication::style()->standardIcon(kIcons[at]);
}

}  // namespace

CChildFrame::CChildFrame(CQMEditorApp& app, CQMEditorDoc& doc, int icon, QWidget* parent)
    : QMdiSubWindow(parent), app_(app), doc_(doc) {
    ++app_.m_nChildFrames;
    setAttribute(Qt::WA_DeleteOnClose, false);
    view_ = new view::EditorViewWidget(this);
    view_->setObjectName(QStringLiteral("view"));
    setWidget(view_);
    setFocusProxy(view_);
    setWindowIcon(KindIcon(icon));
    if (parent != nullptr) resize(parent->width() * 85 / 100, parent->height() * 75 / 100);
    setWindowTitle(ui::toQt(doc_.GetTitle()));
}

CChildFrame::~CChildFrame() {
    ReleaseView();
    if (app_.m_nChildFrames > 0) --app_.m_nChildFrames;
}

bool CChildFrame::ShowDocument(view::ViewFrameValues* values) {
    return view_ != nullptr && view_->Show(doc_, values);
}

void CChildFrame::Refresh() {
    setWindowTitle(ui::toQt(doc_.GetTitle()));
    if (view_ != nullptr) view_->update();
}

void CChildFrame::ReleaseView() {
    delete view_;
    view_ = nullptr;
}

void CChildFrame::UpdateNextWindowItem() {
    if (systemMenu() == nullptr) return;
    for (QAction* a : systemMenu()->actions()) {
        if (a->text().contains(QStringLiteral("Next"))) a->setEnabled(app_.m_nChildFrames >= 2);
    }
}

void CChildFrame::closeEvent(QCloseEvent* event) {
    // Closing goes through the application, which asks about unsaved changes.
    event->ignore();
    app_.CloseDocumentFile(doc_.GetPathName());
}

}  // namespace editor::shell
