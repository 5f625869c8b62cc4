/*
 * Asks for a new section number, checks it and hands the answer back; the section itself is not
 * changed here. The opener sets sSection and calls Load before showing the dialog, and after it
 * closes reads OK first, then sNewSection and the chgHdr, chgScn and chgTxt choices. The two
 * MasterFormat options and the level list reshape what stands in txtName, working from the
 * section's original number and its kind. btnOK_Click runs a chain of refusals and questions, and
 * only a number that gets through them stores the settings and closes the dialog as accepted.
 */
#include "explorer/sections/forms/frmRename.h"

#include <QEvent>
#include <QMouseEvent>

#include "explorer/base/StartupGlobals.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/Lib_OutsidePrograms.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/vb_error.h"

using DebugTrace::TraceScope;

namespace {

namespace Q = ExternalPrograms_Quillmark;

// The dialog's settings.
using Tools::SettingKind;
// LoadSteps reads this into chkText and btnOK_Click writes it back, so the last accepted choice
// returns the next time.
constexpr Tools::SettingDescriptor kUpdateSRFs{"Settings", "UpdateSRFs", "False", SettingKind::TrueFalse};
// Written as 3, 4 or 5, the digit pairs in the last accepted 2010 number. LoadSteps needs it only
// when the section being renamed is not in that form itself.
constexpr Tools::SettingDescriptor kLastLevel{"Settings", "LastMF04Level", "3", SettingKind::Number};
// A named string, because kConversionTable keeps just the pointer from c_str(). It has to be
// defined above that descriptor and must not change afterwards.
const std::string kConversionTableDefault =
    std::string("https://") + Startup::kDefaultSchemaHost + "/qmdownloads/rvdm/RVDMMF95MF04Conv.htm";
const Tools::SettingDescriptor kConversionTable{"Settings", "MFConversionTable", kConversionTableDefault.c_str()};

constexpr const char* kTitle = "Rename Section";
constexpr const char* kPrompt = "Enter a &new number for Section ";
constexpr const char* kReferences = "Change section number references throughout";
constexpr int kRenameHelpContext = 4500;
constexpr std::int32_t kShowNormal = 1;

// Both refusal texts begin with a space, since Accepted puts the typed number straight in front of
// them.
const char* const kInvalid2010 =
    " is not a valid section number.  Valid MasterFormat 2010 Sections must begin with a valid division "
    "number, followed by either two, three, or four additional pairs of digits, separated by spaces and a "
    "period.\r\n\r\nExamples of valid MasterFormat 2010 Section numbers are \r\n03 01 30\r\n03 01 30.51\r\n"
    "03 01 30.51 10";
const char* const kInvalid1995 =
    " is not a valid section number. Valid MasterFormat 1995 section numbers must begin with a valid division "
    "number, and must contain exactly five digits, with an optional sixth character letter designation.";

int Box(const std::string& text, win::UINT type) { return ui::ShowMessage(text, kTitle, type); }

std::string ProjectWords() { return Lib::ProjType(Projects::CurProj(), true) + Projects::CurProj().Name; }

// Tests one bit, so the other preferences in the value make no difference. With no open project
// Load stores 0, which reads as MasterFormat 1995.
bool Is2010(std::int32_t viewPrefs) { return (viewPrefs & Lib::kMasterFormat2010) != 0; }

// Clicks on a label, as its Click event.
class ClickFilter : public QObject {
public:
    ClickFilter(QObject* parent, std::function<void()> click) : QObject(parent), click_(std::move(click)) {}
    // QLabel has no clicked signal, so the release of the left button stands in for it. Other
    // events go on to the base class.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            click_();
            // True ends the event here, so the label does not handle the same release as well.
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> click_;
};

}  // namespace

