/*
 * Builds the three option pages from a copy of the options and reads their controls back into
 * another copy. The constructors fill the controls, the Take methods write into the struct they
 * are given, and COptionsSheet::Values runs the three of them over the values the sheet began
 * with. Nothing is saved here, so cancelling needs no undoing. The References page fills its list
 * only when OnInitDialog runs; from then on chosenName_, chosenPath_ and choice_ follow the
 * clicks, and a list row and its entry in rows_ are tied by index.
 */
#include "editor/shell/qt/options_sheet.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "editor/core/editor_app.h"
#include "editor/shell/qt/list_helpers.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/qt/qt_text.h"

namespace editor::shell {

namespace {

// The object name comes from the id, 4012 giving "c4012". Ids repeat between pages, so a lookup by
// name has to start from the page.
QCheckBox* Check(QWidget* page, QVBoxLayout* layout, int id, const char* text, bool on) {
    auto* box = new QCheckBox(QString::fromLatin1(text), page);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    box->setChecked(on);
    layout->addWidget(box);
    return box;
}

// A number box with its spin (the spin box is both); enabled while its check box is ticked.
QSpinBox* Range(QWidget* page, QVBoxLayout* layout, int id, int value, QCheckBox* enabler) {
    auto* box = new QSpinBox(page);
    box->setObjectName(QStringLiteral("c%1").arg(id));
    // The range goes before the value because a new spin box stops at 99. A stored 0 shows as 1
    // and 250 as 100, and Take hands back the number shown even when the user never touched it.
    box->setRange(1, 100);
    box->setValue(std::clamp(value, 1, 100));
    // The toggled signal tells only of later changes, so the starting state is copied from the
    // check box, which must already be set.
    box->setEnabled(enabler->isChecked());
    QObject::connect(enabler, &QCheckBox::toggled, box, &QWidget::setEnabled);
    layout->addWidget(box);
    return box;
}

int On(const QCheckBox* box) { return box->isChecked() ? 1 : 0; }

bool FileExists(const std::string& path) {
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// Longest caption in bytes, the bracketed name included; with a longer one the radio button keeps
// its plain text.
constexpr std::size_t kMaxCaption = 260;
constexpr int kListWidth = 360;

}  // namespace

COptSavePage::COptSavePage(const EditorOptions& o, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("COptSavePage"));
    auto* layout = new QVBoxLayout(this);
    autoBackup_ = Check(this, layout, 4012, "Perform automatic backups every:", o.doAutoBackup != 0);
    minutes_ = Range(this, layout, 4020, o.autoBackupInterval, autoBackup_);
    validate_ = Check(this, layout, 4013, "Validate document", o.validate != 0);
    stripWhite_ = Check(this, layout, 4016, "Remove tags containing only white space", o.stripEmptyWhite != 0);
    stripLines_ = Check(this, layout, 4017, "Remove blank lines inside empty tags", o.stripLines != 0);
    hiddenTai_ = new QComboBox(this);
    hiddenTai_->setObjectName(QStringLiteral("c4022"));
    hiddenTai_->addItems({QStringLiteral("Retain hidden tailoring options"),
                          QStringLiteral("Prompt before deleting hidden tailoring options"),
                          QStringLiteral("Delete hidden tailoring options without asking")});
    // The item index is the stored value, so the order of the three texts must stay as it is. A
    // value outside 0 to 2 shows the nearest end: 7 selects the last item.
    hiddenTai_->setCurrentIndex(std::clamp(o.stripHiddenTai, 0, 2));
    layout->addWidget(hiddenTai_);
    layout->addStretch();
}

void COptSavePage::Take(EditorOptions& o) const {
    o.doAutoBackup = On(autoBackup_);
    // Taken even while automatic backup is off, so the number of minutes survives unticking the
    // box.
    o.autoBackupInterval = minutes_->value();
    o.validate = On(validate_);
    o.stripEmptyWhite = On(stripWhite_);
    o.stripLines = On(stripLines_);
    o.stripHiddenTai = hiddenTai_->currentIndex();
}

COptEditPage::COptEditPage(const OptionsPages& v, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("COptEditPage"));
    const EditorOptions& o = v.options;
    auto* layout = new QVBoxLayout(this);
    pauseCursor_ = Check(this, layout, 4017, "Pause for each tag when using the keyboard to move the cursor",
                         o.pauseCursorForTags != 0);
    mouseHints_ =
        Check(this, layout, 4048, "Provide hint text when the mouse cursor hovers over tags", o.displayMouseHints != 0);
    lastRevisionView_ = Check(this, layout, 4016, "Retain last Revisions view setting when closing a Section file",
                              o.useLastRevisionView != 0);
    tailorDialog_ =
        Check(this, layout, 4018, "Show Tailoring Options when opening Sections", o.showTailorDialogOnEdit != 0);
    // This flag sits beside EditorOptions in OptionsPages, which is why this page is given the
    // whole struct.
    smart_ = Check(this, layout, 4012, "Use smart highlighting when tags are hidden", v.smartHighlighting);
    adjustSpeed_ = Check(this, layout, 4013, "Slow highlighting while scrolling with mouse", o.adjustHiliSpeed != 0);
    layout->addWidget(new QLabel(QStringLiteral("Slow by a factor of:"), this));
    factor_ = Range(this, layout, 4020, o.slowHilight, adjustSpeed_);
    layout->addStretch();
}

