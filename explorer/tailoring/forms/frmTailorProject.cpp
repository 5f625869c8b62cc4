/*
 * Shows the tailoring options as a list of check boxes and passes the user's checks and clicks to
 * the model it inherits. Load comes first: it lets the model load, builds one row for each of its
 * lines, and then draws and lays out the dialog. From then on the rows of the list and the model's
 * lbxOptions match by index, which the handlers and ModelChanged rely on. The drawing_ flag keeps
 * changes made by the program from being handled as checks by the user. The layout is computed in
 * twips by the model's side and applied here in pixels.
 */
#include "explorer/tailoring/forms/frmTailorProject.h"

#include <QResizeEvent>
#include <algorithm>
#include <utility>

#include "explorer/common/forms/Twips.h"
#include "explorer/tailoring/forms/frmExportTailoringOptions.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace TailoringForms {

namespace {

using Twips::kTwipsPerPixel;
int Px(int twips) { return Twips::Pixels(twips); }

}  // namespace

frmTailorProject::frmTailorProject() {
    setObjectName("frmTailorProject");
    // The design font, in which the instructions and the long check box caption fit.
    setFont(Twips::DesignFont());
    lblInstructions_ = new QLabel(this);
    lblInstructions_->setObjectName("lblInstructions");
    lblInstructions_->setFrameShape(QFrame::Box);
    lblInstructions_->setWordWrap(true);
    lblInstructions_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    cbApplyAll_ = new QCheckBox(this);
    cbApplyAll_->setObjectName("cbApplyAll");
    // The caption is a label of its own because a QCheckBox does not wrap its text. The event
    // filter makes a click on the label work like one on the box.
    lblApplyAll_ = new QLabel(
        "Automatically apply check/uncheck to identical Tailoring Options in all Sections (applies only to "
        "selections made after it is checked)",
        this);
    lblApplyAll_->setObjectName("lblApplyAll");
    lblApplyAll_->setWordWrap(true);
    lblApplyAll_->setBuddy(cbApplyAll_);
    lblApplyAll_->installEventFilter(this);
    lbxOptions_ = new QListWidget(this);
    lbxOptions_->setObjectName("lbxOptions");
    const auto button = [this](const char* name, const char* caption) {
        auto* made = new QPushButton(caption, this);
        made->setObjectName(name);
        return made;
    };
    btnMarkAll = button("btnMarkAll", "&Mark All");
    btnClearAll = button("btnClearAll", "&Clear All");
    Print_cmd = button("Print_cmd", "Print");
    ExportToWeb_cmd = button("ExportToWeb_cmd", "Export");
    btnOK = button("btnOK", "OK");
    btnCancel = button("btnCancel", "Cancel");
    btnHelp = button("btnHelp", "&Help");
    lblParen = new QLabel("( ) Number of occurences of option in Section", this);
    lblParen->setObjectName("lblParen");
    frmNewSec = new QGroupBox(this);
    frmNewSec->setObjectName("frmNewSec");
    // As a child of the group box it is placed relative to it and moves along when Form_Resize
    // places the box.
    chkTailorAdded_ =
        new QCheckBox("Show this dialog box automatically when adding Sections to a Job or Master", frmNewSec);
    chkTailorAdded_->setObjectName("chkTailorAdded");
    chkTailorAdded_->setGeometry(8, 14, Px(9000), 20);
    Connect();
    resize(Px(9000), Px(8176));
}

