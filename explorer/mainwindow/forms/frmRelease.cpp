/*
 * Builds a modal dialog of eight check boxes and three buttons whose state lives in the options
 * inherited from the base form, not in the widgets. Ticking a box writes its option and, for the
 * two submittal options, also runs their click logic; ModelChanged carries the options back to the
 * boxes. The bound_ list pairs box with option for both directions, and drawing_ keeps a redraw
 * from being taken for a click.
 */
#include "explorer/mainwindow/forms/frmRelease.h"

#include "explorer/common/forms/Twips.h"
#include "explorer/mainwindow/forms/FormControls.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace MainWindowForms {

// Needs Frame1 to exist, as it becomes the box's parent. The constructor's rows lie 390 twips
// apart, from 360 to 3090, so the last box ends at 3090 + 300 = 3390, inside the frame's height of
// 3540.
QCheckBox* frmRelease::Box(ReleaseOption& option, const char* name, const char* caption, int top) {
    auto* box = new QCheckBox(QString::fromLatin1(caption), Frame1);
    box->setObjectName(QString::fromLatin1(name));
    Twips::Place(box, 240, top, 4800, 300);
    bound_.push_back({box, &option});
    return box;
}

frmRelease::frmRelease() {
    setObjectName(QStringLiteral("frmRelease"));
    Twips::FixedDialog(this, ui::toQt(caption), 5700, 4500);
    Frame1 = new QGroupBox(QStringLiteral("Select the item(s) to generate or update"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Twips::Place(Frame1, 120, 120, 5460, 3540);
    chkPull_ = Box(chkPull, "chkPull", "&Project List of Sections (Pull Table)", 360);
    chkTOCS_ = Box(chkTOCS, "chkTOCS", "Table of Contents &With Scope", 750);
    chkTOC_ = Box(chkTOC, "chkTOC", "Table of Contents With&out Scope", 1140);
    chkMRL_ = Box(chkMRL, "chkMRL", "Master &Reference List", 1530);
    chkRLL_ = Box(chkRLL, "chkRLL", "Reference &Location List", 1920);
    chkSetMF_ = Box(chkSetMF, "chkSetMF", "Set MasterFormat 1995/2010", 2310);
    chkSetMF_->setToolTip(QStringLiteral(
        "With this option set, Quillmark will determine the appropriate MasterFormat (1995 or 2004)  based on the "
        "prevailing format of Sections in the Master"));
    chkSubNew_ = Box(chkSubNew, "chkSubNew", "Mark All as Unified &Submittal Format", 2700);
    chkSubOld_ = Box(chkSubOld, "chkSubOld", "Mark All as Old &Submittal Format", 3090);
    btnOK = Button(this, "btnOK", "OK");
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel", "Cancel");
    btnHelp = Button(this, "btnHelp", "Help");
    Twips::Place(btnOK, 1440, 3900, 1215, 375);
    Twips::Place(btnCancel, 2760, 3900, 1215, 375);
    Twips::Place(btnHelp, 4080, 3900, 1215, 375);
    // Connected once bound_ holds all the boxes. The option is stored before the click logic runs,
    // so that logic sees the new tick.
    for (const Bound& entry : bound_) {
        connect(entry.box, &QCheckBox::toggled, this, [this, entry](bool checked) {
            if (drawing_) return;
            entry.option->checked = checked;
            if (entry.option == &chkSubNew) chkSubNew_Click();
            if (entry.option == &chkSubOld) chkSubOld_Click();
        });
    }
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { btnHelp_Click(); });
    ModelChanged();
}

int frmRelease::RunModal() { return exec(); }

win::HWND frmRelease::Window() const { return ui::RegisterWindow(const_cast<frmRelease*>(this)); }

// setChecked emits toggled when it changes a box, so drawing_ is raised meanwhile; otherwise a
// redraw would run the click logic again.
void frmRelease::ModelChanged() {
    drawing_ = true;
    setWindowTitle(ui::toQt(caption));
    Frame1->setToolTip(ui::toQt(frameToolTip));
    for (const Bound& entry : bound_) {
        entry.box->setChecked(entry.option->checked);
        entry.box->setEnabled(entry.option->enabled);
    }
    btnOK->setEnabled(btnOKEnabled);
    drawing_ = false;
}

void RegisterReleaseDialog() {
    RegisterReleaseForm(ui::Cataloged("frmRelease", [] { return std::make_unique<frmRelease>(); }));
}

}  // namespace MainWindowForms