void COptEditPage::Take(OptionsPages& v) const {
    EditorOptions& o = v.options;
    o.pauseCursorForTags = On(pauseCursor_);
    o.displayMouseHints = On(mouseHints_);
    o.useLastRevisionView = On(lastRevisionView_);
    o.showTailorDialogOnEdit = On(tailorDialog_);
    v.smartHighlighting = smart_->isChecked();
    o.adjustHiliSpeed = On(adjustSpeed_);
    o.slowHilight = factor_->value();
}

// Keeps the stored name, path and choice in members while the list is still empty, for
// OnInitDialog and SelectCurrentRow to match against the rows later.
COptRefPage::COptRefPage(const EditorOptions& o, QWidget* parent)
    : QWidget(parent),
      chosenName_(o.masterReferenceFile),
      chosenPath_(o.referenceFilePath),
      choice_(o.preloadReferenceOpt) {
    setObjectName(QStringLiteral("COptRefPage"));
    auto* layout = new QVBoxLayout(this);
    wizard_ = Check(this, layout, 4013, "Use Reference Wizard for inserting Reference tags", o.useRefDlg != 0);
    checking_ = Check(this, layout, 4012,
                      "Enable Reference checking using Master Reference list below:", o.preloadReferenceFile != 0);
    primary_ = new QRadioButton(QStringLiteral("Use Reference list of QM Primary Master"), this);
    primary_->setObjectName(QStringLiteral("c4027"));
    thisList_ = new QRadioButton(QStringLiteral("Use this Reference list:"), this);
    thisList_->setObjectName(QStringLiteral("c4028"));
    layout->addWidget(primary_);
    layout->addWidget(thisList_);
    lists_ = new QTreeWidget(this);
    lists_->setObjectName(QStringLiteral("c4002"));
    layout->addWidget(lists_);
    path_ = new QLabel(this);
    path_->setObjectName(QStringLiteral("c4031"));
    layout->addWidget(path_);
    auto* group = new QGroupBox(QStringLiteral("Orvex Reference Ledger (ORXL)"), this);
    auto* groupLayout = new QVBoxLayout(group);
    orxl_ = Check(group, groupLayout, 4016, "Check for updates automatically when using ORXL", o.checkForNewOrxl != 0);
    layout->addWidget(group);
    layout->addStretch();
    // These three use clicked, which setChecked does not send, so the handlers run for the user
    // and not for OnInitDialog. The signal for the current row also comes when code moves it.
    connect(checking_, &QCheckBox::clicked, this, [this] { Enable(); });
    connect(primary_, &QRadioButton::clicked, this, [this] { OnPrimaryMaster(); });
    connect(thisList_, &QRadioButton::clicked, this, [this] { OnThisList(); });
    connect(lists_, &QTreeWidget::currentItemChanged, this, [this] { OnRowChanged(); });
}