void frmTailorProject::Connect() {
    // Qt sends this signal for a change of any item data, including changes made by Load and
    // ModelChanged, hence the look at drawing_.
    connect(lbxOptions_, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        if (drawing_) return;
        const int row = lbxOptions_->row(item);
        // Without a current row, reported as -1, the model keeps the index it had.
        ListIndex = lbxOptions_->currentRow() < 0 ? ListIndex : lbxOptions_->currentRow();
        // Stored before the call below, which passes only the row, so that the model finds the new
        // state in its own line.
        lbxOptions[static_cast<std::size_t>(row)].checked = item->checkState() == Qt::Checked;
        lbxOptions_ItemCheck(static_cast<std::size_t>(row));
    });
    connect(lbxOptions_, &QListWidget::itemClicked, this, [this] { lbxOptions_Click(); });
    // This and the next handler need no look at drawing_: a redraw sets the box from the model's
    // value, so the handler writes back the same value.
    connect(cbApplyAll_, &QCheckBox::toggled, this, [this](bool on) { cbApplyAll = on; });
    connect(chkTailorAdded_, &QCheckBox::toggled, this, [this](bool on) { chkTailorAdded = on; });
    connect(btnMarkAll, &QPushButton::clicked, this, [this] { btnMarkAll_Click(); });
    connect(btnClearAll, &QPushButton::clicked, this, [this] { btnClearAll_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        // The model finishes its work on OK before accept() closes the dialog.
        btnOK_Click();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    connect(Print_cmd, &QPushButton::clicked, this, [this] { Print_cmd_Click(); });
    connect(ExportToWeb_cmd, &QPushButton::clicked, this, [this] { ExportToWeb_cmd_Click(); });
}

void frmTailorProject::Load() {
    Form_Load();
    // Held until the rows are complete, since each change to an item could otherwise reach the
    // model as a check.
    drawing_ = true;
    lbxOptions_->clear();
    for (const Tailoring::CheckLine& line : lbxOptions) {
        auto* item = new QListWidgetItem(ui::toQt(line.text), lbxOptions_);
        // The flag allows checking, but a row shows no box until it has a check state; the
        // ModelChanged call below gives it one.
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    }
    if (ListIndex >= 0) lbxOptions_->setCurrentRow(ListIndex);
    drawing_ = false;
    // Has to come after drawing_ is cleared, because ModelChanged returns at once while it is set.
    ModelChanged();
    Form_Resize();
}

void frmTailorProject::ModelChanged() {
    // The counts differ while the model has its lines and the rows are not built yet. Drawing then
    // could read past the end of lbxOptions, so it waits for the call at the end of Load.
    if (drawing_ || lbxOptions_->count() != static_cast<int>(lbxOptions.size())) return;
    drawing_ = true;
    setWindowTitle(ui::toQt(Caption));
    lblInstructions_->setText(ui::toQt(lblInstructions));
    cbApplyAll_->setEnabled(cbApplyAllEnabled);
    lblApplyAll_->setEnabled(cbApplyAllEnabled);
    cbApplyAll_->setChecked(cbApplyAll);
    chkTailorAdded_->setChecked(chkTailorAdded);
    btnOK->setEnabled(btnOKEnabled);
    btnCancel->setText(ui::toQt(btnCancelCaption));
    for (int row = 0; row < lbxOptions_->count(); ++row)
        lbxOptions_->item(row)->setCheckState(lbxOptions[static_cast<std::size_t>(row)].checked ? Qt::Checked
                                                                                                : Qt::Unchecked);
    drawing_ = false;
}

win::HWND frmTailorProject::Window() const { return ui::RegisterWindow(const_cast<frmTailorProject*>(this)); }

void frmTailorProject::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    Form_Resize();
}

bool frmTailorProject::eventFilter(QObject* watched, QEvent* event) {
    // Answers the release of the mouse on the caption by clicking the box, which also sends
    // toggled and so updates the model. A disabled box is left as it is.
    if (watched == lblApplyAll_ && event->type() == QEvent::MouseButtonRelease && cbApplyAll_->isEnabled()) {
        cbApplyAll_->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Asks for a layout for the current size, converted to twips, and places the controls by it. It
// runs at the end of Load and again on every resize.
void frmTailorProject::Form_Resize() {
    const Tailoring::TailorLayout l =
        Tailoring::TailorFormLayout(width() * kTwipsPerPixel, height() * kTwipsPerPixel, bNewSectsOnly);
    // The layout may need more room than the window has. The window then grows, never shrinks, in
    // the direction that is short, and this pass stops: the resize brings another resizeEvent, for
    // a hidden window when it is shown, and that one places the controls.
    if (Px(l.width) > width() || Px(l.height) > height()) {
        resize(std::max(width(), Px(l.width)), std::max(height(), Px(l.height)));
        return;
    }
    const int left = Px(120);
    const int buttonWidth = Px(1395), buttonHeight = Px(400);
    // The right edge shared by the instructions, the caption and the lower frame is that of the
    // buttons, buttonsLeft + 1395. With buttonsLeft at 7440 it lies at 8835, which makes the
    // instructions 8835 - 120 = 8715 twips wide.
    lblInstructions_->setGeometry(left, Px(120), Px(l.buttonsLeft + 1395) - left, Px(l.instructionsHeight));
    const int box = Px(300);
    cbApplyAll_->setGeometry(left, Px(l.applyAllTop), box, Px(360));
    lblApplyAll_->setGeometry(left + box, Px(l.applyAllTop), Px(l.buttonsLeft + 1395) - left - box, Px(420));
    lbxOptions_->setGeometry(left, Px(l.listTop), Px(l.listWidth), Px(l.listHeight));
    const std::pair<QPushButton*, int> buttons[] = {{btnMarkAll, l.markAllTop}, {btnClearAll, l.clearAllTop},
                                                    {Print_cmd, l.printTop},    {ExportToWeb_cmd, l.exportTop},
                                                    {btnOK, l.okTop},           {btnCancel, l.cancelTop},
                                                    {btnHelp, l.helpTop}};
    for (const auto& [control, top] : buttons)
        control->setGeometry(Px(l.buttonsLeft), Px(top), buttonWidth, buttonHeight);
    lblParen->setGeometry(left, Px(l.parenTop), Px(l.listWidth), Px(240));
    frmNewSec->setGeometry(left, Px(l.newSecTop), Px(l.buttonsLeft + 1395) - left, Px(600));
}

// Gives the model a Qt export dialog behind its headless interface. The form is made without a
// parent, so the returned pointer is its only owner.
std::unique_ptr<Tailoring::ExportTailoringOptionsForm> frmTailorProject::NewExportForm() {
    return std::make_unique<frmExportTailoringOptions>();
}

}  // namespace TailoringForms
