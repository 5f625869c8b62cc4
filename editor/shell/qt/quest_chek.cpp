/*
 * Asks a yes or no question and keeps the state of its check box for the caller. Both ways out go
 * through the accept and reject overrides, which copy the box into checked_ before the base class
 * ends the dialog. CheckState therefore gives 0 until the dialog has closed.
 */
#include "editor/shell/qt/quest_chek.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace editor::shell {

CQuestChek::CQuestChek(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("CQuestChek"));
    setWindowTitle(QStringLiteral("Download Newer ORXL?"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    auto* icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    top->addWidget(icon, 0, Qt::AlignTop);
    auto* text = new QLabel(QStringLiteral("Quillmark Editor found a newer version of the Orvex Master Reference file "
                                           "(ORXL) on the Quillmark web site.  Would you like to download and use "
                                           "this newer file?"),
                            this);
    text->setWordWrap(true);
    top->addWidget(text, 1);
    layout->addLayout(top);
    check_ = new QCheckBox(QStringLiteral("Don't ask again"), this);
    check_->setObjectName(QStringLiteral("c4012"));
    layout->addWidget(check_);
    auto* row = new QHBoxLayout;
    auto* yes = new QPushButton(QStringLiteral("Yes"), this);
    yes->setObjectName(QStringLiteral("c1"));
    // Enter answers Yes.
    yes->setDefault(true);
    auto* no = new QPushButton(QStringLiteral("No"), this);
    no->setObjectName(QStringLiteral("c4050"));
    row->addStretch();
    row->addWidget(yes);
    row->addWidget(no);
    layout->addLayout(row);
    connect(yes, &QPushButton::clicked, this, &CQuestChek::accept);
    connect(no, &QPushButton::clicked, this, &CQuestChek::OnNo);
    resize(420, sizeHint().height());
}

// 1 for ticked, 0 for not; a tick counts with Yes as well as with No.
void CQuestChek::accept() {
    checked_ = check_->isChecked() ? 1 : 0;
    QDialog::accept();
}

// Besides No, QDialog sends Escape and the window's close button here, so the tick is kept on
// those paths too.
void CQuestChek::reject() {
    checked_ = check_->isChecked() ? 1 : 0;
    QDialog::reject();
}

}  // namespace editor::shell