// Must run once only: a second run would add the name to the caption of the primary button again
// and insert the rows twice. The sheet checks Shown() before calling it.
void COptRefPage::OnInitDialog() {
    shown_ = true;
    std::string folder;
    // Both the lookup and the file itself must succeed; otherwise the primary choice stays
    // disabled.
    primaryExists_ = CQMEditorApp::GetDefaultMaster(primaryName_, &folder, 261, "\\master.ref") && FileExists(folder);
    if (primaryExists_) {
        primaryPath_ = win::LowerCase(folder);
        const std::string caption = ui::fromQt(primary_->text()) + " (" + primaryName_ + ")";
        if (caption.size() <= kMaxCaption) primary_->setText(ui::toQt(caption));
    }
    SetupListCtrl(lists_);
    SetListColumns(lists_, "Source", "Path", 45);
    // The page may start before its list is laid out: the columns take the sheet's width.
    lists_->setColumnWidth(0, std::max(lists_->viewport()->width(), kListWidth) * 45 / 107);
    lists_->header()->setStretchLastSection(true);
    AddRows();
    // Without a primary list, the user's own list is the one choice left. Otherwise a stored value
    // other than 1, such as 0, takes the primary branch below and becomes 2 in OnPrimaryMaster.
    if (!primaryExists_) choice_ = 1;
    if (choice_ == 1) {
        thisList_->setChecked(true);
        lists_->setEnabled(true);
        SelectCurrentRow();
    } else {
        primary_->setChecked(true);
        OnPrimaryMaster();
    }
    // Comes last because the branches above switch the list on or off without looking at the
    // checking box, and this applies that box as well.
    Enable();
}

// Fills rows_ first and then the list in the same order, since SelectCurrentRow and OnRowChanged
// use one index for both.
void COptRefPage::AddRows() {
    rows_ = MasterReferenceLists();
    for (const auto& [name, path] : {std::pair<const char*, std::string>{kSupplementalListName, SupplementalListPath()},
                                     {kOrxlListName, OrxlListPath()}}) {
        // These two lists get a row only when their file is there.
        if (FileExists(path)) rows_.push_back({name, {}, win::LowerCase(path)});
    }
    for (const ReferenceSource& row : rows_) InsertListRow(lists_, row.name.c_str(), row.path.c_str(), 0, -1);
}

// Looks for the chosen list by name, then by path, both without regard to case, and takes the
// first match. With neither found it falls back to row 0, whose name and path then replace the
// chosen ones. With no rows the chosen values stay.
void COptRefPage::SelectCurrentRow() {
    if (rows_.empty()) return;
    std::size_t at = 0;
    auto match = [this](auto same) {
        for (std::size_t i = 0; i < rows_.size(); ++i)
            if (same(rows_[i])) return i;
        return rows_.size();
    };
    at = match([this](const ReferenceSource& r) { return win::EqualNoCase(r.name, chosenName_); });
    if (at == rows_.size())
        at = match([this](const ReferenceSource& r) { return win::EqualNoCase(r.path, chosenPath_); });
    if (at == rows_.size()) at = 0;
    QTreeWidgetItem* item = lists_->topLevelItem(static_cast<int>(at));
    lists_->scrollToItem(item);
    lists_->setCurrentItem(item);
    // Called directly because setCurrentItem sends no signal when the row is already current, and
    // the path label and chosen values would then keep what was there before.
    OnRowChanged();
}

void COptRefPage::OnRowChanged() {
    // With no current item the index is -1, and nothing changes.
    const int at = lists_->indexOfTopLevelItem(lists_->currentItem());
    if (at < 0 || static_cast<std::size_t>(at) >= rows_.size()) return;
    chosenName_ = rows_[static_cast<std::size_t>(at)].name;
    chosenPath_ = rows_[static_cast<std::size_t>(at)].path;
    path_->setText(ui::toQt(chosenPath_));
}

