/*
 * Shows the print dialog, a tabbed window whose state lives in a session and its options model,
 * while the widgets are a view of that state. Build creates the widgets and files them in maps by
 * name, and the same names are the keys into the model. Load lets the session load first, then
 * fills the lists and calls Sync, which copies the model into the widgets. User actions go the
 * other way: a signal or the event filter changes the model, and usually a Sync follows to show
 * what else changed with it. The drawing_ flag is set while code fills the widgets, so handlers
 * that check it do not take those changes for the user's.
 */
#include "explorer/printing/forms/frmPrint.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>

#include "explorer/base/Print_OptionBits.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/PrinterInfo.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/Lib_Help.h"
#include "explorer/common/Print_Printers.h"
#include "explorer/common/forms/Lib_Controls.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/printing/PrintDialog.h"
#include "explorer/projects/ProjRec.h"
#include "platform/qt/qt_form_catalog.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace {

using Twips::Place;

// Layout measures in twips. kRow is both the step from one row of boxes to the next and the height
// of an edit box; kLine is the height of a label or box, 15 less, so neighbouring rows do not
// touch.
constexpr int kWidth = 8400;
constexpr int kHeight = 7260;
constexpr int kRow = 300;
constexpr int kLine = 285;
// A limit in characters, not a highest value. It equals QLineEdit's own default, so it does not
// restrict typing in practice.
constexpr int kNumberLength = 32767;

// The position in this list is the tab index, and other code relies on it: TabChanged treats 4 as
// the header and footer page, and showWordPage goes to 6.
const char* const kPageNames[Print::kPageCount] = {"Sections_Frame",    "Reports_frame",       "Other_Documents_frame",
                                                   "Options_frame",     "Header_Footer_frame", "PDF_Publish_frame",
                                                   "Word_Publish_frame"};
const char* const kLineTip =
    "Use the pipe symbol, |, to separate left, center, and right justified text. Example: LEFT | CENTER | RIGHT";

// The number boxes and their Validate limits.
struct NumberBox {
    const char* name;
    std::int32_t lowest;
    std::int32_t highest;
    // The noun handed to ValidateNumber for the thing the box counts.
    const char* word;
};
constexpr NumberBox kNumbers[] = {{"tbHdrLinNum", 1, 99, "line"},
                                  {"tbFtrLinNum", 1, 99, "line"},
                                  {"tbStrtPgNum", 1, 32767, "page"},
                                  {"tbPgFrm", 1, 32767, "page"},
                                  {"tbPgTo", 1, 32767, "page"}};

// Children are placed relative to the group's top left corner, caption included, which is why
// first rows start around 240 and not at 0.
QGroupBox* Group(QWidget* parent, const char* name, const char* caption, int left, int top, int width, int height) {
    auto* group = new QGroupBox(ui::toQt(caption), parent);
    group->setObjectName(QString::fromLatin1(name));
    Place(group, left, top, width, height);
    return group;
}

