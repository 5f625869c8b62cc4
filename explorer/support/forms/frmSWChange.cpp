/*
 * Builds the change request form and binds its text boxes to the model's fields through pointers
 * to members. Line() and MakeRequestFrame record the pairs in lines_ and texts_; the same two
 * lists then serve to connect the boxes and to redraw them. MakeFromFrame must run before
 * MakeRequestFrame, which connects whatever lines_ holds by then. ModelChanged raises drawing_
 * while it writes, so that its own changes do not return to the model. The form runs modal through
 * RunModal, or modeless through Show, after which it deletes itself on closing.
 */
#include "explorer/support/forms/frmSWChange.h"

#include <QGroupBox>
#include <QLabel>
#include <optional>

#include "explorer/common/Lib_Help.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_steps.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"
#include "platform/ui_modeless.h"

namespace SupportForms {

using FormNames::Named;

namespace {

using Fields = Support::ChangeRequestFields;

constexpr int kSWChangeWidth = 9600;
constexpr int kSWChangeHeight = 7800;
constexpr int kRow = 360;
constexpr std::int32_t kHelpContext = 8400;

// Indexed by the combo box's row. The model keeps the text and not the number, so changing a word
// here means that stored values with the old word no longer match.
constexpr const char* kInstallations[] = {"Local", "Network", "Workstation", "Unknown"};

// A box's caption, named after its box, so that a script reaches it; its underlined letter
// gives the box the focus.
void Caption(QWidget* parent, const char* text, QWidget* box, int left, int top, int width) {
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    // Built from the box's own name, so the box must be named before its caption is made.
    label->setObjectName(box->objectName() + QStringLiteral("_label"));
    label->setBuddy(box);
    Twips::Place(label, left, top + 30, width, 255);
}

// The box's text as the model keeps it: CR LF between lines.
std::string WithCrLf(const QString& text) {
    std::string out;
    for (const char c : ui::fromQt(text)) {
        // Expects plain line feeds, as QPlainTextEdit gives them: "a\nb" becomes "a\r\nb", while
        // text that already had CR LF would get a second CR.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

// The way back from WithCrLf: "a\r\nb" becomes "a\nb". A CR standing alone is dropped too.
QString WithoutCr(const std::string& text) {
    std::string out;
    for (const char c : text)
        if (c != '\r') out += c;
    return ui::toQt(out);
}

}  // namespace

// Makes a one-line box and records which field it edits. No signal is connected yet;
// MakeRequestFrame does that for the whole list at its end.
QLineEdit* frmSWChange::Line(QWidget* parent, const char* name, std::string Fields::*field, int left, int top,
                             int width) {
    auto* box = Named(new QLineEdit(parent), name);
    Twips::Place(box, left, top, width, 315);
    lines_.push_back({box, field});
    return box;
}

// Searches the recorded boxes by object name and gives null when none matches.
QLineEdit* frmSWChange::Box(const std::string& name) const {
    for (const BoundLine& line : lines_)
        if (line.box->objectName() == ui::toQt(name)) return line.box;
    return nullptr;
}

frmSWChange::frmSWChange() {
    setObjectName(QStringLiteral("frmSWChange"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), kSWChangeWidth, kSWChangeHeight);
    MakeFromFrame();
    // In the order of the request type values, since ModelChanged uses the type as an index into
    // optType.
    const char* types[] = {"En&hancement", "Problem On This Computer", "Problem On Another Computer"};
    for (std::size_t i = 0; i < optType.size(); ++i) {
        optType[i] = new QRadioButton(QString::fromLatin1(types[i]), this);
        optType[i]->setObjectName(QStringLiteral("optType(%1)").arg(i));
        Twips::Place(optType[i], 120 + static_cast<int>(i) * 3000, 2880, 2880, 285);
        // clicked is not raised by setChecked, so redrawing the type does not call the handler.
        connect(optType[i], &QRadioButton::clicked, this, [this, i] { optType_Click(static_cast<int>(i)); });
    }
    MakeRequestFrame();
    MakeButtons();
}

void frmSWChange::MakeFromFrame() {
    auto* frame = Named(new QGroupBox(QStringLiteral("From"), this), "fraFrom");
    Twips::Place(frame, 120, 60, 9360, 2700);
    // Each entry gives the caption's left edge and a row; the box itself starts 960 further right.
    // City is kept narrow, ending at 2820, because the state's caption starts at 2880 on the same
    // row.
    const struct {
        const char* caption;
        const char* name;
        std::string Fields::*field;
        int left, row, width;
    } boxes[] = {{"N&ame:", "txtName", &Fields::name, 120, 0, 3300},
                 {"Compan&y:", "txtCompany", &Fields::company, 120, 1, 3300},
                 {"&Address:", "txtAddr1", &Fields::address1, 120, 2, 3300},
                 {"Address:", "txtAddr2", &Fields::address2, 120, 3, 3300},
                 {"City:", "txtCity", &Fields::city, 120, 4, 1740},
                 {"&ZIP:", "txtZip", &Fields::zip, 120, 5, 1200},
                 {"Co&untry:", "txtCountry", &Fields::country, 2400, 5, 1200},
                 {"&Telephone:", "txtPhone", &Fields::phone, 4560, 0, 3480},
                 {"&Fax:", "txtFax", &Fields::fax, 4560, 1, 3480},
                 {"e-&mail:", "txtEmail", &Fields::email, 4560, 2, 3480},
                 {"OS:", "txtOS", &Fields::os, 4560, 3, 3480},
                 {"QM Version:", "txtQMVer", &Fields::version, 4560, 4, 1200},
                 {"Work Dir:", "txtDefDir", &Fields::defaultDir, 4560, 5, 3480}};
    for (const auto& entry : boxes) {
        // Row 5, the last, starts at 300 + 5 * 360 = 2100, and its box ends at 2415 inside a frame
        // 2700 high.
        const int top = 300 + entry.row * kRow;
        Caption(frame, entry.caption, Line(frame, entry.name, entry.field, entry.left + 960, top, entry.width),
                entry.left, top, 900);
    }
    cbState = Named(new QComboBox(frame), "cbState");
    Caption(frame, "State:", cbState, 2880, 300 + 4 * kRow, 540);
    for (const char* stateName : Support::StateNames()) cbState->addItem(QString::fromLatin1(stateName));
    Twips::Place(cbState, 3420, 300 + 4 * kRow, 960, 315);
    // activated reports a choice by the user and not setCurrentIndex, so no guard is needed. The
    // model keeps the row number, which makes the order of StateNames() matter.
    connect(cbState, &QComboBox::activated, this, [this](int index) { state = index; });
    cbInstal = Named(new QComboBox(frame), "cbInstal");
    Caption(frame, "Installation:", cbInstal, 6780, 300 + 4 * kRow, 900);
    for (const char* kind : kInstallations) cbInstal->addItem(QString::fromLatin1(kind));
    Twips::Place(cbInstal, 7740, 300 + 4 * kRow, 1440, 315);
    connect(cbInstal, &QComboBox::activated, this,
            [this](int index) { fields.installation = kInstallations[static_cast<std::size_t>(index)]; });
}

void frmSWChange::MakeRequestFrame() {
    auto* frame = Named(new QGroupBox(QStringLiteral("Request Type:"), this), "fraRequest");
    Twips::Place(frame, 120, 3240, 9360, 3840);
    // Made through Line(), so it joins lines_ and is connected with the others at the end of this
    // method.
    QLineEdit* title = Line(frame, "txtPETitle", &Fields::title, 1080, 270, 8100);
    Caption(frame, "Title:", title, 120, 270, 900);
    // editingFinished also comes when Enter is pressed, not just when the focus leaves the box.
    connect(title, &QLineEdit::editingFinished, this, [this] { txtPETitle_LostFocus(); });
    txtDesc = Named(new QPlainTextEdit(frame), "txtDesc");
    Caption(frame, "&Description:", txtDesc, 120, 660, 1500);
    Twips::Place(txtDesc, 120, 940, 9120, 1140);
    auto* lblSteps =
        Named(new QLabel(QStringLiteral("&List steps taken to reproduce the problem:"), frame), "lblSteps");
    Twips::Place(lblSteps, 120, 2160, 4440, 240);
    txtSteps = Named(new QPlainTextEdit(frame), "txtSteps");
    lblSteps->setBuddy(txtSteps);
    Twips::Place(txtSteps, 120, 2400, 4440, 1320);
    auto* lblRecommend = Named(new QLabel(QStringLiteral("&Recommendation:"), frame), "lblRecommend");
    Twips::Place(lblRecommend, 4680, 2160, 4560, 240);
    txtRecommend = Named(new QPlainTextEdit(frame), "txtRecommend");
    lblRecommend->setBuddy(txtRecommend);
    Twips::Place(txtRecommend, 4680, 2400, 4560, 1320);
    // Copies the three pointers, so it has to follow the making of the boxes.
    texts_ = {{txtDesc, &Fields::description}, {txtSteps, &Fields::steps}, {txtRecommend, &Fields::recommendation}};
    for (const BoundText& text : texts_) {
        // The pair is captured by value, so the handler does not depend on the vector's storage.
        connect(text.box, &QPlainTextEdit::textChanged, this, [this, text] {
            if (drawing_) return;
            fields.*text.field = WithCrLf(text.box->toPlainText());
            // The description has a change handler of its own; steps and recommendation share the
            // general one.
            if (text.box == txtDesc) txtDesc_Change();
            else TextChanged();
        });
    }
    // Must come after the last Line() call, because a box added later would be drawn but never
    // write to its field.
    for (const BoundLine& line : lines_) {
        // Any change but the form's own drawing, typed or set by a script.
        connect(line.box, &QLineEdit::textChanged, this, [this, line](const QString& value) {
            if (drawing_) return;
            fields.*line.field = ui::fromQt(value);
            // The other one-line boxes just store their value, without telling the model's logic.
            if (line.field == &Fields::title) TextChanged();
        });
    }
}

void frmSWChange::MakeButtons() {
    // Pairs each button member with the inherited handler to call. Help has a null handler and is
    // connected separately below, as it needs the window and the help number.
    const struct {
        QPushButton** button;
        const char* name;
        const char* caption;
        void (Support::SWChangeForm::*click)();
    } buttons[] = {{&btnDel, "btnDel", "Delete Form", &Support::SWChangeForm::btnDel_Click},
                   {&btnCreate, "btnCreate", "&Save", &Support::SWChangeForm::btnCreate_Click},
                   {&btnPrint, "btnPrint", "&Print ", &Support::SWChangeForm::btnPrint_Click},
                   {&btnEmail, "btnEmail", "&E-mail QM", &Support::SWChangeForm::btnEmail_Click},
                   {&btnVwExist, "btnVwExist", "V&iew Existing", &Support::SWChangeForm::btnVwExist_Click},
                   {&btnCancel, "btnCancel", "Cancel", &Support::SWChangeForm::btnCancel_Click},
                   {&btnHelp, "btnHelp", "Help", nullptr}};
    int left = 120;
    for (const auto& entry : buttons) {
        *entry.button = Named(new QPushButton(QString::fromLatin1(entry.caption), this), entry.name);
        Twips::Place(*entry.button, left, 7200, 1215, 375);
        // A step of 1320 leaves 105 between buttons. The seventh starts at 8040 and ends at 9255,
        // within the form's 9600; an eighth would not fit.
        left += 1320;
        if (entry.click != nullptr)
            connect(*entry.button, &QPushButton::clicked, this, [this, click = entry.click] { (this->*click)(); });
    }
    connect(btnHelp, &QPushButton::clicked, this, [this] { QMHelp::DisplayHelp(Window(), kHelpContext); });
}

void frmSWChange::Show(win::HWND owner, std::unique_ptr<Support::SWChangeForm> self) {
    // Gives up the pointer's ownership, because WA_DeleteOnClose below makes Qt delete the form.
    // Keeping both would destroy it twice.
    static_cast<void>(self.release());
    setAttribute(Qt::WA_DeleteOnClose);
    // setParent with a parent alone would turn the dialog into a child widget, so the window flags
    // are passed along with Qt::Dialog. It also hides the widget, so it has to come before show().
    // Without a Qt window for the owner the form stays as it was.
    if (QWidget* window = ui::WindowOf(owner)) setParent(window, windowFlags() | Qt::Dialog);
    setModal(false);
    show();
    if (std::optional<std::string> steps = ui::TakeModelessFormSteps("frmSWChange", FormTitle()))
        ui::RunWindowSteps(this, *steps, [] {});
}

void frmSWChange::Unload() {
    // Closing a visible QDialog calls reject(), which here is the Cancel handler; once hidden, it
    // closes without that call.
    hide();
    close();
    // The parent can still be asked for after close(), since deletion on close waits for the event
    // loop.
    if (QWidget* owner = parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

win::HWND frmSWChange::Window() const { return ui::RegisterWindow(const_cast<frmSWChange*>(this)); }

void frmSWChange::ModelChanged() {
    drawing_ = true;
    for (const BoundLine& line : lines_) {
        const QString text = ui::toQt(fields.*line.field);
        // Left alone when equal, since setText would move the cursor while the user types.
        if (line.box->text() != text) line.box->setText(text);
    }
    for (const BoundText& text : texts_) {
        // Compared in the form the box shows. Against the CR LF text a box with several lines
        // would always look different, and setPlainText would reset its cursor and undo history.
        const QString shown = WithoutCr(fields.*text.field);
        if (text.box->toPlainText() != shown) text.box->setPlainText(shown);
    }
    // The type must be 0, 1 or 2, as it is used as an index without a check.
    optType[static_cast<std::size_t>(fields.requestType)]->setChecked(true);
    cbState->setCurrentIndex(state);
    // findText gives -1 for a text not in the list, which leaves the combo box with nothing
    // selected.
    cbInstal->setCurrentIndex(cbInstal->findText(ui::toQt(fields.installation)));
    // An enhancement takes a recommendation and no steps; either kind of problem takes steps and
    // no recommendation.
    const bool enhancement = fields.requestType == Support::kEnhancement;
    txtSteps->setEnabled(!enhancement);
    txtRecommend->setEnabled(enhancement);
    const bool here = fields.requestType == Support::kProblemHere;
    // Box() can return null and the result is used at once, so these names must match those in
    // MakeFromFrame. For a problem on this computer the system boxes are locked; for the other two
    // types they can be edited.
    for (const char* name : {"txtOS", "txtQMVer", "txtDefDir"}) Box(name)->setEnabled(!here);
    cbInstal->setEnabled(!here);
    btnDel->setVisible(delVisible);
    btnEmail->setEnabled(emailEnabled);
    btnVwExist->setEnabled(vwExistEnabled);
    btnVwExist->setText(ui::toQt(vwExistCaption));
    btnCreate->setDefault(saveIsDefault);
    drawing_ = false;
}

}  // namespace SupportForms