void COptRefPage::OnPrimaryMaster() {
    if (primaryExists_) {
        // Set before SelectCurrentRow, which searches by these two values.
        chosenName_ = primaryName_;
        chosenPath_ = primaryPath_;
        path_->setText(ui::toQt(chosenPath_));
        SelectCurrentRow();
    }
    lists_->setEnabled(false);
    choice_ = 2;
}

void COptRefPage::OnThisList() {
    choice_ = 1;
    lists_->setEnabled(true);
    SelectCurrentRow();
}

// The list needs both the checking box and its own radio button; the primary button needs a
// primary list to exist. The wizard and update boxes do not depend on checking and are left alone.
void COptRefPage::Enable() {
    const bool on = checking_->isChecked();
    lists_->setEnabled(on && thisList_->isChecked());
    primary_->setEnabled(on && primaryExists_);
    thisList_->setEnabled(on);
    path_->setEnabled(on);
}

void COptRefPage::Take(OptionsPages& v) const {
    EditorOptions& o = v.options;
    o.useRefDlg = On(wizard_);
    // Set before the early return, so that the caller also learns when the page was not opened.
    // The fields below then keep the values already in v.
    v.referencesShown = shown_;
    if (!shown_) return;
    o.preloadReferenceFile = On(checking_);
    o.preloadReferenceOpt = choice_;
    o.masterReferenceFile = chosenName_;
    o.referenceFilePath = chosenPath_;
    o.checkForNewOrxl = On(orxl_);
}

COptionsSheet::COptionsSheet(const OptionsPages& values, QWidget* parent) : QDialog(parent), initial_(values) {
    setObjectName(QStringLiteral("COptionsSheet"));
    setWindowTitle(QStringLiteral("QMEditor"));
    auto* layout = new QVBoxLayout(this);
    pages_ = new QTabWidget(this);
    pages_->setObjectName(QStringLiteral("pages"));
    save_ = new COptSavePage(values.options, this);
    edit_ = new COptEditPage(values, this);
    references_ = new COptRefPage(values.options, this);
    pages_->addTab(save_, QStringLiteral("Save"));
    pages_->addTab(edit_, QStringLiteral("Edit"));
    pages_->addTab(references_, QStringLiteral("References"));
    // A property page starts when it is first shown.
    connect(pages_, &QTabWidget::currentChanged, this, [this](int page) {
        // The Shown() test keeps a return to this tab from starting the page again, which would
        // also lose the user's clicks.
        if (pages_->widget(page) == references_ && !references_->Shown()) references_->OnInitDialog();
    });
    layout->addWidget(pages_);
    auto* buttons =
        new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Help, this);
    buttons->setObjectName(QStringLiteral("buttons"));
    // The sheet's buttons keep their dialog ids: OK 1, Cancel 2, Help 9.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("c1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("c2"));
    buttons->button(QDialogButtonBox::Help)->setObjectName(QStringLiteral("c9"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Help passes on the topic of the current page and leaves the sheet open.
    connect(buttons, &QDialogButtonBox::helpRequested, this, [this] { emit helpRequested(HelpContext()); });
    layout->addWidget(buttons);
}

int COptionsSheet::HelpContext() const {
    // Same order as the addTab calls; a new or moved page needs its entry here too. An index of -1
    // would give the Save topic.
    constexpr int kTopics[] = {COptSavePage::kHelpContext, COptEditPage::kHelpContext, COptRefPage::kHelpContext};
    return kTopics[std::clamp(pages_->currentIndex(), 0, 2)];
}

// Starts from initial_, so options that have no control on a page come back unchanged.
OptionsPages COptionsSheet::Values() const {
    OptionsPages v = initial_;
    save_->Take(v.options);
    edit_->Take(v);
    references_->Take(v);
    return v;
}

}  // namespace editor::shell
