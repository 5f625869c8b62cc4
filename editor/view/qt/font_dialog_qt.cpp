/*
 * Shows a CFmtFont as a Qt dialog and passes the user's choices back to it. The font values live
 * in dialog_: a control's handler calls dialog_, and ShowValues or DrawSample then reads the
 * result back into the controls or the preview. showing_ is set during that refresh, so that
 * signals raised by filling the controls are not taken for user input. accept and reject let
 * dialog_ finish and store the code that RunModal returns. RegisterFontDialog installs the
 * function that builds such a window for each run.
 */
#include "editor/view/qt/font_dialog_qt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "editor/view/qt/dialog_controls.h"
#include "platform/qt/qt_text.h"
#include "tagformat/tag_values.h"

namespace editor::view {

namespace {

QListWidget* List(QWidget* parent, int id, const std::vector<std::string>& items) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QStringLiteral("c%1").arg(id));
    for (const std::string& item : items) list->addItem(ui::toQt(item));
    return list;
}

QComboBox* Colours(QWidget* parent, int id) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    for (const char* name : CFmtFont::kColourDisplayNames) box->addItem(QString::fromLatin1(name));
    return box;
}

// A COLORREF holds red in its lowest byte: 0xFF8000 gives red 0, green 128 and blue 255.
QColor ToQColor(win::COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// Selects by exact text. When nothing matches, the list is left without a current item, and Apply
// then does nothing until one is picked.
void SelectText(QListWidget* list, const std::string& text) {
    const QList<QListWidgetItem*> found = list->findItems(ui::toQt(text), Qt::MatchExactly);
    list->setCurrentItem(found.isEmpty() ? nullptr : found.front());
}

}  // namespace

// Creates the check box for one style and records the pair in styles_, from which ShowValues
// enables and checks it.
QCheckBox* CFmtFontWindow::StyleBox(int id, const char* text, CFmtFont::Style style) {
    auto* box = new QCheckBox(QString::fromLatin1(text), this);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    styles_.emplace_back(box, style);
    // clicked comes from the user's action and not from setChecked, so ShowValues does not set it
    // off. The refresh afterwards makes the boxes follow the state in dialog_ rather than the
    // click.
    connect(box, &QCheckBox::clicked, this, [this, style] {
        if (showing_) return;
        dialog_.Toggle(style);
        ShowValues();
    });
    return box;
}

CFmtFontWindow::CFmtFontWindow(CFmtFont& dialog, QWidget* parent, std::function<void(int)> help)
    : QDialog(parent), dialog_(dialog) {
    setObjectName(QStringLiteral("CFmtFont"));
    setWindowTitle(QStringLiteral("Fonts"));
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(TagRow());
    layout->addLayout(FontRow());
    layout->addLayout(ColourRows());
    persistent_ = new QCheckBox(QStringLiteral("Attributes apply to nested tags (persistent)"), this);
    persistent_->setObjectName(QStringLiteral("c1575"));
    // Display only: ShowValues checks or clears it, and no handler is connected.
    persistent_->setEnabled(false);
    layout->addWidget(persistent_);
    layout->addWidget(Preview());
    layout->addLayout(ButtonRow(std::move(help)));
    // Has to follow the row builders, because it uses the controls they create. With no tag
    // selected yet, it disables those that need one.
    ShowValues();
    tags_->setFocus();
}

QLayout* CFmtFontWindow::TagRow() {
    auto* top = new QHBoxLayout;
    auto* nameLabel = new QLabel(QStringLiteral("&Name:"), this);
    top->addWidget(nameLabel);
    tags_ = new QComboBox(this);
    nameLabel->setBuddy(tags_);
    tags_->setObjectName(QStringLiteral("c1580"));
    // The items keep the order of Entries(), because the combo box index is passed to ShowTagFont
    // as it is; sorting them would pick the wrong tag.
    for (const CFmtFont::Entry& e : dialog_.Entries()) tags_->addItem(ui::toQt(e.def->Description()));
    // A combo box selects its first item when filled, so the choice is cleared. This is done
    // before the connect below, whose handler would otherwise run while the other controls do not
    // exist yet.
    tags_->setCurrentIndex(-1);
    top->addWidget(tags_, 1);
    top->addWidget(new QLabel(QStringLiteral("Tag:"), this));
    name_ = new QLabel(QStringLiteral("URL"), this);
    name_->setObjectName(QStringLiteral("c4035"));
    top->addWidget(name_);
    // Needs no check of showing_, since ShowValues does not change tags_.
    connect(tags_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        dialog_.ShowTagFont(index);
        ShowValues();
    });
    return top;
}

