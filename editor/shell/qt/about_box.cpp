/*
 * Shows the about dialog and, after a double click on its icon, scrolls the credits up over a
 * black background. A timer drives this: its ticks raise offset_ and ask for a repaint, and
 * paintEvent places the text from offset_. A mouse press, a key or the end of the text stops it.
 */
#include "editor/shell/qt/about_box.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include "platform/paths.h"
#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

// The credits of string 102: roles, without names of people.
constexpr const char* kCredits =
    "Quillmark Editor\n\nDesign and development\nthe Quillmark team\n\nDocument model\nthe editor core "
    "group\n\nTesting\nthe quality group\n\nThank you for using Quillmark.";

}  // namespace

AboutBox::AboutBox(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("aboutBox"));
    setWindowTitle(QStringLiteral("About QMEditor"));
    auto* layout = new QVBoxLayout(this);
    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("icon133"));
    icon_->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(32, 32));
    layout->addWidget(icon_);
    auto* name = new QLabel(QStringLiteral("Quillmark Editor"), this);
    layout->addWidget(name);
    auto* folder = new QLabel(QStringLiteral("Software Folder:  ") + ui::toQt(win::ProgramFolder()), this);
    folder->setObjectName(QStringLiteral("text4036"));
    layout->addWidget(folder);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok);
    iconRect_ = QRect(77, 11, 32, 32);
    scroll_.setInterval(16);
    connect(&scroll_, &QTimer::timeout, this, [this] {
        // The text band is 400 high and starts at the bottom edge, so it has left the top once
        // offset_ passes height() + 400: for a height of 200 that is tick 601, after about 9.6
        // seconds.
        if (++offset_ > height() + 400) StopCredits();
        update();
    });
}

void AboutBox::ShowCredits() {
    iconRect_ = icon_->geometry();
    offset_ = 0;
    scroll_.start();
}

void AboutBox::StopCredits() {
    scroll_.stop();
    // The stopped timer asks for no more repaints, so this one brings the plain dialog back.
    update();
}

void AboutBox::mouseDoubleClickEvent(QMouseEvent* event) {
    if (icon_->geometry().contains(event->position().toPoint())) ShowCredits();
}

void AboutBox::mousePressEvent(QMouseEvent* event) {
    if (ShowingCredits()) StopCredits();
    QDialog::mousePressEvent(event);
}

void AboutBox::keyPressEvent(QKeyEvent* event) {
    if (ShowingCredits()) {
        // The key is used up here, so Escape ends the credits first and closes the dialog only
        // when pressed again.
        StopCredits();
        return;
    }
    QDialog::keyPressEvent(event);
}

void AboutBox::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (!ShowingCredits()) return;
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    painter.setPen(QColor(0, 79, 255));
    // The band rises one pixel a tick; its height must match the 400 in the constructor's end
    // test.
    const QRect band(0, height() - offset_, width(), 400);
    painter.drawText(band, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, QString::fromLatin1(kCredits));
}

}  // namespace editor::shell
