#include "editor/shell/qt/options_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

QCheckBox* Check(QWidget* page, QVBoxLayout* layout, int id, const char* text, bool on) {
    auto* box = new QCheckBox(QString::fromLatin1(text), page);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    box->setChecked(on);
    layout->addWidget(box);
    return box;
}

QSpinBox* Range(QWidget* page, QVBoxLayout* layout, int id, int value) {
    auto* box = new QSpinBox(page);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    box->setRange(1, 100);
    box->setValue(value);
    layout->addWidget(box);
    return box;
}

}  // namespace

COptionsSheet::COptionsSheet(const OptionsPages& values, QWidget* parent) : QDialog(parent), initial_(values) {
    setObjectName(QStringLiteral("optionsSheet"));
    setWindowTitle(QStringLiteral("QMEditor"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->addTab(SavePage(values), QStringLiteral("Save"));
    pages_->addTab(EditPage(values), QStringLiteral("Edit"));
    pages_->addTab(ReferencesPage(values), QStringLiteral("References"));
    layout->addWidget(pages_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(HelpContext()); });
    layout->addWidget(buttons);
}

QWidget* COptionsSheet::SavePage(const OptionsPages& v) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    autoBackup_ = Check(page, layout, 4012, "Perform automatic backups every:", v.options.doAutoBackup != 0);
    minutes_ = Range(page, layout, 4020, std::clamp(v.options.autoBackupInterval, 1, 100));
    minutes_->setEnabled(autoBackup_->isChecked());
    connect(autoBackup_, &QCheckBox::toggled, minutes_, &QWidget::setEnabled);
    validate_ = Check(page, layout, 4013, "Validate document", v.options.validate != 0);
    stripWhite_ = Check(page, layout, 4016, "Remove tags containing only white space", v.options.stripEmptyWhite != 0);
    stripLines_ = Check(page, layout, 4017, "Remove blank lines inside empty tags", v.options.stripLines != 0);
    hiddenTai_ = new QComboBox(page);
    hiddenTai_->setObjectName(QStringLiteral("c4022"));
    hiddenTai_->addItems({QStringLiteral("Retain hidden tailoring options"),
                          QStringLiteral("Prompt before deleting hidden tailoring options"),
                          QStringLiteral("Delete hidden tailoring options without asking")});
    hiddenTai_->setCurrentIndex(std::clamp(v.options.stripHiddenTai, 0, 2));
    layout->addWidget(hiddenTai_);
    layout->addStretch();
    return page;
}

QWidget* COptionsSheet::EditPage(const OptionsPages& v) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    smart_ = Check(page, layout, 4012, "Use smart highlighting when tags are hidden", v.smartHighlighting);
    adjustSpeed_ = Check(page, layout, 4013, "Slow highlighting while scrolling with mouse", v.options.adjustHiliSpeed != 0);
    factor_ = Range(page, layout, 4020, std::clamp(v.options.slowHilight, 1, 100));
    factor_->setEnabled(adjustSpeed_->isChecked());
    connect(adjustSpeed_, &QCheckBox::toggled, factor_, &QWidget::setEnabled);
    pauseCursor_ = Check(page, layout, 4017, "Pause for each tag when using the keyboard to move the cursor",
                         v.options.pauseCursorForTags != 0);
    mouseHints_ = Check(page, layout, 4048, "Provide hint text when the mouse cursor hovers over tags",
                        v.options.displayMouseHints != 0);
    lastRevisionView_ = Check(page, layout, 4016, "Retain last Revisions view setting when closing a Section file",
                              v.options.useLastRevisionView != 0);
    tailorDialog_ = Check(page, layout, 4018, "Show Tailoring Options when opening Sections",
                          v.options.showTailorDialogOnEdit != 0);
    layout->addStretch();
    return page;
}

QWidget* COptionsSheet::ReferencesPage(const OptionsPages& v) {
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    refDialog_ = Check(page, layout, 4013, "Use Reference Wizard for inserting Reference tags", v.options.useRefDlg != 0);
    preload_ = Check(page, layout, 4012, "Enable Reference checking using Master Reference list below:",
                     v.options.preloadReferenceFile != 0);
    primaryMaster_ = new QRadioButton(QStringLiteral("Use Reference list of QM Primary Master"), page);
    primaryMaster_->setObjectName(QStringLiteral("c4027"));
    thisList_ = new QRadioButton(QStringLiteral("Use this Reference list:"), page);
    thisList_->setObjectName(QStringLiteral("c4028"));
    primaryMaster_->setChecked(v.options.preloadReferenceOpt == 2);
    thisList_->setChecked(v.options.preloadReferenceOpt == 1);
    layout->addWidget(primaryMaster_);
    layout->addWidget(thisList_);
    // The lists to choose from come with the reference tools; the name and path are shown.
    listName_ = new QLineEdit(ui::toQt(v.options.masterReferenceFile), page);
    listName_->setObjectName(QStringLiteral("c4002"));
    listPath_ = new QLineEdit(ui::toQt(v.options.referenceFilePath), page);
    listPath_->setObjectName(QStringLiteral("path"));
    layout->addWidget(listName_);
    layout->addWidget(listPath_);
    checkOrxl_ = Check(page, layout, 4016, "Check for updates automatically when using ORXL", v.options.checkForNewOrxl != 0);
    for (QRadioButton* choice : {primaryMaster_, thisList_}) {
        connect(choice, &QRadioButton::toggled, this, [this] { referencesChanged_ = true; });
    }
    connect(listName_, &QLineEdit::textEdited, this, [this] { referencesChanged_ = true; });
    connect(listPath_, &QLineEdit::textEdited, this, [this] { referencesChanged_ = true; });
    layout->addStretch();
    return page;
}

int COptionsSheet::HelpContext() const {
    const int page = pages_->currentIndex();
    return page == 0 ? 34820 : page == 1 ? 34821 : 0;
}

OptionsPages COptionsSheet::Values() const {
    OptionsPages v = initial_;
    v.options.doAutoBackup = autoBackup_->isChecked() ? 1 : 0;
    v.options.autoBackupInterval = minutes_->value();
    v.options.validate = validate_->isChecked() ? 1 : 0;
    v.options.stripEmptyWhite = stripWhite_->isChecked() ? 1 : 0;
    v.options.stripLines = stripLines_->isChecked() ? 1 : 0;
    v.options.stripHiddenTai = hiddenTai_->currentIndex();
    v.smartHighlighting = smart_->isChecked();
    v.options.adjustHiliSpeed = adjustSpeed_->isChecked() ? 1 : 0;
    v.options.slowHilight = factor_->value();
    v.options.pauseCursorForTags = pauseCursor_->isChecked() ? 1 : 0;
    v.options.displayMouseHints = mouseHints_->isChecked() ? 1 : 0;
    v.options.useLastRevisionView = lastRevisionView_->isChecked() ? 1 : 0;
    v.options.showTailorDialogOnEdit = tailorDialog_->isChecked() ? 1 : 0;
    v.options.useRefDlg = refDialog_->isChecked() ? 1 : 0;
    v.options.preloadReferenceFile = preload_->isChecked() ? 1 : 0;
    v.options.preloadReferenceOpt = primaryMaster_->isChecked() ? 2 : thisList_->isChecked() ? 1 : 0;
    v.options.masterReferenceFile = ui::fromQt(listName_->text()).substr(0, 261);
    v.options.referenceFilePath = ui::fromQt(listPath_->text()).substr(0, 261);
    v.options.checkForNewOrxl = checkOrxl_->isChecked() ? 1 : 0;
    v.referencesChanged = referencesChanged_;
    return v;
}

}  // namespace editor::shell
