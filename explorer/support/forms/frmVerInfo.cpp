/*
 * Shows the version dialog and keeps its check boxes in step with a headless model. Each box is
 * tied to its model entry in bound_: a user's toggle goes into the model and then to the click
 * handler, while ModelChanged copies text, checks and enabled states back to the widgets. The
 * drawing_ flag keeps that copying from being taken for user input. On the first show the model's
 * activation runs, and then the layout shrinks by the message lines that are not needed.
 */
#include "explorer/support/forms/frmVerInfo.h"

#include <QPalette>

#include "explorer/common/forms/Twips.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace SupportForms {

namespace {

constexpr int kVerInfoWidth = 6855;
constexpr int kVerInfoHeight = 3630;
constexpr int kLineTop = 1200;
// The height taken out of the layout for each spare message line.
constexpr int kLineTwips = 240;

QFrame* Separator(QWidget* parent, const char* name, const QColor& color, int top) {
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    line->setStyleSheet(QStringLiteral("color: %1").arg(color.name()));
    Twips::Place(line, 120, top, 6615, 30);
    return line;
}

QPushButton* VerInfoButton(QWidget* parent, const char* name, const char* caption, int top) {
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    Twips::Place(button, 5520, top, 1215, 375);
    return button;
}

}  // namespace

// Needs frmAction to exist, since the box is its child and top counts from the frame's edge. The
// address of the model entry is stored, so that entry must live as long as the dialog. The click
// handler starts as null and may be set later by index.
QCheckBox* frmVerInfo::Box(Support::VerInfoBox& box, const char* name, const char* caption, int top) {
    auto* control = new QCheckBox(QString::fromLatin1(caption), frmAction);
    control->setObjectName(QString::fromLatin1(name));
    Twips::Place(control, 120, top, 5040, 285);
    bound_.push_back({control, &box, nullptr});
    return control;
}

frmVerInfo::frmVerInfo() {
    setObjectName(QStringLiteral("frmVerInfo"));
    Twips::FixedDialog(this, ui::toQt(FormTitle()), kVerInfoWidth, kVerInfoHeight);
    lblInfo_ = new QLabel(ui::toQt(lblInfo), this);
    lblInfo_->setObjectName(QStringLiteral("lblInfo"));
    lblInfo_->setWordWrap(true);
    lblInfo_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font = lblInfo_->font();
    font.setPointSizeF(9.75);
    lblInfo_->setFont(font);
    lblInfo_->setStyleSheet(QStringLiteral("color: #0000ff"));
    Twips::Place(lblInfo_, 120, 120, 6615, 960);
    lin2 = Separator(this, "lin2", QColor(128, 128, 128), kLineTop);
    // One pixel below the grey line, so that the pair looks like an engraved groove.
    lin1 = Separator(this, "lin1", QColor(255, 255, 255), kLineTop + Twips::kTwipsPerPixel);
    frmAction = new QGroupBox(QStringLiteral("Quillmark Should Perform These Actions:"), this);
    frmAction->setObjectName(QStringLiteral("frmAction"));
    Twips::Place(frmAction, 120, 1320, 5280, 1860);
    chkRel_ = Box(chkRel, "chkRel", "Display current Quillmark web release notes", 270);
    chkRel_->setToolTip(QStringLiteral("Select this option to view the latest Quillmark software release notes"));
    chkWeb_ = Box(chkWeb, "chkWeb", "Show Quillmark software download web page", 570);
    chkWeb_->setToolTip(QStringLiteral("Select this option to browse to the Quillmark software download web page"));
    chkKELDOR_ = Box(chkKELDOR, "chkKELDOR", "For KELDOR users: show the Design Guide Exchange page", 870);
    chkKELDOR_->setToolTip(QStringLiteral(
        "KELDOR users: for access to Quillmark, choose the application service menu item of your command on the "
        "Design Guide Exchange page"));
    chkRVDM_ = Box(chkRVDM, "chkRVDM", "Obtain latest Ravendel Guide Masters (RVDM)", 1170);
    chkRVDM_->setToolTip(QStringLiteral(
        "Select this option to download and connect the latest RVDM Master.  This will take several minutes or "
        "longer, depending on your internet connection."));
    chkCheckNewer_ = Box(chkCheckNewer, "chkCheckNewer", "Check for newer software each time Quillmark starts", 1470);
    // The indexes follow the order of the Box calls above: 0 is chkRel, 1 chkWeb, 2 chkKELDOR, 3
    // chkRVDM, 4 chkCheckNewer. A box added or moved up there shifts them. Entries 0 and 4 keep a
    // null handler and just store their state.
    bound_[1].click = &Support::VerInfoForm::chkWeb_Click;
    bound_[2].click = &Support::VerInfoForm::chkKELDOR_Click;
    bound_[3].click = &Support::VerInfoForm::chkRVDM_Click;
    OKButton = VerInfoButton(this, "OKButton", "OK", 1400);
    OKButton->setDefault(true);
    CancelButton = VerInfoButton(this, "CancelButton", "Cancel", 1860);
    cmdHelp = VerInfoButton(this, "cmdHelp", "Help", 2320);
    // The lambda holds its own copy of the entry, so the click handlers must be set before this
    // loop; a later change to bound_ would not reach it.
    for (const Bound& entry : bound_) {
        connect(entry.box, &QCheckBox::toggled, this, [this, entry](bool checked) {
            if (drawing_) return;
            // The model is updated before the handler runs, so the handler finds the new state
            // there.
            entry.model->checked = checked;
            if (entry.click != nullptr) (this->*entry.click)();
        });
    }
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(cmdHelp, &QPushButton::clicked, this, [this] { cmdHelp_Click(); });
    // Draws the model's starting state. The connections already exist, but drawing_ keeps them
    // quiet.
    ModelChanged();
}

