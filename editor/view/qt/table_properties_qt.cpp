/*
 * Builds the windows for table properties and for inserting a table from the same helpers for spin
 * boxes, lists and buttons. Each window edits a dialog object that it holds by reference: the
 * constructor reads the starting values, and accept hands the typed texts to that object's OnOK,
 * which may refuse them. Only after it agrees are the border choices copied and the window closed.
 * The registered runners create a window for each call and return its modal result.
 */
#include "editor/view/qt/table_properties_qt.h"

#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"

namespace editor::view {

namespace {

QSpinBox* Number(QWidget* parent, int id, int low, int high, int value) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    // The range has to be set before the value, because a new QSpinBox allows 0 to 99 and would
    // cut a starting value of 100 down to 99.
    box->setRange(low, high);
    box->setValue(value);
    return box;
}

// Taking the array by reference keeps its length, which the loop needs; a plain pointer would lose
// it. The index chosen later is thus a position in that same array.
template <std::size_t N>
QComboBox* Choice(QWidget* parent, int id, const char* const (&items)[N], int index) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    for (const char* item : items) box->addItem(QString::fromLatin1(item));
    box->setCurrentIndex(index);
    return box;
}

// OK, Cancel and Help in a row; Help opens the topic of the context.
QHBoxLayout* Buttons(QDialog* dialog, int context, const std::function<void(int)>& help) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (auto [id, text] : {std::pair{1, "OK"}, std::pair{2, "Cancel"}, std::pair{9, "Help"}}) {
        auto* button = new QPushButton(QString::fromLatin1(text), dialog);
        button->setObjectName(QStringLiteral("c%1").arg(id));
        buttons->addWidget(button);
        // QDialog::accept is virtual, so this connection runs the window's own accept with its
        // checks, although the helper knows only QDialog.
        if (id == 1) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::accept);
        if (id == 2) QObject::connect(button, &QPushButton::clicked, dialog, &QDialog::reject);
        if (id == 9)
            QObject::connect(button, &QPushButton::clicked, dialog, [help, context] {
                if (help) help(context);
            });
    }
    return buttons;
}

}  // namespace

COptTablePageWindow::COptTablePageWindow(COptTablePage& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("COptTablePage"));
    setWindowTitle(QStringLiteral("Table Properties"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // The spin stops at the grid's rows less one; OK checks what is typed beyond it.
    header_ = Number(this, 4020, 0, COptTablePage::kMostHeaderRows, dialog.headerRows);
    width_ = Number(this, 4021, COptTablePage::kLeastWidth, COptTablePage::kMostWidth, dialog.width);
    borders_ = Choice(this, 4022, COptTablePage::kBorderItems, dialog.borders);
    style_ = Choice(this, 4030, COptTablePage::kStyleItems, dialog.borderStyle);
    form->addRow(QStringLiteral("Number of header rows (printed on every page):"), header_);
    form->addRow(QStringLiteral("Width as a percentage of available page width:"), width_);
    form->addRow(QStringLiteral("Show borders:"), borders_);
    form->addRow(QStringLiteral("Border style:"), style_);
    layout->addLayout(form);
    layout->addLayout(Buttons(this, COptTablePage::kHelpContext, help));
}

void COptTablePageWindow::accept() {
    // The raw texts are passed instead of the spin values, so that OnOK judges what was typed.
    // When it returns false the window stays open and the borders are left as they were.
    if (!dialog_.OnOK(ui::fromQt(header_->text()), ui::fromQt(width_->text()))) return;
    dialog_.borders = borders_->currentIndex();
    dialog_.borderStyle = style_->currentIndex();
    QDialog::accept();
}

CTableWindow::CTableWindow(CTable& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CTable"));
    setWindowTitle(QStringLiteral("Insert Table"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    columns_ = Number(this, 4020, 1, CTable::kMostColumns, dialog.columns);
    rows_ = Number(this, 4021, 1, CTable::kMostRows, dialog.rows);
    // The upper limit comes from the dialog object, since it depends on the number of rows; the
    // handler below renews it as the rows change.
    header_ = Number(this, 4032, 0, dialog.HeaderRowsHigh(), dialog.headerRows);
    borders_ = Choice(this, 4022, COptTablePage::kBorderItems, dialog.borders);
    style_ = Choice(this, 4030, COptTablePage::kStyleItems, dialog.borderStyle);
    form->addRow(QStringLiteral("Number of &columns:"), columns_);
    form->addRow(QStringLiteral("Number of &rows:"), rows_);
    form->addRow(QStringLiteral("Number of &header rows (printed on each page):"), header_);
    form->addRow(QStringLiteral("Show borders:"), borders_);
    form->addRow(QStringLiteral("Border style:"), style_);
    layout->addLayout(form);
    layout->addLayout(Buttons(this, CTable::kHelpContext, help));
    // Fewer rows keep the header rows below them.
    connect(rows_, &QSpinBox::textChanged, this, [this](const QString& text) {
        // The header count on screen is stored first, so that OnRowsChange adjusts the user's
        // latest number and not the one the window opened with.
        dialog_.headerRows = header_->value();
        dialog_.OnRowsChange(ui::fromQt(text));
        // The range is renewed before the value: when the limit rises, the old one would cut the
        // new value. When it falls, say from 5 to 2 with 4 shown, setRange already brings the box
        // down to 2, and setValue then shows the object's own count.
        header_->setRange(0, dialog_.HeaderRowsHigh());
        header_->setValue(dialog_.headerRows);
    });
    columns_->setFocus();
    // With the number selected, the first digit typed replaces it.
    columns_->selectAll();
}

void CTableWindow::accept() {
    // Columns, rows and header rows are checked together; a refusal keeps the window open with the
    // user's entries still in it.
    if (!dialog_.OnOK(ui::fromQt(columns_->text()), ui::fromQt(rows_->text()), ui::fromQt(header_->text()))) return;
    dialog_.borders = borders_->currentIndex();
    dialog_.borderStyle = style_->currentIndex();
    QDialog::accept();
}

void RegisterTablePropertiesDialog(std::function<void(int)> help) {
    SetTablePropertiesRunner([help](COptTablePage& dialog) {
        COptTablePageWindow window(dialog, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
    SetInsertTableRunner([help](CTable& dialog) {
        CTableWindow window(dialog, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
    ui::CatalogForm("CTable", [help] {
        // The catalog has no caller to supply a table, so a default one is made. It is declared
        // before the window, which refers to it and is destroyed first.
        CTable dialog;
        CTableWindow window(dialog, QApplication::activeWindow(), help);
        ui::ShowModal(window);
    });
}

}  // namespace editor::view
