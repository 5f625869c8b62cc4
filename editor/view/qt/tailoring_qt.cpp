/*
 * Puts Qt windows over the two tailoring dialogs. Each window fills its controls from the dialog
 * object it holds by reference and hands the entries back to that object, so the state that
 * outlives the window is kept there. In the first window the edit box and the list drive each
 * other through the dialog object, with a flag and a signal blocker to stop the echo. The second
 * has no Qt layout: its starting rectangles are measured once, and a layout object works out new
 * ones on each resize. The registration at the end builds a window for each run.
 */
#include "editor/view/qt/tailoring_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "editor/view/qt/dialog_controls.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

constexpr int kInset = 10;

// Right and bottom are one past the last pixel, unlike QRect::right() and bottom(), so that Place
// gets the same size back from Width() and Height(). A control at 10, 8 sized 400 by 70 gives 10,
// 8, 410, 78.
TailorLayout::Rect RectOf(const QWidget* w) {
    const QRect g = w->geometry();
    return {g.left(), g.top(), g.left() + g.width(), g.top() + g.height()};
}

void Place(QWidget* w, const TailorLayout::Rect& r) { w->setGeometry(r.left, r.top, r.Width(), r.Height()); }

}  // namespace

CAddTailorWindow::CAddTailorWindow(CAddTailor& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CAddTailor"));
    setWindowTitle(ui::toQt(dialog.Caption()));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Tailoring Option:"), this));
    edit_ = new QLineEdit(this);
    edit_->setObjectName(QStringLiteral("c73"));
    // The limit also cuts text set by setText, so it holds for text that comes from the list.
    edit_->setMaxLength(static_cast<int>(kOptionFieldLimit));
    layout->addWidget(edit_);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("c4001"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    for (const std::string& item : dialog.Items()) list_->addItem(ui::toQt(item));
    layout->addWidget(list_);
    auto* group = new QGroupBox(QStringLiteral("Current Options:"), this);
    auto* groupLayout = new QVBoxLayout(group);
    auto* current = new QLabel(ui::toQt(dialog.CurrentOptions()), group);
    current->setObjectName(QStringLiteral("c64"));
    current->setWordWrap(true);
    groupLayout->addWidget(current);
    layout->addWidget(group);
    auto* row = new QHBoxLayout;
    QPushButton* ok = Button(this, "&OK", 1);
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "&Cancel", 2);
    QPushButton* helpButton = Button(this, "&Help", 1715);
    for (QPushButton* b : {ok, cancel, helpButton}) row->addWidget(b);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, &CAddTailorWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this, help] {
        if (help) help(dialog_.HelpContext());
    });
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] { ListChanged(); });
    connect(list_, &QListWidget::itemDoubleClicked, this, [this] { accept(); });
    connect(edit_, &QLineEdit::textChanged, this, [this](const QString& text) { TextChanged(text); });
    // Placed only once all the controls are in the layout, because the size is taken from them.
    Place(parent);
    edit_->setFocus();
}

// The dialog object turns the selected rows into the option text, which is then shown in the edit
// box. TextChanged is held off meanwhile, so OnEditOptions is called here by hand; its result is
// dropped, as the list must neither scroll nor lose the selection just made.
void CAddTailorWindow::ListChanged() {
    std::vector<int> selected;
    for (int i = 0; i < list_->count(); ++i)
        if (list_->item(i)->isSelected()) selected.push_back(i);
    dialog_.OnSelectOptions(selected);
    // setText emits textChanged before it returns. Without the flag TextChanged would clear the
    // selection whenever the text has no comma.
    settingFromList_ = true;
    edit_->setText(ui::toQt(dialog_.OptionText()));
    settingFromList_ = false;
    dialog_.OnEditOptions(dialog_.OptionText());
}

void CAddTailorWindow::TextChanged(const QString& text) {
    if (settingFromList_) return;
    const std::string typed = ui::fromQt(text);
    const int shown = dialog_.OnEditOptions(typed);
    // Text with a comma leaves the list's selection and scroll position alone; the dialog object
    // has already been told of it.
    if (typed.find(',') != std::string::npos) return;
    // Clearing the selection would otherwise call ListChanged, which would replace the typed text
    // with that of an empty selection.
    const QSignalBlocker block(list_);
    list_->clearSelection();
    if (shown >= 0) list_->scrollToItem(list_->item(shown), QAbstractItemView::PositionAtTop);
}

// The top left corner at the given point, kept 10 pixels inside the parent's client area.
void CAddTailorWindow::Place(QWidget* parent) {
    // The size must be settled first, since the limits below use width() and height().
    adjustSize();
    QRect area = parent != nullptr ? QRect(parent->mapToGlobal(QPoint(0, 0)), parent->size())
                                   : QApplication::primaryScreen()->availableGeometry();
    area.adjust(kInset, kInset, -kInset, -kInset);
    // The far edges are applied before the near ones, so a window larger than the area keeps its
    // top left corner in view. With an 800 pixel wide parent at 0 the area runs from 10 to 789; a
    // 300 pixel wide window asked for at 600 goes to 489.
    int x = std::min(dialog_.X(), area.right() - width());
    int y = std::min(dialog_.Y(), area.bottom() - height());
    move(std::max(x, area.left()), std::max(y, area.top()));
}