// Builds and places the controls; the section's own values come later, in Load. Members are built
// in the order the class declares them, so Frame1 and Frame2 must stay declared ahead of the
// controls that take them as parent.
frmRename::frmRename()
    : lblPrompt(new QLabel(ui::toQt(kPrompt), this)),
      txtName(new SectionNumberEdit(this)),
      Frame2(new QGroupBox(QStringLiteral("CSI MasterFormat"), this)),
      optMF95(new QRadioButton(QStringLiteral("1995"), Frame2)),
      optMF04(new QRadioButton(QStringLiteral("2010"), Frame2)),
      cbMF2004Lev(new QComboBox(Frame2)),
      lblMFCvtWeb(
          new QLabel(QStringLiteral("View RVDM MasterFormat 1995 to MasterFormat 2004 conversion table"), this)),
      Frame1(new QGroupBox(QStringLiteral("Also modify Section contents:"), this)),
      chkHDR(new QCheckBox(QStringLiteral("Change number in Section Header"), Frame1)),
      chkSCN(new QCheckBox(QStringLiteral("Change number in Section Number (SCN) tags"), Frame1)),
      chkText(new QCheckBox(ui::toQt(kReferences), Frame1)),
      btnOK(new QPushButton(QStringLiteral("OK"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)),
      btnHelp(new QPushButton(QStringLiteral("Help"), this)) {
    Twips::FixedDialog(this, ui::toQt(kTitle), 6240, 3960);
    setWindowFlag(Qt::Tool);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    setFont(font);
    optMF95->setChecked(true);
    optMF04->setToolTip(QStringLiteral("Example: 03 30 10"));
    QFont link = lblMFCvtWeb->font();
    link.setUnderline(true);
    lblMFCvtWeb->setFont(link);
    lblMFCvtWeb->setStyleSheet(QStringLiteral("color: blue"));
    lblMFCvtWeb->setCursor(Qt::PointingHandCursor);
    lblMFCvtWeb->setAlignment(Qt::AlignCenter);
    lblMFCvtWeb->setWordWrap(true);
    lblMFCvtWeb->setToolTip(
        QStringLiteral("View the RVDM MasterFormat 1995 to MasterFormat 2004 conversion table in your web browser"));
    // The filter is a child of the dialog and is deleted with it, so the captured pointer does not
    // outlive the form.
    lblMFCvtWeb->installEventFilter(new ClickFilter(this, [this] { lblMFCvtWeb_Click(); }));
    // Both start ticked but greyed. txtName_Change enables them together with OK once the number
    // is long enough.
    for (QCheckBox* box : {chkHDR, chkSCN}) {
        box->setChecked(true);
        box->setEnabled(false);
    }
    chkHDR->setToolTip(ui::toQt(
        "Use this option to change the Section number in the Section header.  Please note that Quillmark will not "
        "chnage any Section numbers in the header following the word \"Superseding\""));
    chkSCN->setToolTip(QStringLiteral("Use this option to change the Section number shown in the Section."));
    chkText->setToolTip(
        QStringLiteral("Use this option to update references to this Section throughout this Job or Master.  Please "
                       "note that Quillmark will not update referenced Section titles."));
    btnOK->setDefault(true);
    Twips::Place(lblPrompt, 120, 120, 2900, 435);
    lblPrompt->setWordWrap(true);
    lblPrompt->setBuddy(txtName);
    Twips::Place(txtName, 120, 600, 2160, 315);
    Twips::Place(Frame2, 3120, 60, 3000, 1140);
    Twips::Place(optMF95, 120, 270, 960, 255);
    Twips::Place(optMF04, 1200, 270, 960, 255);
    Twips::Place(cbMF2004Lev, 120, 660, 2760, 315);
    Twips::Place(lblMFCvtWeb, 120, 1290, 6000, 435);
    Twips::Place(Frame1, 120, 1800, 6000, 1260);
    Twips::Place(chkHDR, 120, 270, 5760, 255);
    Twips::Place(chkSCN, 120, 570, 5760, 255);
    Twips::Place(chkText, 120, 870, 5760, 255);
    Twips::Place(btnOK, 1560, 3180, 1140, 375);
    Twips::Place(btnCancel, 2820, 3180, 1140, 375);
    Twips::Place(btnHelp, 4080, 3180, 1140, 375);
    // clicked and activated answer the user and not setChecked or setCurrentIndex, which is why
    // LoadSteps calls the option handlers itself. textChanged also fires for text set by code, so
    // the state of OK follows the box during the load too.
    connect(optMF95, &QRadioButton::clicked, this, [this] { optMF95_Click(); });
    connect(optMF04, &QRadioButton::clicked, this, [this] { optMF04_Click(); });
    connect(cbMF2004Lev, &QComboBox::activated, this, [this] { cbMF2004Lev_Click(); });
    connect(txtName, &QLineEdit::textChanged, this, [this] { txtName_Change(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    FormNames::Name(*this, "frmRename",
                    {{lblPrompt, "lblPrompt"},
                     {txtName, "txtName"},
                     {Frame2, "Frame2"},
                     {optMF95, "optMF95"},
                     {optMF04, "optMF04"},
                     {cbMF2004Lev, "cbMF2004Lev"},
                     {lblMFCvtWeb, "lblMFCvtWeb"},
                     {Frame1, "Frame1"},
                     {chkHDR, "chkHDR"},
                     {chkSCN, "chkSCN"},
                     {chkText, "chkText"},
                     {btnOK, "btnOK"},
                     {btnCancel, "btnCancel"},
                     {btnHelp, "btnHelp"}});
}

std::string frmRename::FormTitle() const { return ui::fromQt(windowTitle()); }

// Needs sSection set beforehand. It resets the state, works out the project's preferences and the
// kind of the old number, then fills the controls, with one more try after error 5. Any other
// error ends the load with the controls as they are.
void frmRename::Load() {
    TraceScope trace(2, "frmRename:Sub Form_Load()");
    // Stays false until the level list is filled, so that cbMF2004Lev_Click does nothing before
    // then.
    bLevelsReady_ = false;
    bPrompted = false;
    retries_ = 0;
    const ProjRec& current = Projects::CurProj();
    lViewPrefs_ = current.Name.empty() ? 0 : FileIO::GetProjectViewPrefs(current, "");
    iSecKind_ = static_cast<std::int16_t>(Q::IsValidSectionName_ZZ(sSection));
    try {
        LoadSteps();
    } catch (const vb::Error& error) {
        // An argument the controls refuse the first time: the load goes on once more.
        if (error.Number() != 5 || retries_ != 0) return;
        retries_ = 1;
        // An error in this second pass is not caught here and goes on to the caller.
        LoadSteps();
    }
}

// Fills the controls from sSection, the preferences and the settings. The order matters: the level
// list and the raw number must be in place before an option handler reshapes the number.
void frmRename::LoadSteps() {
    cbMF2004Lev->clear();
    for (const char* level :
         {"Three Levels (e.g., 08 51 13)", "Four Levels (e.g., 08 51 13.00)", "Five Levels (e.g., 08 51 13.00 20)"})
        cbMF2004Lev->addItem(ui::toQt(level));
    int index = 0;
    if (iSecKind_ > 2) {
        // The length gives the level: "08 51 13" has 8 characters and picks index 0, "08 51 13.00"
        // has 11 and picks 1, "08 51 13.00 20" has 14 and picks 2.
        index = sSection.size() > 11 ? 2 : sSection.size() > 8 ? 1 : 0;
    } else {
        const std::string last = Tools::ReadSetting(kLastLevel);
        index = last == "5" ? 2 : last == "4" ? 1 : 0;
    }
    cbMF2004Lev->setCurrentIndex(index);
    bLevelsReady_ = true;
    // The mask is taken off first so that the old number goes into a plain box, whatever form it
    // has.
    txtName->SetMask("");
    txtName->SetText("");
    txtName->SetText(sSection);
    // The number is added to the text already in the label, so a second pass must not add it
    // again.
    if (retries_ == 0) lblPrompt->setText(lblPrompt->text() + ui::toQt(sSection + ":"));
    // The project's preference picks the option, not the form of the old number, so a 1995 number
    // in a 2010 project opens under 2010.
    if (Is2010(lViewPrefs_)) {
        optMF04->setChecked(true);
        optMF04_Click();
    } else {
        optMF95->setChecked(true);
        optMF95_Click();
    }
    setWindowTitle(ui::toQt(std::string(kTitle) + " " + sSection));
    Lib::SetSelMask(*txtName);
    chkText->setText(chkText->text() + " " + ui::toQt(ProjectWords()));
    chkText->setChecked(Tools::ReadSwitch(kUpdateSRFs));
}

void frmRename::Form_Activate() {
    TraceScope trace(3, "frmRename:Sub Form_Activate()");
    txtName->setFocus();
}

// Switches to the 1995 form: the level list has no meaning there, and the text is converted with
// the help of the old number and its kind.
void frmRename::optMF95_Click() {
    TraceScope trace(3, "frmRename:Sub optMF95_Click()");
    cbMF2004Lev->setEnabled(false);
    // Read while the mask is still on, because the next two lines replace both the mask and the
    // text.
    const std::string typed = txtName->Text();
    txtName->SetMask("");
    txtName->SetText(Lib::cvtSecMF95(typed, iSecKind_, sSection));
    // Five digits and the optional letter make six characters, the same rule that kInvalid1995
    // states.
    txtName->SetMaxLength(6);
    Lib::SetSelMask(*txtName);
}

// Leaves the reshaping to the level handler, so choosing 2010 and choosing a level give the same
// result.
void frmRename::optMF04_Click() {
    TraceScope trace(3, "frmRename:Sub optMF04_Click()");
    cbMF2004Lev->setEnabled(true);
    cbMF2004Lev_Click();
}

void frmRename::cbMF2004Lev_Click() {
    TraceScope trace(3, "frmRename:Sub cbMF2004Lev_Click()");
    if (!bLevelsReady_) return;
    Lib::MF2004LevelProc(SectionLevelCombo(*cbMF2004Lev), *txtName, iSecKind_, sSection);
}

// Five characters is the shortest 1995 number, so "0330" keeps OK greyed and "03300" enables it.
// chkText is left out and can be changed at any time.
void frmRename::txtName_Change() {
    TraceScope trace(3, "frmRename:Sub txtName_Change()");
    const bool enough = txtName->Text().size() > 4;
    for (QWidget* control : std::initializer_list<QWidget*>{btnOK, chkHDR, chkSCN}) control->setEnabled(enough);
}

std::string frmRename::ConversionTableAddress() { return Lib::WebAddressOrEmpty(Tools::ReadSetting(kConversionTable)); }

void frmRename::lblMFCvtWeb_Click() {
    TraceScope trace(3, "frmRename:Sub lblMFCvtWeb_Click()");
    const std::string address = ConversionTableAddress();
    // ShellExecute opens a document or a program as readily as a page, so a setting that is not a
    // web address has to stop here. The click then does nothing.
    if (address.empty()) return;
    ExternalPrograms_Windows::ShellExecute_ZZ(static_cast<std::int32_t>(ui::HandleOf(this)), "open", address, nullptr,
                                              nullptr, kShowNormal);
}

void frmRename::btnHelp_Click() {
    TraceScope trace(3, "frmRename:Sub btnHelp_Click()");
    QMHelp::DisplayHelp(ui::HandleOf(this), kRenameHelpContext);
}

// The override of reject() leads here as well, so Escape and the window's close box also leave OK
// false for the opener.
void frmRename::btnCancel_Click() {
    TraceScope trace(3, "frmRename:Sub btnCancel_Click()");
    OK = false;
    done(QDialog::Rejected);
}

void frmRename::SelectNumber() { Lib::SetSelMask(*txtName); }

// The questions and refusals of OK for a number of the kind; true when it is taken.
bool frmRename::Accepted(std::int16_t kind) {
    // Kind 0 means the number fits no known form. The message follows the chosen option, and the
    // number is selected again for retyping.
    if (kind == 0) {
        Box(sNewSection + (optMF04->isChecked() ? kInvalid2010 : kInvalid1995), win::MB_OK | win::MB_ICONEXCLAMATION);
        SelectNumber();
        return false;
    }
    if (sNewSection == sSection) {
        Box("You must specify a new Section number.", win::MB_OK | win::MB_ICONEXCLAMATION);
        SelectNumber();
        return false;
    }
    // Only two mismatches are questioned: kind 3 in a 1995 project and kind 1 in a 2010 project.
    // For anything else the question stays empty and the number is taken at once.
    std::string question;
    if (!Is2010(lViewPrefs_) && kind == 3)
        question = sNewSection + " is a valid MasterFormat 2004 Section name, but " + ProjectWords() +
                   " uses MasterFormat 1995.  Are you sure you want to continue?";
    else if (Is2010(lViewPrefs_) && kind == 1)
        question = sNewSection + " is a valid MasterFormat 1995 Section name, but " + ProjectWords() +
                   " uses MasterFormat 2004.  Are you sure you want to continue?";
    if (question.empty()) return true;
    // Set before the answer is known, so it tells that the question was asked, not that the user
    // agreed. Load clears it.
    bPrompted = true;
    if (ui::ShowMessage(question, "Conflicting MasterFormat", win::MB_YESNO | win::MB_ICONQUESTION) == win::IDYES)
        return true;
    SelectNumber();
    return false;
}

// The checks run from the project to the number. A project that cannot be written closes the
// dialog, since no number would help; a bad number leaves it open.
void frmRename::btnOK_Click() {
    TraceScope trace(3, "frmRename:Sub btnOK_Click()");
    sNewSection = txtName->Text();
    const ProjRec& current = Projects::CurProj();
    const bool job = current.PType == Projects::kJob;
    const bool writableMaster =
        current.PType == Projects::kMaster && !Lib::CMasterHasAttribute(current.Name, ConnectedMaster::kReadOnly);
    // Passes jobs and masters without the read-only attribute; no open project, or one of another
    // type, is refused.
    if (current.Name.empty() || !(job || writableMaster)) {
        Box("Cannot rename Sections on read-only devices", win::MB_OK | win::MB_ICONEXCLAMATION);
        OK = false;
        done(QDialog::Rejected);
        return;
    }
    if (Lib::StripLeadingTrailingMask(sNewSection) == 0) {
        Box("You must specify a new Section number", win::MB_OK | win::MB_ICONEXCLAMATION);
        txtName->setFocus();
        return;
    }
    const std::int16_t kind = static_cast<std::int16_t>(Q::IsValidSectionName_ZZ(sNewSection));
    // On a refusal nothing has been stored yet, so the settings and the chg fields keep their
    // former values.
    if (!Accepted(kind)) return;
    chgHdr = chkHDR->isChecked();
    chgScn = chkSCN->isChecked();
    chgTxt = chkText->isChecked();
    Tools::WriteSwitch(kUpdateSRFs, chgTxt);
    // Uses the same lengths as LoadSteps: 8 characters store 3, 11 store 4 and 14 store 5. A 1995
    // number leaves the remembered level alone.
    if (kind > 2) Tools::WriteSetting(kLastLevel, sNewSection.size() > 11 ? "5" : sNewSection.size() > 8 ? "4" : "3");
    OK = true;
    done(QDialog::Accepted);
}

// The focus is set after the base class has handled the event, and again whenever the dialog is
// shown.
void frmRename::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Form_Activate();
}