// The height is one line. A label that needs more has to be placed again by its caller, as the
// warning on the PDF page is.
QLabel* Label(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* label = new QLabel(ui::toQt(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    Place(label, left, top, width, kLine);
    return label;
}

bool IsLineBox(const std::string& name) { return name.starts_with("tbHdr") || name.starts_with("tbFtr"); }

}  // namespace

// The session is given the dialog before any widget exists; the widgets come with Build, and their
// contents with Load.
frmPrint::frmPrint() : session_(*this, host_) {
    setObjectName(QStringLiteral("frmPrint"));
    Twips::FixedDialog(this, QStringLiteral("Print Processing"), kWidth, kHeight);
    Build();
}

frmPrint::~frmPrint() = default;

// Reads the live window title, so after Load it is the session's caption and no longer the one
// given in the constructor.
std::string frmPrint::FormTitle() const { return ui::fromQt(windowTitle()); }

// Must be called in index order, since addTab appends and the index has to equal the tab's
// position. The controls go on an inner frame because the tab widget manages the page itself, and
// TabChanged passes that frame on separately. The tab's title stays empty until Sync sets it.
QWidget* frmPrint::Page(int index, const char* frameName) {
    auto* page = new QWidget;
    auto* frame = new QWidget(page);
    frame->setObjectName(QString::fromLatin1(frameName));
    Place(frame, 0, 0, 8040, 4980);
    frames_[index] = frame;
    tabPrint->addTab(page, QString());
    return frame;
}

// The name has to be one the model knows, because Sync asks the model for the state of each box by
// this name. The caption comes from there too.
QAbstractButton* frmPrint::AddBox(QWidget* parent, const char* name, bool radio, int left, int top, int width) {
    QAbstractButton* box = radio ? static_cast<QAbstractButton*>(new QRadioButton(parent))
                                 : static_cast<QAbstractButton*>(new QCheckBox(parent));
    box->setObjectName(QString::fromLatin1(name));
    // The model decides which option of a set is on. With Qt's own exclusivity, Sync could not
    // uncheck the button that is currently checked, as Qt refuses to leave such a set empty.
    if (radio) static_cast<QRadioButton*>(box)->setAutoExclusive(false);
    Place(box, left, top, width, kLine);
    boxes_[name] = box;
    // clicked comes from the user and not from setChecked, so Sync does not set it off.
    connect(box, &QAbstractButton::clicked, this, [this, n = std::string(name), radio] { BoxClicked(n, radio); });
    return box;
}

// Typing changes just the model's text; no Sync runs per keystroke, so controls that depend on the
// text are refreshed with the next one.
QLineEdit* frmPrint::AddEdit(QWidget* parent, const char* name, int left, int top, int width, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setMaxLength(maxLength);
    Place(edit, left, top, width, kRow);
    edits_[name] = edit;
    edit->installEventFilter(this);
    // textEdited is not emitted by setText, so Sync does not write back into the model. The name
    // is copied into the lambda because callers may pass the characters of a temporary string.
    connect(edit, &QLineEdit::textEdited, this,
            [this, n = std::string(name)](const QString& text) { session_.Model().Text(n) = ui::fromQt(text); });
    return edit;
}

// The caption given here stays unless the model has a non-empty one for this name, which Sync then
// shows instead.
QPushButton* frmPrint::AddButton(QWidget* parent, const char* name, const char* caption, int left, int top, int width) {
    auto* button = new QPushButton(ui::toQt(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    Place(button, left, top, width, 360);
    buttons_[name] = button;
    connect(button, &QPushButton::clicked, this, [this, n = std::string(name)] { ButtonClick(n); });
    return button;
}

// The pages are added in tab order, and the last two steps need all widgets to exist.
void frmPrint::Build() {
    tabPrint = new QTabWidget(this);
    tabPrint->setObjectName(QStringLiteral("tabPrint"));
    Place(tabPrint, 120, 120, 8160, 5400);
    BuildSectionsPage();
    BuildReportsPage();
    BuildDocumentsPage();
    BuildOptionsPage();
    BuildHeaderFooterPage();
    BuildPdfPage();
    BuildWordPage();
    BuildPrinterAndButtons();
    // Connected after the pages are built, because adding the first tab already emits
    // currentChanged, and TabChanged needs all the frames and the tbHdr1 box.
    connect(tabPrint, &QTabWidget::currentChanged, this, [this](int index) { TabChanged(index); });
    // Key presses go to the widget with the focus, so the filter has to sit on the children for F1
    // and Ctrl+Tab to work everywhere. Edits that already have the filter do not get events twice:
    // installing it again merely moves it.
    for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

// The sections to print, printing and renumbering, reconciling, and the section list.
void frmPrint::BuildSectionsPage() {
    QWidget* p = Page(0, kPageNames[0]);
    QGroupBox* g = Group(p, "frSelect", "Select Sections", 120, 60, 2400, 900);
    AddBox(g, "optAllSect", true, 120, 240, 2100);
    AddBox(g, "optSomeSect", true, 120, 540, 2100);
    g = Group(p, "frPrtRen", "Printing and Renumbering", 120, 1020, 2400, 900);
    AddBox(g, "chkPrtSec", false, 120, 240, 2200);
    AddBox(g, "chkRenPar", false, 120, 540, 2200);
    g = Group(p, "frRecon", "Reconcile", 120, 1980, 2400, 1200);
    AddBox(g, "chkRecAdd", false, 120, 240, 2100);
    AddBox(g, "chkRecRef", false, 120, 540, 2100);
    AddBox(g, "chkRecSub", false, 120, 840, 2100);
    lbDivSec = new QListWidget(p);
    lbDivSec->setObjectName(QStringLiteral("lbDivSec"));
    lbDivSec->setSelectionMode(QAbstractItemView::MultiSelection);
    Place(lbDivSec, 2640, 120, 5280, 4740);
    // The list has toggled the row itself by now. The model gets the row number and works out the
    // selection, and Sync then puts the model's answer over the list's own.
    connect(lbDivSec, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
        if (drawing_) return;
        session_.Model().SectionRowClick(lbDivSec->row(item));
        Sync();
    });
}

// The reports and the project and section tables of contents.
void frmPrint::BuildReportsPage() {
    QWidget* p = Page(1, kPageNames[1]);
    QGroupBox* g = Group(p, "frReports", "Reports", 120, 60, 2880, 3480);
    const char* reports[] = {"chkAddVer", "chkRefVer", "chkSubVer", "chkBrkVer", "chkSecVer",
                             "chkRefLst", "chkSubLst", "chkSubReg", "chkTstLst"};
    // Nine rows: the last one is at 240 + 8 * 300 = 2640 and ends at 2925, just above the buttons
    // at 3000. A tenth would run into them.
    for (int i = 0; i < 9; ++i) AddBox(g, reports[i], false, 120, 240 + i * kRow, 2640);
    AddButton(g, "btnRepSel", "Select All", 120, 3000, 1200);
    AddButton(g, "btnRepUns", "Unselect All", 1440, 3000, 1200);
    frPTOC = Group(p, "frPTOC", "Project Table of Contents", 3120, 60, 4800, 1500);
    const char* ptoc[] = {"chkPTOCS", "chkPTOC", "chkInclD00", "chkLstUnDiv"};
    for (int i = 0; i < 4; ++i) AddBox(frPTOC, ptoc[i], false, 120, 240 + i * kRow, 4560);
    g = Group(p, "frSTOC", "Section Table of Contents", 3120, 1680, 4800, 1200);
    const char* stoc[] = {"chkSTOCS", "chkSTOC", "chkSecTOC"};
    for (int i = 0; i < 3; ++i) AddBox(g, stoc[i], false, 120, 240 + i * kRow, 4560);
}

// The cover page, the templates and the other documents' list.
void frmPrint::BuildDocumentsPage() {
    QWidget* p = Page(2, kPageNames[2]);
    AddBox(p, "chkCvrPge", false, 120, 120, 7700);
    AddBox(p, "chkPrtTpl", false, 120, 420, 7700);
    AddBox(p, "chkNoTplHdr", false, 120, 720, 7700);
    lvPrtTpl = new QTreeWidget(p);
    lvPrtTpl->setObjectName(QStringLiteral("lvPrtTpl"));
    lvPrtTpl->setRootIsDecorated(false);
    lvPrtTpl->setSelectionMode(QAbstractItemView::MultiSelection);
    lvPrtTpl->setHeaderLabels({QStringLiteral("Document"), QStringLiteral("Title"), QStringLiteral("Date Modified")});
    Place(lvPrtTpl, 120, 1080, 7800, 3780);
    // The signal does not say which rows changed, so the selected state of all rows is written
    // back. Rows are matched by the index stored in the item, not by position, because sorting
    // moves them.
    connect(lvPrtTpl, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (drawing_) return;
        for (int i = 0; i < lvPrtTpl->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = lvPrtTpl->topLevelItem(i);
            session_.documents[item->data(0, Qt::UserRole).toUInt()].second = item->isSelected();
        }
    });
}

// What the print shows, units, page numbering, range and the tables.
void frmPrint::BuildOptionsPage() {
    QWidget* p = Page(3, kPageNames[3]);
    QGroupBox* g = Group(p, "frShow", "Show", 120, 60, 3600, 1800);
    const char* shown[] = {"chkShowDte", "chkShowRev", "chkShowNte", "chkShowTag", "chkShowColor"};
    for (int i = 0; i < 5; ++i) AddBox(g, shown[i], false, 120, 240 + i * kRow, 3360);
    g = Group(p, "frUnits", "Units of Measure", 120, 1980, 3600, 1200);
    const char* units[] = {"optEng", "optMet", "optBoth"};
    for (int i = 0; i < 3; ++i) AddBox(g, units[i], true, 120, 240 + i * kRow, 3360);
    AddBox(p, "chkFmtOrphan", false, 120, 3360, 3600);
    g = Group(p, "frPgNum", "Page Numbering", 3840, 60, 4200, 900);
    Label(g, "lblStrtPg", "Starting Page Number:", 120, 270, 1800);
    AddEdit(g, "tbStrtPgNum", 2040, 240, 900, kNumberLength);
    AddBox(g, "chkRestPgNum", false, 120, 570, 3840);
    g = Group(p, "frRange", "Print Range", 3840, 1080, 4200, 900);
    AddBox(g, "optPrintAll", true, 120, 240, 1500);
    // Kept narrow so that it ends at 920, before the edit box beside it at 960.
    AddBox(g, "optPrintRng", true, 120, 540, 800);
    AddEdit(g, "tbPgFrm", 960, 510, 900, kNumberLength);
    Label(g, "lblTo", "To", 1980, 540, 300);
    AddEdit(g, "tbPgTo", 2340, 510, 900, kNumberLength);
    g = Group(p, "frTables", "Tables", 3840, 2100, 4200, 1500);
    Label(g, "lblBorders", "Borders:", 120, 270, 840);
    cbTableBorders = new QComboBox(g);
    cbTableBorders->setObjectName(QStringLiteral("cbTableBorders"));
    // The order matters: the position, 0 to 2, is the number given to SetTableBorders and read
    // back from TableBorders.
    for (const char* item :
         {"Use borders specified in Section files", "Use no borders", "Use thin borders for all tables"})
        cbTableBorders->addItem(ui::toQt(item));
    // Wide enough for its longest item, "Use borders specified in Section files".
    Place(cbTableBorders, 990, 240, 3150, kRow);
    // activated comes from the user's choice alone, so the setCurrentIndex in Sync needs no guard
    // here.
    connect(cbTableBorders, &QComboBox::activated, this, [this](int index) { session_.SetTableBorders(index); });
    Label(g, "lblFontSize", "Font Size:", 120, 690, 900);
    sldTableFontInc = new QSlider(Qt::Horizontal, g);
    sldTableFontInc->setObjectName(QStringLiteral("sldTableFontInc"));
    sldTableFontInc->setRange(-10, 10);
    Place(sldTableFontInc, 1080, 660, 2880, kRow);
    // Unlike the signals used for boxes and edits, valueChanged also fires when Sync sets the
    // slider, hence the check of drawing_.
    connect(sldTableFontInc, &QSlider::valueChanged, this, [this](int value) {
        if (!drawing_) session_.Model().SetTableFontInc(value);
    });
    const std::pair<const char*, int> fontLabels[] = {
        {"lblSmallTabFont", -10}, {"lblDefaultTabFont", 0}, {"lblLargeTabFont", 10}};
    for (int i = 0; i < 3; ++i) {
        QLabel* label = Label(g, fontLabels[i].first, "", 1080 + i * 1000, 1020, 900);
        // The property marks the label as clickable for eventFilter and holds the slider value a
        // click sets, for example 0 for lblDefaultTabFont. The caption is left empty here and
        // comes from the model.
        label->setProperty("sliderValue", fontLabels[i].second);
        label->installEventFilter(this);
    }
}

// The header and footer lines, the current line and the variables.
void frmPrint::BuildHeaderFooterPage() {
    QWidget* p = Page(4, kPageNames[4]);
    // The header and the footer block: two lines and the line they start at.
    const char* const blocks[][3] = {{"Hdr", "Header", "frHed"}, {"Ftr", "Footer", "frFtr"}};
    // Both blocks are built alike; the second starts 1620 lower, at 1680, which leaves 120 below
    // the first one's height of 1500.
    for (int b = 0; b < 2; ++b) {
        const std::string key = blocks[b][0];
        const std::string word = blocks[b][1];
        QGroupBox* g = Group(p, blocks[b][2], blocks[b][1], 120, 60 + b * 1620, 5400, 1500);
        g->setToolTip(ui::toQt(kLineTip));
        for (int line = 1; line <= 2; ++line) {
            const std::string box = "tb" + key + std::to_string(line);
            Label(g, ("lbl" + key + std::to_string(line)).c_str(),
                  ((line == 1 ? "First " : "Second ") + word + " Line:").c_str(), 120, 270 + (line - 1) * 360, 1560);
            AddEdit(g, box.c_str(), 1680, 240 + (line - 1) * 360, 3600, Print::PrintDialogSession::LineLength(box))
                ->setToolTip(ui::toQt(kLineTip));
        }
        Label(g, ("lbl" + key + "Lin").c_str(), "Start at line number:", 120, 990, 1500);
        AddEdit(g, ("tb" + key + "LinNum").c_str(), 1680, 960, 600, kNumberLength);
    }
    QGroupBox* g = Group(p, "frCurLin", "Current Line", 120, 3300, 5400, 600);
    // The starting text is replaced by the session's currentLine once a line box gets the focus or
    // the page is opened.
    lbCurLin = Label(g, "lbCurLin", "1st Header Line", 120, 240, 5100);
    g = Group(p, "frVar", "Variables", 5640, 60, 2280, 4800);
    lbHdrFtrVars = new QListWidget(g);
    lbHdrFtrVars->setObjectName(QStringLiteral("lbHdrFtrVars"));
    Place(lbHdrFtrVars, 120, 240, 2040, 2940);
    // Keeps the session's variable in step with the highlighted row, so the buttons can act
    // without looking at the list.
    connect(lbHdrFtrVars, &QListWidget::currentTextChanged, this, [this](const QString& text) {
        session_.currentVariable = ui::fromQt(text);
        lbCurVar->setText(text);
    });
    // The first press of the double click has already made the row current, so this adds the
    // variable that was clicked.
    connect(lbHdrFtrVars, &QListWidget::itemDoubleClicked, this, [this] { ButtonClick("btnAddVar"); });
    Label(g, "lblCurVar", "Current Variable:", 120, 3240, 2040);
    lbCurVar = Label(g, "lbCurVar", "", 120, 3540, 2040);
    AddButton(g, "btnAddVar", "Add Variable", 120, 3840, 2040);
    AddButton(g, "btnRemVar", "Remove Variable", 120, 4260, 2040);
}

// The PDF documents' options and the distiller warning.
void frmPrint::BuildPdfPage() {
    QWidget* p = Page(5, kPageNames[5]);
    frmPDF = Group(p, "frmPDF", "PDF Documents", 120, 60, 7800, 3300);
    AddBox(frmPDF, "chkPDFCopy", false, 120, 240, 3000);
    AddEdit(frmPDF, "txtPDFAmd", 3240, 210, 1800, 30)
        ->setToolTip(QStringLiteral("Changing this value will also change the amendment level for this Job"));
    const char* pdf[] = {"chkPDFKeep", "chkBookmark", "chkSCNinSEC", "chkSCNinSTOC", "chkPublish"};
    // Five rows end with the one at 1800, and the two options below carry on the same step at 2100
    // and 2400, indented to 480.
    for (int i = 0; i < 5; ++i) AddBox(frmPDF, pdf[i], false, 120, 600 + i * kRow, 7500);
    AddBox(frmPDF, "optIncPTOC0", true, 480, 2100, 7200);
    AddBox(frmPDF, "optIncPTOC1", true, 480, 2400, 7200);
    auto* warning = Label(p, "Label9",
                          "WARNING: It appears that you are using Acrobat version 5.0 under Windows NT/2000/XP.  "
                          "Before printing to PDF using Acrobat Distiller, click Help for important information on "
                          "Acrobat print settings.",
                          120, 3480, 7800);
    warning->setWordWrap(true);
    warning->setFrameShape(QFrame::Box);
    warning->setStyleSheet(QStringLiteral("color: #FF8000; font-weight: bold;"));
    // Placed a second time because Label gives one line of height and this wrapped text needs
    // several.
    Place(warning, 120, 3480, 7800, 900);
    // An explicit hide outlasts the showing of the parent, so the warning does not appear along
    // with its page.
    warning->hide();
}

// Converting to Word and the conversion's progress.
void frmPrint::BuildWordPage() {
    QWidget* p = Page(6, kPageNames[6]);
    QGroupBox* g = Group(p, "frWord", "Microsoft Word", 120, 60, 7800, 900);
    AddBox(g, "chkConvertToWord", false, 120, 240, 7500);
    AddBox(g, "chkCombineAllSections", false, 120, 540, 7500);
    g = Group(p, "frProgress", "Conversion Progress", 120, 1080, 7800, 3780);
    lbPRNView = new QListWidget(g);
    lbPRNView->setObjectName(QStringLiteral("lbPRNView"));
    Place(lbPRNView, 120, 240, 7560, 2700);
    auto* bar = new QProgressBar(g);
    bar->setObjectName(QStringLiteral("pbPublishing"));
    Place(bar, 120, 3000, 7560, 300);
    // The session reaches the widgets through these callbacks and needs no knowledge of them. They
    // capture the dialog and the bar, so they must not be called once the dialog is gone.
    session_.showWordPage = [this] { tabPrint->setCurrentIndex(6); };
    // Starts a conversion's display afresh: the file rows are listed again unchecked and the bar
    // goes back to 0. With a maximum of 0 Qt shows a busy bar instead of a share.
    session_.publishView.startProgress = [this, bar](int maximum) {
        ShowFileRows();
        bar->setRange(0, maximum);
        bar->setValue(0);
    };
    // A step beyond the maximum has no effect, as QProgressBar ignores values outside its range.
    session_.publishView.stepProgress = [bar] { bar->setValue(bar->value() + 1); };
    session_.publishView.selectFileRow = [this](int row) {
        // item returns null for a row outside the list, and such a row is ignored.
        if (QListWidgetItem* item = lbPRNView->item(row)) {
            item->setCheckState(Qt::Checked);
            lbPRNView->setCurrentItem(item);
        }
    };
    // repaint draws at once, whereas update would wait for the event loop, which does not run
    // during a long conversion.
    session_.publishView.repaintOwner = [this] { repaint(); };
    Label(g, "lblChecked", "Checked files have already been converted.", 120, 3360, 7560);
}

// The printer below the pages and the dialog's buttons.
void frmPrint::BuildPrinterAndButtons() {
    // A child of the dialog and not of a page, so it stays in view on all tabs. It starts at 5580,
    // below the tabs' end at 5520.
    frPrinterSelection = Group(this, "frPrinterSelection", "Printer", 120, 5580, 8160, 720);
    Label(frPrinterSelection, "lblName", "Name:", 120, 300, 600);
    cbPrinter = new QComboBox(frPrinterSelection);
    cbPrinter->setObjectName(QStringLiteral("cbPrinter"));
    cbPrinter->setEditable(true);
    // A typed name is not added to the list; it is read from the edit text when the combo loses
    // the focus.
    cbPrinter->setInsertPolicy(QComboBox::NoInsert);
    Place(cbPrinter, 780, 270, 5700, kRow);
    cbPrinter->installEventFilter(this);
    connect(cbPrinter, &QComboBox::activated, this, [this](int) {
        // A choice is also dropped while the model's Clicks() reports Raised, not just while the
        // dialog is being filled.
        if (drawing_ || session_.Model().Clicks().Raised()) return;
        session_.Model().PrinterChosen(ui::fromQt(cbPrinter->currentText()));
        Sync();
    });
    AddButton(frPrinterSelection, "btnPrtSetup", "S&etup...", 6600, 240, 1440);

    const std::pair<const char*, int> bottom[] = {
        {"btnPrint", 120}, {"btnView", 1800}, {"btnSaveSett", 3480}, {"btnCancel", 5160}, {"btnHelp", 6840}};
    // The buttons stand 1680 apart and are 1560 wide. Their captions are empty here because Sync
    // takes them from the model.
    for (const auto& [name, left] : bottom) AddButton(this, name, "", left, 6420, 1560);
    buttons_["btnPrint"]->setDefault(true);
}

// Looks among the option boxes first, then the push buttons, and returns null for an unknown name.
// find is used because indexing the map would add an empty entry.
QAbstractButton* frmPrint::Button(const std::string& name) const {
    if (auto it = boxes_.find(name); it != boxes_.end()) return it->second;
    auto it = buttons_.find(name);
    return it == buttons_.end() ? nullptr : it->second;
}

QLineEdit* frmPrint::Edit(const std::string& name) const {
    auto it = edits_.find(name);
    return it == edits_.end() ? nullptr : it->second;
}

// Rebuilds the lists from the session, so session_.Load has to come first. drawing_ stays set
// throughout; without it, clearing the documents could run the selection handler and overwrite the
// session's choices. Selections are not set here but by the Sync that follows.
void frmPrint::FillLists() {
    drawing_ = true;
    lbDivSec->clear();
    for (const std::string& row : session_.SectionRows()) lbDivSec->addItem(ui::toQt(row));
    lvPrtTpl->clear();
    for (std::size_t i = 0; i < session_.documents.size(); ++i) {
        QStringList texts{ui::toQt(session_.documents[i].first)};
        for (const std::string& column : session_.documentColumns[i]) texts << ui::toQt(column);
        auto* item = new QTreeWidgetItem(lvPrtTpl, texts);
        // Remembers the document's place in session_.documents, which is the way back to it once
        // the rows are sorted.
        item->setData(0, Qt::UserRole, static_cast<int>(i));
    }
    // From here on a row's position says nothing about its index in the session.
    lvPrtTpl->setSortingEnabled(true);
    if (!session_.documents.empty()) {
        const int width = lvPrtTpl->width();
        // Percentages of the list's width: at 500 pixels the columns get 100, 200 and 100. They
        // add up to 80, so some width stays free.
        const int shares[] = {20, 40, 20};
        for (int column = 0; column < 3; ++column) lvPrtTpl->setColumnWidth(column, width * shares[column] / 100);
    }
    lbHdrFtrVars->clear();
    // The choice of variables depends on whether the current project is a job.
    for (const std::string& variable : Print::HeaderFooterVariables(Projects::CurProj().PType == Projects::kJob))
        lbHdrFtrVars->addItem(ui::toQt(variable));
    ShowFileRows();
    cbPrinter->clear();
    for (const std::string& printer : session_.Printers()) cbPrinter->addItem(ui::toQt(printer));
    drawing_ = false;
}

void frmPrint::ShowFileRows() {
    lbPRNView->clear();
    for (const std::string& file : Printing::Lists().colPRNFiles) {
        // Shows the name without its folder: in C:\W\A.PRN the last backslash is at 4, so the text
        // from 5 on is A.PRN. With no backslash, npos + 1 wraps to 0 and the whole string is kept.
        // Rows follow the order of colPRNFiles, and selectFileRow addresses them by that position.
        auto* item = new QListWidgetItem(ui::toQt(file.substr(file.find_last_of('\\') + 1)), lbPRNView);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The count is checked first because an empty list has no last item to deselect.
    if (lbPRNView->count() > 0) lbPRNView->item(lbPRNView->count() - 1)->setSelected(false);
}

// Prepares the dialog without showing it. The order matters: the session loads, the lists are
// filled from it, and then Sync can set selections on rows that exist.
void frmPrint::Load() {
    // The run's windows and files need the dialog's handle before it is first shown.
    session_.window = host_.window = ui::RegisterWindow(this);
    session_.Load();
    FillLists();
    setWindowTitle(ui::toQt(session_.caption));
    Sync();
    // setCurrentIndex emits a signal if the page changes and none if it is already current. Muting
    // it and calling TabChanged by hand afterwards gives one run in both cases.
    drawing_ = true;
    tabPrint->setCurrentIndex(session_.startPage);
    drawing_ = false;
    // Asks the tab widget for the index, since a start page it did not accept leaves another page
    // current.
    TabChanged(tabPrint->currentIndex());
}

// Loads anew on each call, so the dialog opens with the session's present state and not with what
// the widgets last showed.
void frmPrint::Show() {
    Load();
    ui::ShowModal(*this);
}

// Copies the model into the widgets and has to run after changes to the model that other controls
// depend on. It sets drawing_ for its duration and clears it at the end whatever it was before, so
// it must not be called in the middle of another guarded stretch.
void frmPrint::Sync() {
    drawing_ = true;
    Print::PrintOptions& model = session_.Model();
    for (auto& [name, widget] : boxes_) {
        const Print::OptionBox& box = model.Box(name);
        widget->setText(ui::toQt(box.caption));
        widget->setChecked(box.Checked());
        widget->setEnabled(box.enabled);
        widget->setVisible(box.visible);
        widget->setToolTip(ui::toQt(box.toolTip));
    }
    for (auto& [name, button] : buttons_) {
        const Print::ControlState& state = model.Control(name);
        // An empty caption means the model has none, and the text given when the button was built
        // stays.
        if (!state.caption.empty()) button->setText(ui::toQt(state.caption));
        button->setEnabled(state.enabled);
        button->setVisible(state.visible);
    }
    for (auto& [name, edit] : edits_) {
        const QString text = ui::toQt(model.Text(name));
        // Equal text is left alone because setText moves the caret to the end, which would disturb
        // someone typing.
        if (edit->text() != text) edit->setText(text);
        const bool enabled = model.Control(name).enabled;
        edit->setEnabled(enabled);
        // Greys the background of a disabled box; an empty style sheet brings back the normal
        // look.
        edit->setStyleSheet(enabled ? QString() : QStringLiteral("background: palette(button);"));
    }
    for (int i = 0; i < Print::kPageCount; ++i) {
        const Print::ControlState& page = model.Control("tabPage" + std::to_string(i));
        tabPrint->setTabText(i, ui::toQt(page.caption));
        // Hiding the current tab makes Qt switch to another, and TabChanged ignores that because
        // drawing_ is set.
        tabPrint->setTabVisible(i, page.visible);
    }
    frPTOC->setTitle(ui::toQt(model.Control("frPTOC").caption));
    frmPDF->setToolTip(ui::toQt(model.Control("frmPDF").toolTip));
    frPrinterSelection->setVisible(model.Control("frPrinterSelection").visible);
    lbDivSec->setEnabled(model.Control("lbDivSec").enabled);
    lbDivSec->setStyleSheet(model.Control("lbDivSec").enabled ? QString()
                                                              : QStringLiteral("background: palette(button);"));
    const std::vector<bool>& rows = model.RowSelection();
    // Stops at the shorter of the two, so a list and a selection of different lengths cause no
    // access past the end.
    for (int i = 0; i < lbDivSec->count() && static_cast<std::size_t>(i) < rows.size(); ++i)
        lbDivSec->item(i)->setSelected(rows[static_cast<std::size_t>(i)]);
    lvPrtTpl->setEnabled(model.Control("lvPrtTpl").enabled);
    for (int i = 0; i < lvPrtTpl->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = lvPrtTpl->topLevelItem(i);
        item->setSelected(session_.documents[item->data(0, Qt::UserRole).toUInt()].second);
    }
    sldTableFontInc->setValue(model.TableFontInc());
    for (const char* name : {"lblSmallTabFont", "lblDefaultTabFont", "lblLargeTabFont", "lblFontSize"}) {
        auto* label = findChild<QLabel*>(QString::fromLatin1(name));
        const Print::ControlState& state = model.Control(name);
        label->setText(ui::toQt(state.caption));
        label->setToolTip(ui::toQt(state.toolTip));
    }
    cbTableBorders->setCurrentIndex(session_.TableBorders());
    cbPrinter->setToolTip(ui::toQt(model.Control("cbPrinter").toolTip));
    cbPrinter->setCurrentIndex(model.ComboIndex());
    // With no printer chosen the index is -1. If it was -1 before, setCurrentIndex changes nothing
    // and typed text would remain, so the text is cleared separately.
    if (model.ComboIndex() < 0) cbPrinter->setEditText(QString());
    drawing_ = false;
}

// Qt has already toggled the widget when this runs, but the model has the last word: it is changed
// here, and Sync sets the widget to match.
void frmPrint::BoxClicked(const std::string& name, bool radio) {
    if (drawing_) return;
    Print::OptionBox& box = session_.Model().Box(name);
    if (radio) {
        // Clicking an option that is already on would switch it off, as the buttons are not
        // exclusive in Qt. Setting it to true keeps it on, and Sync restores the dot.
        box.SetChecked(true);
    } else {
        box.Click();
    }
    Sync();
}

// Checks the model's text, which textEdited keeps equal to the box. True tells eventFilter to send
// the focus back to the box; a name not in kNumbers gives false without a check.
bool frmPrint::Validate(const std::string& name) {
    for (const NumberBox& number : kNumbers)
        if (name == number.name)
            return Print::ValidateNumber(host_, session_.Model().Text(name), number.lowest, number.highest,
                                         number.word);
    return false;
}

void frmPrint::TabChanged(int index) {
    if (drawing_) return;
    // Goes over all frames and not just the new page's, so that the page being left is dealt with
    // as well.
    for (int i = 0; i < Print::kPageCount; ++i)
        Lib::EnableOrDisableTabPageFrame(*tabPrint, static_cast<std::int16_t>(i), *frames_[i]);
    if (index == 4) {
        QLineEdit* first = edits_["tbHdr1"];
        first->setFocus();
        // The trimmed text is turned back into a QString before it is measured, because
        // setSelection counts UTF-16 units and not the bytes of the std::string.
        first->setSelection(0, static_cast<int>(ui::toQt(Print::MyTrim(ui::fromQt(first->text()))).size()));
        // Called directly because setFocus gives no focus event yet while the dialog is not shown,
        // which is the case when Load calls this.
        session_.LineFocused("tbHdr1");
        lbCurLin->setText(ui::toQt(session_.currentLine));
    }
}

void frmPrint::HelpClick() {
    // An id of 0 means the page has no help topic, and the click does nothing.
    const std::int32_t id = Print::PageHelpId(tabPrint->currentIndex());
    if (id != 0) QMHelp::DisplayHelp(ui::HandleOf(this), id);
}

// Handles the push buttons by name. Branches that close the dialog return at once; the others fall
// through to the Sync at the end, so new branches that change the model need no Sync of their own.
void frmPrint::ButtonClick(const std::string& name) {
    Print::PrintOptions& model = session_.Model();
    if (name == "btnPrint" || name == "btnView") {
        // Process is told whether to print or to view. If it returns false the dialog stays open
        // and is refreshed by the Sync below.
        if (session_.Process(name == "btnPrint")) {
            accept();
            return;
        }
    } else if (name == "btnSaveSett") {
        session_.SaveSettings();
    } else if (name == "btnCancel") {
        reject();
        return;
    } else if (name == "btnHelp") {
        HelpClick();
    } else if (name == "btnRepSel") {
        model.SelectAllReports();
    } else if (name == "btnRepUns") {
        model.UnselectAllReports();
    } else if (name == "btnPrtSetup") {
        const std::string device =
            Print::SetUpPrinter(static_cast<std::uint32_t>(ui::HandleOf(this)), nullptr, Print::ThePrinterInfo());
        // An empty name means the setup gave no printer, and the present one is kept.
        if (!device.empty()) model.PrinterChosen(device);
    } else if (name == "btnAddVar" || name == "btnRemVar") {
        const std::string box = session_.CurrentLineBox();
        // The click on the button has taken the focus from the line box, so the caret saved in
        // eventFilter at that moment is used. A box that was never left has none and starts at 0.
        int caret = carets_.count(box) ? carets_[box] : 0;
        if (name == "btnAddVar") {
            session_.AddVariable(caret, 0);
        } else {
            session_.RemoveVariable();
        }
        carets_[box] = caret;
        Sync();
        // Comes after Sync, because setting the new text there moves the cursor to the end.
        edits_[box]->setCursorPosition(caret);
        return;
    }
    Sync();
}

// Sees the events of all child widgets before they do. Returning true ends an event here; focus
// events are acted on and still passed along, as the widgets need them for their own drawing and
// caret.
bool frmPrint::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_F1) {
            HelpClick();
            return true;
        }
        // Qt reports Shift+Tab as Key_Backtab, so both keys are accepted and the Shift modifier
        // decides the direction.
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) && (key->modifiers() & Qt::ControlModifier)) {
            if (key->modifiers() & Qt::ShiftModifier) {
                Lib::GoToPreviousTab(*tabPrint);
            } else {
                Lib::GoToNextTab(*tabPrint);
            }
            return true;
        }
    }
    // Labels do not emit clicked, so the release of the mouse stands in for it. Labels without the
    // property are passed over.
    if (auto* label = qobject_cast<QLabel*>(watched);
        label && event->type() == QEvent::MouseButtonRelease && label->property("sliderValue").isValid()) {
        session_.Model().SetTableFontInc(label->property("sliderValue").toInt());
        Sync();
        return true;
    }
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::FocusIn) {
        const std::string name = ui::fromQt(edit->objectName());
        if (IsLineBox(name)) {
            // Tells the session which line the variable buttons work on, and shows its
            // description.
            session_.LineFocused(name);
            lbCurLin->setText(ui::toQt(session_.currentLine));
        }
    } else if (edit && event->type() == QEvent::FocusOut) {
        const std::string name = ui::fromQt(edit->objectName());
        if (IsLineBox(name)) {
            // The selection collapses to its start, where the caret stays.
            carets_[name] = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
            edit->deselect();
        } else if (Validate(name)) {
            // The focus is still moving to another widget during this event, so giving it back
            // waits for the next turn of the event loop. With edit as context the call is dropped
            // if the box is deleted first.
            QTimer::singleShot(0, edit, [edit] { edit->setFocus(); });
        }
    }
    // Takes over a printer name that was typed and not picked from the list, for which activated
    // need not have fired.
    if (watched == cbPrinter && event->type() == QEvent::FocusOut && !drawing_) {
        session_.Model().PrinterChosen(ui::fromQt(cbPrinter->currentText()));
        Sync();
    }
    return QDialog::eventFilter(watched, event);
}

namespace PrintFormsQt {

// The factory builds a new dialog for each request, so no widget state is left from an earlier
// print.
void RegisterPrintDialog() {
    Printing::SetPrintDialogFactory(ui::Cataloged("frmPrint", [] { return std::make_unique<frmPrint>(); }));
}

}  // namespace PrintFormsQt