QLayout* CFmtFontWindow::FontRow() {
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Face:"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Size:"), this), 0, 1);
    faces_ = List(this, 1581, dialog_.FaceItems());
    // Sorting means that a row number no longer matches the position in FaceItems(), so Apply and
    // SelectText work with the text of the item.
    faces_->setSortingEnabled(true);
    sizes_ = List(this, 1582, CFmtFont::SizeItems());
    grid->addWidget(faces_, 1, 0);
    grid->addWidget(sizes_, 1, 1);
    auto* styleColumn = new QVBoxLayout;
    styleColumn->addWidget(StyleBox(1590, "&Bold", CFmtFont::Style::kBold));
    styleColumn->addWidget(StyleBox(1591, "&Italic", CFmtFont::Style::kItalic));
    styleColumn->addWidget(StyleBox(1592, "&Underline", CFmtFont::Style::kUnderline));
    styleColumn->addWidget(StyleBox(1593, "Stri&keThrough", CFmtFont::Style::kStrikeout));
    styleColumn->addWidget(StyleBox(1595, "Supe&rscript", CFmtFont::Style::kSuperscript));
    styleColumn->addWidget(StyleBox(1594, "Subs&cript", CFmtFont::Style::kSubscript));
    grid->addLayout(styleColumn, 1, 2);
    // Connected after both lists are filled, so filling them cannot reach Apply. Either list
    // triggers it, and it reads the two together.
    connect(faces_, &QListWidget::currentRowChanged, this, [this] { Apply(); });
    connect(sizes_, &QListWidget::currentRowChanged, this, [this] { Apply(); });
    return grid;
}

QLayout* CFmtFontWindow::ColourRows() {
    auto* colours = new QGridLayout;
    auto* foregroundLabel = new QLabel(QStringLiteral("&Foreground Color:"), this);
    colours->addWidget(foregroundLabel, 0, 0);
    foreground_ = Colours(this, 1583);
    foregroundLabel->setBuddy(foreground_);
    colours->addWidget(foreground_, 0, 1);
    auto* backgroundLabel = new QLabel(QStringLiteral("&Background Color:"), this);
    colours->addWidget(backgroundLabel, 1, 0);
    background_ = Colours(this, 1584);
    backgroundLabel->setBuddy(background_);
    // The background can be seen but not changed here; ShowValues sets its index.
    background_->setEnabled(false);
    colours->addWidget(background_, 1, 1);
    // A new foreground affects only the preview, so DrawSample is enough. The check keeps
    // ShowValues from writing the index it has just read back into dialog_.
    connect(foreground_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this](int index) {
        if (showing_) return;
        dialog_.OnForeground(index);
        DrawSample();
    });
    return colours;
}

QWidget* CFmtFontWindow::Preview() {
    auto* preview = new QGroupBox(QStringLiteral("Preview:"), this);
    auto* previewLayout = new QVBoxLayout(preview);
    sample_ = new QLabel(QStringLiteral("Sample Text"), preview);
    sample_->setObjectName(QStringLiteral("c198"));
    sample_->setAlignment(Qt::AlignCenter);
    sample_->setTextFormat(Qt::PlainText);
    // Without this the label would not fill itself with the Window colour that DrawSample puts in
    // its palette.
    sample_->setAutoFillBackground(true);
    sample_->setMinimumHeight(48);
    previewLayout->addWidget(sample_);
    return preview;
}

QLayout* CFmtFontWindow::ButtonRow(std::function<void(int)> help) {
    auto* buttons = new QHBoxLayout;
    // Kept as a member because ShowValues disables it while no tag is selected; "Default All"
    // stays available.
    default_ = Button(this, "Default", 1566);
    QPushButton* defaultAll = Button(this, "Default All", 1565);
    QPushButton* ok = Button(this, "OK", 1);
    ok->setDefault(true);
    QPushButton* cancel = Button(this, "Cancel", 2);
    QPushButton* helpButton = Button(this, "Help", 1695);
    for (QPushButton* b : {default_, defaultAll, ok, cancel, helpButton}) buttons->addWidget(b);
    connect(ok, &QPushButton::clicked, this, &CFmtFontWindow::accept);
    connect(cancel, &QPushButton::clicked, this, &CFmtFontWindow::reject);
    connect(helpButton, &QPushButton::clicked, this, [help = std::move(help)] {
        // help may be empty, in which case the button does nothing.
        if (help) help(CFmtFont::kHelpContext);
    });
    connect(default_, &QPushButton::clicked, this, [this] {
        dialog_.OnDefault();
        ShowValues();
    });
    connect(defaultAll, &QPushButton::clicked, this, [this] {
        dialog_.OnDefaultAll();
        ShowValues();
    });
    return buttons;
}

