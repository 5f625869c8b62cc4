/*
 * Builds the dialogs for working directories, for a missing master and for connecting masters, and
 * registers them and the backup dialog with their makers. The first and the last are views over a
 * form class that holds the data: a widget's signal stores the change there and calls the handler,
 * and ModelChanged draws the controls again from the fields. CheckList is the list both share, and
 * it keeps its own redraw from coming back as user input. RunModal shows a dialog, and the outcome
 * lies in the form's members.
 */
#include "explorer/mainwindow/forms/StartDialogs.h"

#include <algorithm>

#include <QApplication>
#include <QFontMetrics>
#include <QShowEvent>

#include "explorer/backup/forms/frmBackup.h"
#include "explorer/base/BlankTrim.h"
#include "explorer/base/Tools_SettingDescriptor.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/mainwindow/ToolsForms.h"
#include "explorer/mainwindow/forms/FormControls.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/support/SWChangeDialog.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace MainWindowForms {

namespace {

// The parent owns the label, so no caller deletes it. Word wrap lets a long caption use the height
// it is given.
QLabel* Label(QWidget* parent, const char* name, const std::string& caption) {
    auto* label = new QLabel(ui::toQt(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    return label;
}

// A frame's access key takes the focus to its first control, wherever the focus stood,
// another control of the frame included (the group box alone would keep that one).
class AccessKeyToFirstControl : public QObject {
public:
    // The frame is the filter's parent and deletes it, so the caller need not keep the pointer.
    AccessKeyToFirstControl(QGroupBox* frame, QWidget* first) : QObject(frame), first_(first) {
        frame->installEventFilter(this);
    }

protected:
    // Returning true for the shortcut event stops the group box from choosing the focus itself;
    // other events pass through unchanged.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Shortcut) return false;
        first_->setFocus(Qt::ShortcutFocusReason);
        return true;
    }

private:
    QWidget* first_;
};

}  // namespace

// Reports the user's checks and selections through onCheck and onSelect, each of which may be left
// unset.
CheckList::CheckList(QWidget* parent) : QListWidget(parent) {
    connect(this, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) {
        // Show sets check states too, and each of them raises this signal. Without the drawing_
        // test a redraw would queue new checks, whose handlers draw again without end.
        if (drawing_ || !onCheck) return;
        // After the signal: the handler draws the list again, which replaces the item.
        const int index = row(item);
        const bool checked = item->checkState() == Qt::Checked;
        // The call waits until control is back in the event loop, so it carries the row and the
        // state as values and not the item. With the list as its context it is dropped if the list
        // is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, index, checked] { onCheck(index, checked); }, Qt::QueuedConnection);
    });
    // Clearing and refilling the list moves the current row as well, so changes made while drawing
    // are not reported and the form's own index stays as it was.
    connect(this, &QListWidget::currentRowChanged, this, [this](int index) {
        if (!drawing_ && onSelect) onSelect(index);
    });
}

// Replaces all items in the order of entries, so a row number is also the index in the form's
// vector, which the check handlers rely on. Item pointers from before the call are no longer
// valid.
void CheckList::Show(const std::vector<CheckedEntry>& entries, int selected) {
    drawing_ = true;
    clear();
    for (const CheckedEntry& entry : entries) {
        auto* item = new QListWidgetItem(ui::toQt(entry.text), this);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.checked ? Qt::Checked : Qt::Unchecked);
    }
    // A selected of -1 leaves no row current. This has to come before drawing_ is cleared, or it
    // would be reported as the user's choice.
    setCurrentRow(selected);
    drawing_ = false;
    // The horizontal scroll reaches the end of the longest entry.
    std::vector<std::string> texts;
    for (const CheckedEntry& entry : entries) texts.push_back(entry.text);
    const QFontMetrics metrics(font());
    LoadData::CheckHorzSizeListBox(
        ui::RegisterWindow(this), Twips::FromPixels(width()), LoadData::GetLongestListBoxString(texts),
        [&metrics](const std::string& text) { return static_cast<double>(metrics.horizontalAdvance(ui::toQt(text))); });
}