// OK, Enter and a double-click in the list all end here. A result other than IDOK or IDCANCEL
// leaves the window open.
void CAddTailorWindow::accept() {
    dialog_.OptionText() = ui::fromQt(edit_->text());
    const int result = dialog_.OnOK();
    if (result == win::IDOK) QDialog::accept();
    else if (result == win::IDCANCEL) QDialog::reject();
}

CTailorWindow::CTailorWindow(CTailor& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CTailor"));
    setWindowTitle(ui::toQt(dialog.FormTitle()));
    setSizeGripEnabled(true);
    resize(420, 330);
    text_ = new QLabel(ui::toQt(dialog.Text()), this);
    text_->setObjectName(QStringLiteral("c4036"));
    text_->setWordWrap(true);
    text_->setGeometry(10, 8, 400, 70);
    list_ = new QListWidget(this);
    list_->setObjectName(QStringLiteral("c4001"));
    list_->setSelectionMode(QAbstractItemView::MultiSelection);
    list_->setGeometry(10, 82, 400, 160);
    for (std::size_t i = 0; i < dialog.Items().size(); ++i) {
        list_->addItem(ui::toQt(dialog.Items()[i]));
        // Selected() runs parallel to Items() and needs an entry for each item.
        list_->item(static_cast<int>(i))->setSelected(dialog.Selected()[i]);
    }
    check_ = new QCheckBox(QStringLiteral("Show this dialog box when opening Sections with Tailoring Options"), this);
    check_->setObjectName(QStringLiteral("c4012"));
    check_->setChecked(dialog.ShowOnEdit() != 0);
    check_->setGeometry(10, 250, 400, 22);
    const char* captions[] = {"&OK", "&Cancel", "Options...", "&Help"};
    const int ids[] = {1, 2, 4006, 1714};
    for (int i = 0; i < 4; ++i) {
        buttons_[i] = Button(this, captions[i], ids[i]);
        buttons_[i]->setGeometry(22 + i * 96, 288, 88, 28);
    }
    buttons_[0]->setDefault(true);
    connect(buttons_[0], &QPushButton::clicked, this, &CTailorWindow::accept);
    connect(buttons_[1], &QPushButton::clicked, this, &QDialog::reject);
    connect(buttons_[2], &QPushButton::clicked, this, [this] {
        dialog_.OnOptions();
        // The text is read again because OnOptions may have changed it.
        text_->setText(ui::toQt(dialog_.Text()));
    });
    connect(buttons_[3], &QPushButton::clicked, this, [help] {
        if (help) help(CTailor::kHelpContext);
    });
    // Connected after setChecked, so filling the box does not write back. A change goes to the
    // dialog object at once, without waiting for OK.
    connect(check_, &QCheckBox::toggled, this, [this](bool on) { dialog_.ShowOnEdit() = on ? 1 : 0; });
    // Comes last, as it records the geometry set above as the starting layout.
    Measure();
}

void CTailorWindow::Measure() {
    layout_.ok = RectOf(buttons_[0]);
    layout_.cancel = RectOf(buttons_[1]);
    layout_.options = RectOf(buttons_[2]);
    layout_.help = RectOf(buttons_[3]);
    layout_.text = RectOf(text_);
    layout_.check = RectOf(check_);
    layout_.list = RectOf(list_);
    resizable_ = layout_.Measure(width(), height());
    setSizeGripEnabled(resizable_);
}

void CTailorWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // resizable_ stays false until Measure has succeeded, so an earlier resize cannot apply an
    // unmeasured layout.
    if (!resizable_ || width() <= 0 || height() <= 0) return;
    layout_.Apply(width(), height());
    Place(buttons_[0], layout_.ok);
    Place(buttons_[1], layout_.cancel);
    Place(buttons_[2], layout_.options);
    Place(buttons_[3], layout_.help);
    Place(text_, layout_.text);
    Place(check_, layout_.check);
    Place(list_, layout_.list);
    text_->update();
}

// Gives OnOK one flag per row in list order, the same shape as Selected().
void CTailorWindow::accept() {
    std::vector<bool> selected;
    for (int i = 0; i < list_->count(); ++i) selected.push_back(list_->item(i)->isSelected());
    dialog_.OnOK(selected);
    QDialog::accept();
}

// Each runner keeps its own copy of `help` and looks up the active window when the dialog runs,
// not when it is registered.
void RegisterTailoringDialogs(std::function<void(int)> help, std::function<void()> options) {
    SetTailoringDialogRunners(
        [help](CAddTailor& dialog) {
            CAddTailorWindow window(dialog, QApplication::activeWindow(), help);
            return ui::ShowModal(window);
        },
        [help](CTailor& dialog) {
            CTailorWindow window(dialog, QApplication::activeWindow(), help);
            return ui::ShowModal(window);
        },
        std::move(options));
}

}  // namespace editor::view
