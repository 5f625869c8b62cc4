#include "editor/shell/qt/child_frame.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStyle>

#include "editor/shell/editor_application.h"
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

CChildFrame::CChildFrame(CQMEditorApp& app, ShellView& view, int icon, QWidget* parent)
    : QMdiSubWindow(parent), app_(app), view_(view) {
    ++app_.m_nChildFrames;
    setAttribute(Qt::WA_DeleteOnClose, false);
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("view"));
    text_->setReadOnly(true);
    text_->setFont(QFont(QStringLiteral("Times New Roman"), 12));
    setWidget(text_);
    setWindowIcon(KindIcon(icon));
    if (parent != nullptr) resize(parent->width() * 85 / 100, parent->height() * 75 / 100);
    Refresh();
}

CChildFrame::~CChildFrame() {
    if (app_.m_nChildFrames > 0) --app_.m_nChildFrames;
}

void CChildFrame::Refresh() {
    text_->setPlainText(ui::toQt(view_.DisplayText()));
    setWindowTitle(ui::toQt(view_.Document().GetTitle()));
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
    app_.CloseDocumentFile(view_.Document().GetPathName());
}

}  // namespace editor::shell
