/*
 * Runs the modal search and replace dialog and hands its answers back through accessors. The
 * constructor builds and wires the widgets and then loads the stored options; each showing
 * refreshes the replacement field and selects the search text. Edits run the tag checks and drive
 * the reminder timer, while key releases in the replacement field move the default button between
 * Find and Cancel. Find and Replace set OK and bWithReplacement before closing, so a caller reads
 * these and the field accessors after RunModal returns. The options are written back when the
 * object is destroyed, whichever button closed it.
 */
#include "explorer/common/forms/frmInput.h"

#include <algorithm>

#include <QKeyEvent>

#include "explorer/base/Lib.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/common/forms/frmSearchReplaceWarning.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;
using ui::fromQt;
using ui::toQt;

namespace {

// Counted in QString units (UTF-16), so a character outside the basic plane uses up two.
constexpr int kMaxText = 1000;

// A single '<' or '>' is enough; it need not form a complete tag.
bool HoldsTagCharacters(const std::string& text) { return text.find_first_of("<>") != std::string::npos; }

// Only the space character counts, not tabs or line breaks. The empty test must come first because
// front() and back() are undefined on an empty string.
bool BlankAtAnEnd(const std::string& text) { return !text.empty() && (text.front() == ' ' || text.back() == ' '); }

void Say(const std::string& text) { ui::ShowMessage(text, Startup::AppTitle(), win::MB_OK); }

// The three options and their settings.
struct OptionSetting {
    // A pointer to member, so that Form_Load and Form_Unload walk the same table and an option
    // added there is both read and saved.
    QCheckBox* frmInput::*box;
    Tools::SettingDescriptor setting;
};
constexpr OptionSetting kOptions[] = {
    {&frmInput::chkCase, {"Settings", "Ignore Upper and Lower", "0", Tools::SettingKind::OneZero}},
    {&frmInput::chkWholeWord, {"Settings", "Search Whole Word", "0", Tools::SettingKind::OneZero}},
    {&frmInput::chkMarkRevisions, {"Settings", "Mark Revisions", "1", Tools::SettingKind::OneZero}},
};

constexpr int kPromptHeight = 255;

QPlainTextEdit* NewField(QWidget* parent) {
    auto* field = new QPlainTextEdit(parent);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The field takes at most 1000 characters, as its design limit says.
    QObject::connect(field, &QPlainTextEdit::textChanged, field, [field] {
        const QString text = field->toPlainText();
        // setPlainText raises textChanged again; the nested call finds exactly 1000 units and
        // stops, so this cannot loop.
        if (text.size() > kMaxText) field->setPlainText(text.left(kMaxText));
    });
    return field;
}

// The prompt wraps within its width and takes the lines it needs (one at least, as
// designed); the controls below it move down by as much and the form grows with them.
void FitPrompt(QDialog& form, QLabel& prompt) {
    prompt.setWordWrap(true);
    const int wanted = std::max(Twips::Pixels(kPromptHeight), prompt.heightForWidth(prompt.width()));
    // May be negative: a short prompt set after a long one pulls the controls back up and shrinks
    // the form. Growing from 17 to 51 pixels gives 34, which is added to each lower control and to
    // the form height.
    const int delta = wanted - prompt.height();
    if (delta == 0) return;
    // Direct children only: the scroll bars and viewports inside the text fields are placed
    // relative to their field and already move with it.
    for (QWidget* child : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (child != &prompt && child->y() > prompt.y()) child->move(child->x(), child->y() + delta);
    prompt.resize(prompt.width(), wanted);
    form.setFixedHeight(form.height() + delta);
}

}  // namespace

// reminder_ takes sb1 and Timer1, so both must be created first. Members are initialised in the
// order the class declares them, which means reminder_ has to stay declared after these two.
frmInput::frmInput()
    : cmdBackup(new QPushButton(QStringLiteral("Backup "), this)),
      sb1(new QStatusBar(this)),
      Timer1(new QTimer(this)),
      reminder_(sb1, Timer1) {
    Twips::FixedDialog(this, QStringLiteral("Search and Replace"), 4755, 5130);
    QFont bold = font();
    bold.setBold(true);
    lblPrmpt = new QLabel(QStringLiteral("Please enter the text below:"), this);
    lblSearch = new QLabel(QStringLiteral("Find:"), this);
    lblSearch->setFont(bold);
    txtInp = NewField(this);
    lblReplace = new QLabel(QStringLiteral("Replace With:"), this);
    lblReplace->setFont(bold);
    lblReplace->setEnabled(false);
    txtReplace = NewField(this);
    chkCase = new QCheckBox(QStringLiteral("Ignore Lowercase/Uppercase"), this);
    chkWholeWord = new QCheckBox(QStringLiteral("Search whole word"), this);
    chkMarkRevisions = new QCheckBox(QStringLiteral("Mark Revisions"), this);
    btnFind = new QPushButton(QStringLiteral("Find"), this);
    btnReplace = new QPushButton(QStringLiteral("Replace"), this);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnHelp = new QPushButton(QStringLiteral("Help"), this);
    btnFind->setDefault(true);
    coTags = new QComboBox(this);
    coTags->setEnabled(false);
    coTags->hide();
    Twips::Place(lblPrmpt, 120, 120, 4335, kPromptHeight);
    Twips::Place(lblSearch, 120, 480, 4335, 255);
    Twips::Place(txtInp, 120, 750, 4335, 855);
    Twips::Place(lblReplace, 120, 1725, 4335, 255);
    Twips::Place(txtReplace, 120, 1995, 4335, 855);
    Twips::Place(chkCase, 120, 2970, 4335, 255);
    Twips::Place(chkWholeWord, 120, 3255, 4335, 255);
    Twips::Place(chkMarkRevisions, 120, 3540, 4335, 255);
    // The four buttons start at 120, 1225, 2330 and 3435; the last one ends at 4455, level with
    // the right edge of the fields (120 + 4335).
    int left = 120;
    for (QPushButton* button : {btnFind, btnReplace, btnCancel, btnHelp}) {
        Twips::Place(button, left, 3960, 1020, 375);
        left += 1105;
    }
    Twips::Place(cmdBackup, 120, 4410, 1020, 375);
    Twips::Place(sb1, 0, 4830, 4755, 300);
    FormNames::Name(*this, "frmInput",
                    {{lblPrmpt, "lblPrmpt"},
                     {lblSearch, "lblSearch"},
                     {txtInp, "txtInp"},
                     {lblReplace, "lblReplace"},
                     {txtReplace, "txtReplace"},
                     {chkCase, "chkCase"},
                     {chkWholeWord, "chkWholeWord"},
                     {chkMarkRevisions, "chkMarkRevisions"},
                     {btnFind, "btnFind"},
                     {btnReplace, "btnReplace"},
                     {btnCancel, "btnCancel"},
                     {btnHelp, "btnHelp"},
                     {cmdBackup, "cmdBackup"},
                     {coTags, "coTags"},
                     {sb1, "sb1"},
                     {Timer1, "Timer1"}});
    connect(btnFind, &QPushButton::clicked, this, [this] { btnFind_Click(); });
    connect(btnReplace, &QPushButton::clicked, this, [this] { btnReplace_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(cmdBackup, &QPushButton::clicked, this, [this] { cmdBackup_Click(); });
    connect(txtInp, &QPlainTextEdit::textChanged, this, [this] { txtInp_Change(); });
    connect(txtReplace, &QPlainTextEdit::textChanged, this, [this] { txtReplace_Change(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    txtReplace->installEventFilter(this);
    txtInp->installEventFilter(this);
    // Has to come after the check boxes are created, since it sets them. Running it here also
    // means that whatever a caller sets on the finished form replaces the loaded values.
    Form_Load();
}

// The check boxes are child widgets, deleted by the QWidget base destructor after this body, so
// Form_Unload can still read them.
frmInput::~frmInput() { Form_Unload(); }

void frmInput::Form_Load() {
    TraceScope trace(2, "frmInput:Sub Form_Load()");
    lHelpID = 0;
    for (const OptionSetting& option : kOptions) {
        // An empty stored value leaves the box unchecked, as "0" does; anything else checks it.
        const std::string stored = Tools::ReadSetting(option.setting);
        (this->*option.box)->setChecked(stored != "0" && !stored.empty());
    }
}

void frmInput::Form_Activate() {
    TraceScope trace(3, "frmInput:Sub Form_Activate()");
    const ProjRec& proj = Projects::CurProj();
    // Job projects can always take a replacement, and for them the master is not looked up at all;
    // other projects can unless their master is read-only. It is decided at each showing because
    // it depends on the current project.
    txtReplace->setEnabled(proj.PType == Projects::kJob ||
                           !Lib::CMasterHasAttribute(proj.Name, ConnectedMaster::kReadOnly));
    if (txtInp->toPlainText().isEmpty()) return;
    txtInp->selectAll();
    txtInp->setFocus();
}

void frmInput::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}

// Enter in a field chooses the default button (Ctrl+Enter starts a new line), as in a
// multi-line text box on a form with a default button.
bool frmInput::eventFilter(QObject* watched, QEvent* event) {
    // Done on release, when the field already holds the typed character that txtReplace_KeyUp has
    // to see. The event is still passed on afterwards.
    if (watched == txtReplace && event->type() == QEvent::KeyRelease) txtReplace_KeyUp();
    if (event->type() != QEvent::KeyPress) return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Only Ctrl is tested, so Shift+Enter and the keypad Enter choose the default button too.
    if (!enter || (key->modifiers() & Qt::ControlModifier) != 0) return QDialog::eventFilter(watched, event);
    // txtReplace_KeyUp decides which of the two is the default: once a replacement is typed, Enter
    // cancels instead of finding.
    for (QPushButton* button : {btnFind, btnCancel})
        if (button->isDefault()) button->click();
    return true;
}

void frmInput::Form_Unload() {
    TraceScope trace(3, "frmInput:Sub Form_Unload()");
    // This runs inside the destructor, where an escaping exception would end the program, so a
    // failed write is reported here and goes no further.
    try {
        for (const OptionSetting& option : kOptions)
            Tools::WriteSwitch(option.setting, (this->*option.box)->isChecked());
    } catch (const vb::Error& e) {
        vb::Err().SetFrom(e);
        Lib::MyErr(" while saving the search options");
    }
}

void frmInput::SetPrompt(const std::string& text) {
    lblPrmpt->setText(toQt(text));
    FitPrompt(*this, *lblPrmpt);
}
void frmInput::SetCaption(const std::string& text) { setWindowTitle(toQt(text)); }
void frmInput::SetSearchText(const std::string& text) { txtInp->setPlainText(toQt(text)); }
void frmInput::ClearTags() { coTags->clear(); }

// The list keeps its items sorted.
void frmInput::AddTag(const std::string& tag) {
    // Stops at the first item not less than the new one: with "A" and "C" in the list, "B" goes in
    // at index 1. The comparison is by character code, so "Z" sorts before "a", and a tag already
    // present is inserted a second time.
    const QString text = toQt(tag);
    int at = 0;
    while (at < coTags->count() && coTags->itemText(at) < text) ++at;
    coTags->insertItem(at, text);
}

std::string frmInput::SearchText() const { return fromQt(txtInp->toPlainText()); }
std::string frmInput::ReplaceText() const { return fromQt(txtReplace->toPlainText()); }
// 1 means that case is ignored, not that it is matched.
int frmInput::CaseValue() const { return chkCase->isChecked() ? 1 : 0; }
int frmInput::WholeWordValue() const { return chkWholeWord->isChecked() ? 1 : 0; }
int frmInput::MarkRevisionsValue() const { return chkMarkRevisions->isChecked() ? 1 : 0; }

std::string frmInput::FormTitle() const { return fromQt(windowTitle()); }

int frmInput::RunModal() { return exec(); }

void frmInput::btnFind_Click() {
    TraceScope trace(3, "frmInput:Sub btnFind_Click()");
    // Leaves ReplaceText() empty for the caller after a plain search; the change handler this
    // triggers also stops the timer.
    txtReplace->clear();
    bWithReplacement = false;
    OK = true;
    done(QDialog::Accepted);
}

void frmInput::btnReplace_Click() {
    TraceScope trace(3, "frmInput:Sub btnReplace_Click()");
    const std::string search = SearchText();
    const std::string replacement = ReplaceText();
    // Also catches two empty fields, so the checks below that see an empty replacement know that
    // the search text is not empty.
    if (replacement == search) {
        Say("Please select a replacement text that is different from the original text.");
        return;
    }
    // For an empty replacement, "foo" asks for confirmation while "foo " skips the warning, the
    // blank being already part of what is removed. Declining leaves the dialog open with its texts
    // unchanged.
    if (replacement.empty() && !BlankAtAnEnd(search) && !EmptyReplacementAccepted()) return;
    // Reached with an empty replacement only after the warning was passed or did not apply: " foo"
    // with whole word checked is refused here, and without it goes through.
    if (chkWholeWord->isChecked() && BlankAtAnEnd(search) && replacement.empty()) {
        Say("You may not use spaces at either end of the string to be searched along with the\r\n"
            "'Search Whole Word' option being selected.  Please unselect the option first.");
        return;
    }
    bWithReplacement = true;
    OK = true;
    done(QDialog::Accepted);
}

bool frmInput::EmptyReplacementAccepted() {
    // Anything other than "0" suppresses the warning and counts as consent.
    if (Tools::ReadSetting(frmSearchReplaceWarning::kNoMoreWarnings) != "0") return true;
    // The warning keeps a reference to this member, sets it to false on construction and writes
    // the user's choice into it, so it holds the answer once ShowModal returns.
    frmSearchReplaceWarning warning(mbUserWantsToGoAhead);
    ui::ShowModal(warning);
    return mbUserWantsToGoAhead;
}

void frmInput::txtInp_Change() {
    TraceScope trace(3, "frmInput:Sub txtInp_Change()");
    // Only reports the conflict; the search text stays as typed. With no replacement entered, tags
    // may be searched for freely.
    if (!ReplaceText().empty() && HoldsTagCharacters(SearchText())) Say("Tags cannot be replaced at this time.");
}

void frmInput::txtReplace_Change() {
    TraceScope trace(3, "frmInput:Sub txtReplace_Change()");
    if (HoldsTagCharacters(SearchText()) && !ReplaceText().empty()) {
        Say("Tags cannot be replaced at this time.  Clear any tags and '<' '>' characters from the 'Find' text "
            "above!");
        // Clearing raises this handler again. The nested call sees an empty replacement, so it
        // shows no second message, and the code below then finds the field empty as well.
        txtReplace->clear();
    }
    const bool replacing = !ReplaceText().empty();
    lblReplace->setEnabled(replacing);
    // Restarting a running timer would begin its interval anew, so steady typing could hold off
    // the tick; hence the isActive test.
    if (replacing && !Timer1->isActive()) Timer1->start();
    if (!replacing) Timer1->stop();
}

// Keeps the default button in step with the field: Find while it is empty, Cancel as soon as it
// holds text. eventFilter relies on this when it handles Enter.
void frmInput::txtReplace_KeyUp() {
    TraceScope trace(3, "frmInput:Sub txtReplace_KeyUp()");
    const bool empty = ReplaceText().empty();
    if (empty) sb1->clearMessage();
    btnFind->setDefault(empty);
    btnCancel->setDefault(!empty);
}

void frmInput::Timer1_Timer() {
    TraceScope trace(3, "frmInput:Sub Timer1_Timer()");
    reminder_.Tick();
}

void frmInput::cmdBackup_Click() {
    TraceScope trace(3, "frmInput:Sub cmdBackup_Click()");
    MainWindowCalls::ShowBackup(ui::HandleOf(this));
}

// Only the answer is withdrawn: the texts stay in the fields, and the options are still saved on
// destruction.
void frmInput::btnCancel_Click() {
    TraceScope trace(3, "frmInput:Sub btnCancel_Click()");
    OK = false;
    done(QDialog::Rejected);
}

void frmInput::btnHelp_Click() {
    TraceScope trace(3, "frmInput:Sub btnHelp_Click()");
    QMHelp::DisplayHelp(ui::HandleOf(this), lHelpID);
}