// Where a name occurs with and without a closing underscore, as lstDirs_ and lstDirs, the first is
// the widget and the second the form's data. The constructor only builds and connects the
// controls; their contents come with ModelChanged.
frmWorkDirs::frmWorkDirs() {
    setObjectName(QStringLiteral("frmWorkDirs"));
    Twips::FixedDialog(this, QStringLiteral("Working Directories"), 6780, 5160);
    auto* label1 = Label(this, "Label1",
                         "In the list below, enter the directory path(s) containing your projects.  "
                         "QUILLMARK will search any active paths (any path with a check mark) for "
                         "current Jobs and Masters.");
    auto* label3 = Label(this, "Label3",
                         "By default, Quillmark stores new projects in the default directory, but "
                         "you can move a project to another working directory at any time. ");
    // The frame holds the list and what works on it; its access key takes the focus to
    // the list, the first control inside it.
    Frame1 = new QGroupBox(QStringLiteral("&Working Directory Paths"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    lstDirs_ = new CheckList(Frame1);
    lstDirs_->setObjectName(QStringLiteral("lstDirs"));
    new AccessKeyToFirstControl(Frame1, lstDirs_);
    btnAdd = Button(Frame1, "btnAdd", "&Add to List...");
    btnRemove = Button(Frame1, "btnRemove", "&Remove from List");
    btnDefault = Button(Frame1, "btnDefault", "Set as &Default Directory");
    auto* label2 = Label(Frame1, "Label2", "Default directory for new projects");
    lblDefDir_ = Label(Frame1, "lblDefDir", "");
    lblDefDir_->setFrameStyle(QFrame::Box);
    btnOK = Button(this, "btnOK", "OK");
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel", "&Cancel");
    Command3 = Button(this, "Command3", "Help");
    Twips::Place(label1, 120, 120, 6500, 500);
    Twips::Place(label3, 120, 660, 6500, 500);
    // The controls inside Frame1 are placed from the frame's corner, not the dialog's. The list
    // ends at 120 + 4380 = 4500, so the buttons beside it start at 4620.
    Twips::Place(Frame1, 120, 1140, 6540, 3180);
    Twips::Place(lstDirs_, 120, 300, 4380, 1980);
    Twips::Place(btnAdd, 4620, 300, 1860, 375);
    Twips::Place(btnRemove, 4620, 780, 1860, 375);
    Twips::Place(btnDefault, 4620, 1260, 1860, 375);
    Twips::Place(label2, 120, 2400, 4500, 255);
    Twips::Place(lblDefDir_, 120, 2700, 6300, 315);
    Twips::Place(btnOK, 2280, 4500, 1215, 375);
    Twips::Place(btnCancel, 3600, 4500, 1215, 375);
    Twips::Place(Command3, 4920, 4500, 1215, 375);
    // The new mark goes into the data before the handler runs, because lstDirs_ItemCheck reads it
    // from there and may set it back.
    lstDirs_->onCheck = [this](int index, bool checked) {
        lstDirs[static_cast<std::size_t>(index)].checked = checked;
        lstDirs_ItemCheck(index);
    };
    // Remove and Default work on listIndex, so it has to follow the selected row.
    lstDirs_->onSelect = [this](int index) { listIndex = index; };
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAdd_Click(); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { btnRemove_Click(); });
    connect(btnDefault, &QPushButton::clicked, this, [this] { btnDefault_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(Command3, &QPushButton::clicked, this,
            [this] { QMHelp::DisplayHelp(MainWindowCalls::MainWindow(), 9000); });
}

int frmWorkDirs::RunModal() { return exec(); }

void frmWorkDirs::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A dialog that is hidden and shown again gets another show event; the flag limits the
    // activation to the first.
    if (activated_) return;
    activated_ = true;
    // Activation after the window is on screen, so the folder browser opens over it.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// Draws from the form's fields and changes none of them. Passing listIndex keeps the selection
// through the rebuilt list.
void frmWorkDirs::ModelChanged() {
    lstDirs_->Show(lstDirs, listIndex);
    lblDefDir_->setText(ui::toQt(lblDefDir));
    btnRemove->setEnabled(btnRemoveEnabled);
    btnDefault->setEnabled(btnDefaultEnabled);
}

frmNoMaster::frmNoMaster() {
    setObjectName(QStringLiteral("frmNoMaster"));
    Twips::FixedDialog(this, QStringLiteral("Connected Master Required"), 8790, 2655);
    lblPrompt = Label(this, "lblPrompt",
                      "You have no connected Masters, but at least one is required.  You must "
                      "complete one of the following in order to use Quillmark:");
    QFont bold = lblPrompt->font();
    bold.setBold(true);
    bold.setPointSizeF(9.75);
    lblPrompt->setFont(bold);
    // The button member is a reference to the dialog's own pointer, so the assignment in the loop
    // below fills optDownload, optRestore and optConnect even though the table is const.
    struct Option {
        QRadioButton*& button;
        const char* name;
        const char* caption;
    };
    const Option options[] = {{optDownload, "optDownload",
                               "Have Quillmark obtain the Ravendel Guide Masters (RVDM) Master (internet connection "
                               "required)"},
                              {optRestore, "optRestore",
                               "Restore a Quillmark Master that is already on this computer in Quillmark backup format "
                               "(e.g. RVDM_M.zip)"},
                              {optConnect, "optConnect",
                               "Connect a Quillmark Master that is already accessible to this computer on a local or "
                               "mapped network drive"}};
    // Each option is as wide as its text, however the fonts measure it; the buttons and
    // the dialog make room for the widest.
    int widest = 7000;
    int top = 720;
    // Two passes are needed, because the width is known only after every option has been made and
    // measured. The rows then stand at 720, 1140 and 1560.
    for (const Option& option : options) {
        option.button = new QRadioButton(QString::fromLatin1(option.caption), this);
        option.button->setObjectName(QString::fromLatin1(option.name));
        widest = std::max(widest, Twips::FromPixels(option.button->sizeHint().width()));
    }
    for (const Option& option : options) {
        Twips::Place(option.button, 240, top, widest, 330);
        top += 420;
    }
    // With the least width of 7000 the buttons start at 240 + 7000 + 200 = 7440 and the dialog is
    // 7440 + 1215 + 135 = 8790 wide, the width it was made with. An option of 7400 moves these to
    // 7840 and 9190.
    const int buttonsLeft = 240 + widest + 200;
    setFixedWidth(Twips::Pixels(buttonsLeft + 1215 + 135));
    // One option is checked from the start, so OK finds a choice even if the user touches nothing.
    optDownload->setChecked(true);
    btnOK = Button(this, "btnOK", "OK");
    btnOK->setDefault(true);
    btnCancel = Button(this, "btnCancel", "Cancel");
    // The prompt runs from 240 to the right edge of the buttons: at the least width it is 8415
    // wide and ends at 8655, as they do.
    Twips::Place(lblPrompt, 240, 120, buttonsLeft + 1215 - 240, 540);
    Twips::Place(btnOK, buttonsLeft, 720, 1215, 375);
    Twips::Place(btnCancel, buttonsLeft, 1200, 1215, 375);
    // The members are set before hide(), which ends exec(). Hiding sets no accepted result, so the
    // answer is in bOk and iWhich and not in what RunModal returns. iWhich counts the options from
    // the top, 1 to 3.
    connect(btnOK, &QPushButton::clicked, this, [this] {
        bOk = true;
        iWhich = optDownload->isChecked() ? 1 : optRestore->isChecked() ? 2 : 3;
        hide();
    });
    // Cancel sets iWhich back to 0, which stands for none of the options.
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        bOk = false;
        iWhich = 0;
        hide();
    });
}

int frmNoMaster::RunModal() { return exec(); }

// Builds the dialog for both of its states, searching and choosing; ModelChanged decides which
// controls are seen.
frmConnMasters::frmConnMasters() {
    setObjectName(QStringLiteral("frmConnMasters"));
    Twips::FixedDialog(this, QStringLiteral("Connect Masters"), 7500, 5400);
    auto* label1 = Label(this, "Label1", "Master Name");
    auto* label2 = Label(this, "Label2", "Directory");
    lstMasters_ = new CheckList(this);
    lstMasters_->setObjectName(QStringLiteral("lstMasters"));
    lblSearch = Label(this, "lblSearch", "Searching...");
    lblDir_ = Label(this, "lblDir", "");
    lblSearching = Label(this, "lblSearching", "Searching:");
    lblSearchDir_ = Label(this, "lblSearchDir", "");
    for (QLabel* bold : {lblDir_, lblSearching}) {
        QFont font = bold->font();
        font.setBold(true);
        bold->setFont(font);
    }
    lblTotal_ = Label(this, "lblTotal", "");
    lblDM = Label(this, "lblDM", "&Primary Master:");
    cbDefMaster_ = new QComboBox(this);
    cbDefMaster_->setObjectName(QStringLiteral("cbDefMaster"));
    lblDM->setBuddy(cbDefMaster_);
    btnScan = Button(this, "btnScan", "&Scan...");
    btnScan->setToolTip(QStringLiteral("Scan for Masters not found in the initial search"));
    btnOK = Button(this, "btnOK", "OK");
    btnCancel = Button(this, "btnCancel", "Stop");
    btnHelp = Button(this, "btnHelp", "Help");
    // The timer fires once for each start, 100 ms after the dialog is shown, and its handler is
    // Timer1_Timer.
    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(100);
    Twips::Place(label1, 240, 120, 1800, 255);
    Twips::Place(label2, 2100, 120, 3000, 255);
    Twips::Place(lstMasters_, 240, 420, 7000, 2900);
    // Two pairs of labels share this place, lblSearch with lblDir_ and lblSearching with
    // lblSearchDir_. They would cover each other if searching and scanLabelsShown were both set.
    Twips::Place(lblSearch, 240, 3420, 1200, 255);
    Twips::Place(lblDir_, 1500, 3420, 5740, 255);
    Twips::Place(lblSearching, 240, 3420, 1200, 255);
    Twips::Place(lblSearchDir_, 1500, 3420, 5740, 255);
    Twips::Place(lblTotal_, 240, 3720, 7000, 255);
    Twips::Place(lblDM, 240, 4140, 1500, 255);
    Twips::Place(cbDefMaster_, 1800, 4080, 2400, 315);
    Twips::Place(btnScan, 240, 4800, 1215, 375);
    Twips::Place(btnOK, 3480, 4800, 1215, 375);
    Twips::Place(btnCancel, 4800, 4800, 1215, 375);
    Twips::Place(btnHelp, 6120, 4800, 1215, 375);
    // The data is changed first, because the handler gets only the index and has to look up the
    // mark itself.
    lstMasters_->onCheck = [this](int index, bool checked) {
        lstMasters[static_cast<std::size_t>(index)].checked = checked;
        lstMasters_ItemCheck(index);
    };
    // The activated signal comes only from the user's choice, not from setCurrentIndex, so filling
    // the box in ModelChanged does not call cbDefMaster_Click.
    connect(cbDefMaster_, QOverload<int>::of(&QComboBox::activated), this,
            [this](int index) { cbDefMaster_Click(index); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    connect(btnScan, &QPushButton::clicked, this, [this] { btnScan_Click(); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOK_Click(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancel_Click(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { QMHelp::DisplayHelp(MainWindowCalls::MainWindow(), 9300); });
}

int frmConnMasters::RunModal() { return exec(); }

void frmConnMasters::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A second show event while the timer is waiting does not start the wait again, and without a
    // search to run the timer stays off.
    if (searching && !Timer1->isActive()) Timer1->start();
}

// Handles the waiting events while the caller is still at work, so the labels are painted and a
// click on Stop is taken. Button handlers can therefore run in the middle of that caller.
void frmConnMasters::PumpMessages() { QApplication::processEvents(); }

// Sets only the two folder labels, without rebuilding the list and the box as ModelChanged does,
// which suits frequent calls.
void frmConnMasters::SearchFoldersChanged() {
    lblDir_->setText(ui::toQt(lblDir));
    lblSearchDir_->setText(ui::toQt(lblSearchDir));
}

void frmConnMasters::ModelChanged() {
    setWindowTitle(ui::toQt(caption));
    // No row is selected after a redraw, as this dialog has no command that works on a selected
    // row.
    lstMasters_->Show(lstMasters, -1);
    cbDefMaster_->clear();
    for (const std::string& name : cbDefMaster) cbDefMaster_->addItem(ui::toQt(name));
    // Adding the first name to an empty box makes it current, so the index is set after the
    // filling; -1 shows no choice.
    cbDefMaster_->setCurrentIndex(cbDefMasterIndex);
    lblSearch->setVisible(searching);
    lblDir_->setVisible(searching);
    lblSearching->setVisible(scanLabelsShown);
    lblSearchDir_->setVisible(scanLabelsShown);
    SearchFoldersChanged();
    lblTotal_->setText(ui::toQt(lblTotal));
    lblTotal_->setVisible(lblTotalShown);
    // The primary master can be chosen only while no search runs.
    lblDM->setVisible(!searching);
    cbDefMaster_->setVisible(!searching);
    btnOK->setEnabled(btnOKEnabled);
    btnScan->setEnabled(btnScanEnabled);
    btnCancel->setText(ui::toQt(btnCancelCaption));
    // During a search OK is not the default button, so that Enter is not taken as OK.
    btnOK->setDefault(!searching);
}

namespace {

// The backup dialog's "E Mail": the mail dialog, then the backup file sent attached.
bool MailBackupFile(const std::string& path) {
    std::unique_ptr<MailForm> mail = NewMail();
    ui::ShowModal(*mail);
    // Leaving the mail dialog without OK sends nothing, and the false tells the caller so.
    if (!mail->isOk) return false;
    MailMessage message;
    message.sender = textutil::TrimBlanks(Tools::ReadSetting(Support::kSenderEmail));
    message.recipient = mail->whoto;
    message.subject = mail->txtSub;
    message.message = mail->txtMess;
    // The attachment is the folder, "\" and the name, as the mail procedure joins them.
    const std::size_t slash = path.rfind('\\');
    // "c:\save\RVDM_M.zip" gives the folder "c:\save" and the file "RVDM_M.zip". A path without a
    // backslash is taken as the file name, with an empty folder.
    message.folder = slash == std::string::npos ? std::string() : path.substr(0, slash);
    message.singleFile = slash == std::string::npos ? path : path.substr(slash + 1);
    message.addresses = mail->addrss;
    Send_Mail(message);
    // True means that the message was handed to Send_Mail, not that it has arrived.
    return true;
}

}  // namespace

void RegisterStartDialogs() {
    // The four makers are handed over as one set, and each call of a maker builds a new dialog.
    // The backup form is given MailBackupFile, which brings in the mail dialog for it.
    Makers makers;
    makers.frmWorkDirs = ui::Cataloged("frmWorkDirs", [] { return std::make_unique<frmWorkDirs>(); });
    makers.frmNoMaster = ui::Cataloged("frmNoMaster", [] { return std::make_unique<frmNoMaster>(); });
    makers.frmConnMasters = ui::Cataloged("frmConnMasters", [] { return std::make_unique<frmConnMasters>(); });
    makers.frmBackup = ui::Cataloged("frmBackup", [] { return BackupForms::NewFrmBackup(MailBackupFile); });
    RegisterMakers(std::move(makers));
}

}  // namespace MainWindowForms