int frmVerInfo::RunModal() { return exec(); }

win::HWND frmVerInfo::Window() const { return ui::RegisterWindow(const_cast<frmVerInfo*>(this)); }

// The first show presets the boxes and takes the spare lines out of the layout.
void frmVerInfo::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A second activation would move the controls up once more, because TakeOutSpareLines works
    // from their current places.
    if (activated_) return;
    activated_ = true;
    Form_Activate();
    TakeOutSpareLines();
}

// The window and the label lose the spare lines; what lies below moves up by as much.
void frmVerInfo::TakeOutSpareLines() {
    // With 2 spare lines the distance is 480: the window goes from 3630 to 3150 twips, the label
    // from 960 to 480, and OK from 1400 up to 920. From 4 lines on the label's height is 0, never
    // negative.
    if (iAdjustLines <= 0) return;
    const int distance = iAdjustLines * kLineTwips;
    setFixedSize(width(), Twips::Pixels(kVerInfoHeight - distance));
    lblInfo_->resize(lblInfo_->width(), Twips::Pixels(960 - distance > 0 ? 960 - distance : 0));
    // The check boxes are not listed because they are children of frmAction and move with it.
    for (QWidget* w : std::initializer_list<QWidget*>{frmAction, OKButton, CancelButton, cmdHelp, lin1, lin2}) {
        const QRect place = Twips::TwipsOf(w);
        Twips::Place(w, place.x(), place.y() - distance, place.width(), place.height());
    }
}

void frmVerInfo::ModelChanged() {
    // setChecked emits toggled whenever the state changes. Without the flag, each redraw would
    // write to the model and run click handlers, as if the user had clicked.
    drawing_ = true;
    lblInfo_->setText(ui::toQt(lblInfo));
    for (const Bound& entry : bound_) {
        entry.box->setChecked(entry.model->checked);
        entry.box->setEnabled(entry.model->enabled);
    }
    drawing_ = false;
}

void RegisterVerInfoDialog() {
    Support::RegisterVerInfoForm(ui::Cataloged("frmVerInfo", [] { return std::make_unique<frmVerInfo>(); }));
}

}  // namespace SupportForms