// Sends face and size to dialog_ as a pair. It stops while ShowValues is filling the lists, when
// one may be updated and the other not, and when either list has no current item.
void CFmtFontWindow::Apply() {
    if (showing_ || faces_->currentItem() == nullptr || sizes_->currentItem() == nullptr) return;
    dialog_.ApplyFont(ui::fromQt(faces_->currentItem()->text()), ui::fromQt(sizes_->currentItem()->text()));
    ShowValues();
}

void CFmtFontWindow::ShowValues() {
    // Selecting items and setting indexes below emits the same signals as a user's choice; the
    // flag makes their handlers return at once.
    showing_ = true;
    const bool chosen = dialog_.Selected() >= 0;
    for (QWidget* w : std::initializer_list<QWidget*>{faces_, sizes_, foreground_, default_}) w->setEnabled(chosen);
    for (auto& [box, style] : styles_) box->setEnabled(chosen);
    // With no tag selected the old contents stay, only disabled.
    if (chosen) {
        name_->setText(ui::toQt(dialog_.TagName()));
        SelectText(faces_, dialog_.FaceShown());
        SelectText(sizes_, dialog_.SizeShown());
        foreground_->setCurrentIndex(dialog_.ForegroundIndex());
        background_->setCurrentIndex(dialog_.BackgroundIndex());
        const CFmtFont::Styles& s = dialog_.State();
        // Indexed by the numeric value of CFmtFont::Style, so the order must match that
        // enumeration. The order of styles_ does not matter.
        const bool on[] = {s.bold, s.italic, s.underline, s.strikeout, s.superscript, s.subscript};
        for (auto& [box, style] : styles_) box->setChecked(on[static_cast<int>(style)]);
        persistent_->setChecked(s.persistent);
    }
    showing_ = false;
    DrawSample();
}

void CFmtFontWindow::DrawSample() {
    // Selected() is negative while no tag is chosen and must not index Entries(); the label keeps
    // its text.
    if (dialog_.Selected() < 0) return;
    const LogFont* font = dialog_.SampleFont();
    const CFmtFont::Entry& entry = dialog_.Entries()[static_cast<std::size_t>(dialog_.Selected())];
    QPalette palette = sample_->palette();
    // The colours are set before the font is examined, so a tag that inherits its font still shows
    // its own colours.
    palette.setColor(QPalette::WindowText, ToQColor(entry.foreground));
    palette.setColor(QPalette::Window, ToQColor(entry.background));
    sample_->setPalette(palette);
    if (font == nullptr) {
        sample_->setFont(QFont(QStringLiteral("Courier New")));
        sample_->setText(QStringLiteral("Inherits Font"));
        return;
    }
    QFont shown(tagformat::IsInheritedFace(font->face) ? QStringLiteral("Courier New") : ui::toQt(font->face));
    // Heights are stored as negative numbers, so -12 gives 12 points. At 0 QFont keeps its default
    // size, as setPointSize needs a value above zero.
    if (font->height != 0) shown.setPointSize(-font->height);
    // 400 is the normal weight; anything heavier, such as 700, is shown as bold.
    shown.setBold(font->weight > 400);
    shown.setItalic(font->italic);
    shown.setUnderline(font->underline);
    shown.setStrikeOut(font->strikeOut);
    sample_->setFont(shown);
    sample_->setText(QStringLiteral("AaBbCc123"));
}

int CFmtFontWindow::RunModal() {
    exec();
    return result_;
}

void CFmtFontWindow::accept() {
    // dialog_ takes the values over and result_ is set before QDialog::accept ends the exec() in
    // RunModal.
    dialog_.OnOK();
    result_ = win::IDOK;
    QDialog::accept();
}

void CFmtFontWindow::reject() {
    // Escape and closing the window also come through here, so OnCancel runs for them as for the
    // Cancel button, and its return value becomes the result.
    result_ = dialog_.OnCancel();
    QDialog::reject();
}

void RegisterFontDialog(std::function<void(int)> help) {
    // help is captured by value, since the runner outlives this call, and is copied into each
    // window. The window lives on the stack for one run, with whatever window is active at that
    // moment as its parent.
    SetFontDialogRunner([help](CFmtFont& dialog) {
        CFmtFontWindow window(dialog, QApplication::activeWindow(), help);
        return ui::ShowModal(window);
    });
}

}  // namespace editor::view
