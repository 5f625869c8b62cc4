/*
 * Runs a modal rich text editor for cover sheets: an RTF file is read into a text box, edited,
 * formatted, searched or printed, and written back as RTF. RunModal loads the file named in fName,
 * if there is one, and stays in its event loop until closeEvent accepts. Bytes pass through
 * Rtf::Read and RtfText::ToQt into the text box and return through RtfText::FromQt and Rtf::Write,
 * with the text box's pictures store handed along both ways. The handlers share fName, fPath,
 * readOnly_ and changed_; New, Open and closing ask CheckFile before the current text is dropped.
 */
#include "explorer/printing/forms/frmRTF.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QLabel>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <set>

#include "explorer/base/PrinterInfo.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/forms/FormNames.h"
#include "explorer/common/forms/Twips.h"
#include "explorer/printing/RtfPrint.h"
#include "explorer/projects/ProjRec.h"
#include "platform/file_io.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/qt/qt_text.h"

using DebugTrace::TraceScope;

namespace {

constexpr const char* kTitle = "RTF Editor";
constexpr const char* kFilter = "Rich Text Format (*.rtf)|*.rtf|Text (*.txt)|*.txt";
// Sizes in points. SelectionChanged can show only sizes from this list in cbSize, since the box is
// filled from it alone.
constexpr int kSizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// Callback of the font enumeration in PrinterFonts. The data argument carries the address of that
// function's set, so a face reported twice is kept once, and the nonzero result asks Windows to go
// on with the next font.
int CollectFont(const win::LOGFONTA* font, const win::TEXTMETRICA*, win::DWORD, win::LPARAM data) {
    reinterpret_cast<std::set<std::string>*>(data)->insert(font->lfFaceName);
    return 1;
}

// The fonts of the current printer, sorted.
std::set<std::string> PrinterFonts() {
    std::set<std::string> fonts;
    ::PrinterInfo printer = Print::ToRecord(Print::ThePrinterInfo());
    const std::int32_t dc = ExternalPrograms_Quillmark::GetPrinterDC_ZZ(printer);
    // Without a printer context the set stays empty, which FillFonts takes as a sign to fall back
    // on Times New Roman.
    if (dc == 0) return fonts;
    win::EnumFontFamilies(static_cast<win::HDC>(dc), nullptr, &CollectFont, reinterpret_cast<win::LPARAM>(&fonts));
    // The context is owned here and must be released once the enumeration is done.
    ExternalPrograms_Windows::DeleteDC_ZZ(dc);
    return fonts;
}

// The part after the last backslash: "D:\Work\cover.rtf" gives "cover.rtf". With no backslash,
// find_last_of returns npos, adding 1 wraps it to 0, and the whole string comes back.
std::string FileOf(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }

}  // namespace

// Builds the Find window with the editor's selected text already filled in. It does no searching
// itself: the caller reads OK, txtFind and chkCase after the window closes.
frmRTFFind::frmRTFFind(QWidget* owner, const QString& selected)
    : QDialog(owner),
      txtFind(new QLineEdit(this)),
      chkCase(new QCheckBox(QStringLiteral("Match &case"), this)),
      chkWhole(new QCheckBox(QStringLiteral("&Whole words only"), this)),
      btnFind(new QPushButton(QStringLiteral("&Find Next"), this)),
      btnCancel(new QPushButton(QStringLiteral("Cancel"), this)) {
    setWindowTitle(QStringLiteral("Find"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    auto* lblFindWhat = new QLabel(QStringLiteral("Fi&nd What:"), this);
    lblFindWhat->setBuddy(txtFind);
    layout->addWidget(lblFindWhat);
    layout->addWidget(txtFind);
    layout->addWidget(chkCase);
    layout->addWidget(chkWhole);
    layout->addWidget(btnFind);
    layout->addWidget(btnCancel);
    chkWhole->setEnabled(false);
    btnFind->setDefault(true);
    // An empty search text can't be submitted, so Find Next follows the content of the box.
    connect(txtFind, &QLineEdit::textChanged, this, [this] { btnFind->setEnabled(!txtFind->text().isEmpty()); });
    connect(btnFind, &QPushButton::clicked, this, [this] {
        OK = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] {
        OK = false;
        reject();
    });
    txtFind->setText(selected);
    txtFind->selectAll();
    // Setting an empty text on an empty box changes nothing and so sends no textChanged; the
    // starting state has to be set by hand.
    btnFind->setEnabled(!selected.isEmpty());
    FormNames::Name(*this, "frmRTFFind",
                    {{lblFindWhat, "lblFindWhat"},
                     {txtFind, "txtFind"},
                     {chkCase, "chkCase"},
                     {chkWhole, "chkWhole"},
                     {btnFind, "btnFind"},
                     {btnCancel, "btnCancel"}});
}

// Qt asks this before a paste or drop. The override lets in bare images, which a plain QTextEdit
// would refuse.
bool RtfTextBox::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasText() || source->hasImage();
}

void RtfTextBox::insertFromMimeData(const QMimeData* source) {
    // Text wins when the clipboard offers both text and an image, and it goes in as plain text, so
    // it takes the format at the cursor and loses its own.
    if (source->hasText()) return insertPlainText(source->text());
    const QImage image = qvariant_cast<QImage>(source->imageData());
    // Image data that can't be turned into a QImage is dropped without a message.
    if (image.isNull()) return;
    QTextCursor cursor = textCursor();
    // The picture is stored as PNG and registered in pictures, the same store that RtfText::FromQt
    // is given when the document is saved or printed.
    RtfText::InsertPicture(cursor, RtfText::PngPicture(image), currentCharFormat(), pictures);
}

// Creates the widgets and wires them to the handlers. The signals of the text box are connected
// near the end because SelectionChanged looks up toolbar buttons that must exist by then.
frmRTF::frmRTF()
    : menuBar(new QMenuBar(this)),
      tbRTF1(new QToolBar(this)),
      tbRTF2(new QToolBar(this)),
      cbFont(new QComboBox(this)),
      cbSize(new QComboBox(this)),
      txtRTF(new RtfTextBox(this)) {
    setWindowTitle(QString::fromLatin1(kTitle));
    auto* layout = new QVBoxLayout(this);
    layout->setMenuBar(menuBar);
    layout->addWidget(tbRTF1);
    layout->addWidget(tbRTF2);
    layout->addStretch();  // the text box is placed by resizeEvent
    QMenu* file = menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    connect(AddItem(file, "mnuFileNew", "&New", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, this,
            [this] { mnuFileNew_Click(); });
    connect(AddItem(file, "mnuFileOpen", "&Open...", QKeySequence(Qt::CTRL | Qt::Key_O)), &QAction::triggered, this,
            [this] { mnuFileOpen_Click(); });
    connect(AddItem(file, "mnuFileSave", "&Save", QKeySequence(Qt::CTRL | Qt::Key_S)), &QAction::triggered, this,
            [this] { mnuFileSave_Click(); });
    connect(AddItem(file, "mnuFileSaveAs", "Save &As...", QKeySequence(Qt::CTRL | Qt::Key_A)), &QAction::triggered,
            this, [this] { mnuFileSaveAs_Click(); });
    connect(AddItem(file, "mnuFilePrint", "&Print...", QKeySequence(Qt::CTRL | Qt::Key_P)), &QAction::triggered, this,
            [this] { mnuFilePrint_Click(); });
    AddItem(file, "mnuFilePrintSetup", "Printer Set&up...");
    // Exit goes through close(), so closeEvent still asks about unsaved changes.
    connect(AddItem(file, "mnuFileExit", "E&xit"), &QAction::triggered, this, [this] { close(); });
    QMenu* edit = menuBar->addMenu(QStringLiteral("&Edit"));
    edit->setObjectName(QStringLiteral("mnuEdit"));
    connect(AddItem(edit, "mnuEditCut", "Cu&t", QKeySequence(Qt::CTRL | Qt::Key_X)), &QAction::triggered, this,
            [this] { mnuEditCut_Click(); });
    connect(AddItem(edit, "mnuEditCopy", "&Copy", QKeySequence(Qt::CTRL | Qt::Key_C)), &QAction::triggered, this,
            [this] { mnuEditCopy_Click(); });
    connect(AddItem(edit, "mnuEditPaste", "&Paste", QKeySequence(Qt::CTRL | Qt::Key_V)), &QAction::triggered, this,
            [this] { mnuEditPaste_Click(); });
    connect(AddItem(edit, "mnuEditFind", "&Find...", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            [this] { mnuEditFind_Click(); });
    connect(AddItem(edit, "mnuEditFindNext", "Find &Next", QKeySequence(Qt::Key_F3)), &QAction::triggered, this,
            [this] { mnuEditFindNext_Click(); });
    AddItem(edit, "mnuEditReplace", "&Replace...", QKeySequence(Qt::CTRL | Qt::Key_R))->setEnabled(false);
    // Stays disabled until mnuEditFind_Click has a search text. The lookup key is the caption with
    // its ampersand, so a changed caption must be changed here as well.
    menu["Find &Next"]->setEnabled(false);
    QMenu* format = menuBar->addMenu(QStringLiteral("F&ormat"));
    format->setObjectName(QStringLiteral("mnuFormat"));
    connect(AddItem(format, "mnuFormatFont", "&Font..."), &QAction::triggered, this, [this] { mnuFormatFont_Click(); });
    for (const char* key : {"New", "Open", "Save", "Print"}) {
        QAction* action = AddButton(tbRTF1, key, key, false);
        // The lambda copies only the pointer, which is enough because the keys are string literals
        // and live as long as the program.
        connect(action, &QAction::triggered, this, [this, key] { Toolbar_Click(key); });
    }
    tbRTF1->addSeparator();
    for (const char* key : {"Cut", "Copy", "Paste"}) AddButton(tbRTF1, key, key, false);
    tbRTF2->addWidget(cbFont);
    tbRTF2->addWidget(cbSize);
    const std::pair<const char*, const char*> formats[] = {{"Bold", "Bold"},           {"Italic", "Italic"},
                                                           {"Underline", "Underline"}, {"Left", "Align Left"},
                                                           {"Center", "Align Center"}, {"Right", "Align Right"}};
    for (const auto& [key, tip] : formats) {
        QAction* action = AddButton(tbRTF2, key, tip, true);
        // Uses triggered rather than toggled: SelectionChanged sets the check marks by code, and
        // that must not run the command again.
        connect(action, &QAction::triggered, this, [this, key = key] { Toolbar_Click(key); });
    }
    // The activated signal comes only from a choice by the user. SelectionChanged also changes
    // this box, and a signal for every index change would send that back into Apply and reformat
    // the text.
    connect(cbFont, &QComboBox::activated, this, [this] {
        QTextCharFormat f;
        f.setFontFamilies({cbFont->currentText()});
        Apply(f);
    });
    connect(cbSize, &QComboBox::activated, this, [this] {
        // The format holds the size alone, so merging it leaves the face, weight and colour of the
        // selected text as they are.
        QTextCharFormat f;
        f.setFontPointSize(cbSize->currentText().toDouble());
        Apply(f);
    });
    auto* context = new QMenu(QStringLiteral("Edit"), this);
    connect(context->addAction(QStringLiteral("Cut")), &QAction::triggered, this, [this] { mnuEditCut_Click(); });
    connect(context->addAction(QStringLiteral("Copy")), &QAction::triggered, this, [this] { mnuEditCopy_Click(); });
    connect(context->addAction(QStringLiteral("Paste")), &QAction::triggered, this, [this] { mnuEditPaste_Click(); });
    txtRTF->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(txtRTF, &QTextEdit::customContextMenuRequested, this,
            [this, context](const QPoint& at) { context->popup(txtRTF->mapToGlobal(at)); });
    // This also fires when code fills or clears the text, which is why Form_Load, Load and
    // ClearText reset changed_ as a late step.
    connect(txtRTF, &QTextEdit::textChanged, this, [this] { changed_ = true; });
    connect(txtRTF, &QTextEdit::cursorPositionChanged, this, [this] { SelectionChanged(); });
    connect(txtRTF, &QTextEdit::selectionChanged, this, [this] { SelectionChanged(); });
    resize(640, 480);
    FormNames::Name(*this, "frmRTF",
                    {{menuBar, "menuBar"},
                     {tbRTF1, "tbRTF1"},
                     {tbRTF2, "tbRTF2"},
                     {cbFont, "cbFont"},
                     {cbSize, "cbSize"},
                     {txtRTF, "txtRTF"}});
}

// Adds a menu command and files it in the menu map under its caption, ampersand included. Code
// that looks an item up with operator[] must spell the caption exactly, since an unknown key
// yields a null action.
QAction* frmRTF::AddItem(QMenu* parent, const char* name, const char* caption, const QKeySequence& shortcut) {
    QAction* action = parent->addAction(QString::fromLatin1(caption));
    action->setObjectName(QString::fromLatin1(name));
    if (!shortcut.isEmpty()) action->setShortcut(shortcut);
    menu[caption] = action;
    return action;
}

// Adds a toolbar action. The key serves as its text, its object name and its index in the buttons
// map, and it is also what Toolbar_Click compares against; the tip is only shown.
QAction* frmRTF::AddButton(QToolBar* bar, const char* key, const char* tip, bool checkable) {
    QAction* action = bar->addAction(QString::fromLatin1(key));
    action->setObjectName(QString::fromLatin1(key));
    action->setToolTip(QString::fromLatin1(tip));
    action->setCheckable(checkable);
    buttons[key] = action;
    return action;
}

// The file is loaded before exec, so the window first appears with its text and title in place.
int frmRTF::RunModal() {
    Form_Load();
    return exec();
}

void frmRTF::FillFonts() {
    const std::set<std::string> fonts = PrinterFonts();
    cbFont->clear();
    for (const std::string& font : fonts) cbFont->addItem(ui::toQt(font));
    cbSize->clear();
    for (const int size : kSizes) cbSize->addItem(QString::number(size));
    // Times New Roman is taken if the printer has it or if no font list could be had; otherwise
    // the first face in sort order is used, so the start font is one the printer offers.
    const std::string start = fonts.count("Times New Roman") != 0 || fonts.empty() ? "Times New Roman" : *fonts.begin();
    Rtf::CharFormat initial;
    initial.font = start;
    txtRTF->setCurrentCharFormat(RtfText::CharFormatOf(initial));
    // The line above sets the format for typing at the cursor; the document's default font covers
    // text that has no font of its own.
    txtRTF->document()->setDefaultFont(RtfText::CharFormatOf(initial).font());
}

void frmRTF::Form_Load() {
    TraceScope trace(3, "frmRTF:Sub Form_Load");
    // At this point fPath is a folder, not a file. DocumentPath joins the name to it until a
    // dialog supplies a full path.
    fPath = Projects::CurProj().path + "\\pulldata";
    FillFonts();
    if (!fName.empty()) {
        ClearText();
        if (Load(fPath + "\\" + fName, true)) setWindowTitle(ui::toQt(std::string(kTitle) + " - " + fName));
    }
    // Filling the text box has raised textChanged; without this reset an untouched document would
    // prompt for saving on close.
    changed_ = false;
}

// fPath is the folder of the file opened at load, or the file itself once a dialog chose it.
std::string frmRTF::DocumentPath() const {
    const std::string tail = "\\" + fName;
    // Tests whether fPath already ends in a backslash and fName. For fName "cover.rtf",
    // "D:\Work\cover.rtf" is returned as it is, while "C:\Job\pulldata" becomes
    // "C:\Job\pulldata\cover.rtf". The size check keeps the subtraction from going below zero, and
    // the comparison is case-sensitive.
    const bool whole = fPath.size() > tail.size() && fPath.compare(fPath.size() - tail.size(), tail.size(), tail) == 0;
    return whole ? fPath : fPath + tail;
}

// Loads the file into the text; a failure is reported and leaves an untitled document.
bool frmRTF::Load(const std::string& path, bool atStart) {
    const std::optional<std::string> bytes = win::ReadFileBytes(path);
    // An unreadable file and an unparsable one both end without a document; whether bytes holds a
    // value tells them apart for the message.
    std::optional<Rtf::Document> document = bytes ? Rtf::Read(*bytes) : std::nullopt;
    if (!document) {
        const std::string error = bytes ? "321: Invalid file format" : "53: File not found";
        ui::ShowMessage(std::string("Error loading file!\r\r") + error, Startup::AppTitle(), win::MB_OK);
        // Only the load at start gives up the name and path. A failed Open leaves the text, name
        // and path of the current document untouched, because nothing has been changed yet.
        if (atStart) {
            fName.clear();
            fPath.clear();
            setWindowTitle(QString::fromLatin1(kTitle));
        }
        return false;
    }
    RtfText::ToQt(*document, *txtRTF->document(), txtRTF->pictures);
    // A partial document holds content the editor would lose, so editing and Save are both
    // switched off to keep the file from being overwritten with less than it had. Loading a
    // complete document switches them on again.
    readOnly_ = document->partial;
    txtRTF->setReadOnly(readOnly_);
    menu["&Save"]->setEnabled(!readOnly_);
    buttons["Save"]->setEnabled(!readOnly_);
    if (readOnly_)
        ui::ShowMessage(
            "This cover sheet holds content that the editor cannot keep (tables, fields or objects), so it "
            "is opened read-only.",
            kTitle, win::MB_OK | win::MB_ICONINFORMATION);
    changed_ = false;
    return true;
}

// Converts the text box to RTF and replaces the file. changed_ is cleared only on success, so
// after a failed write the user is still asked about saving; the result lets CheckFile stop its
// caller.
bool frmRTF::WriteTo(const std::string& path) {
    const Rtf::Document document = RtfText::FromQt(*txtRTF->document(), txtRTF->pictures);
    if (win::ReplaceFileBytes(path, Rtf::Write(document))) {
        changed_ = false;
        return true;
    }
    ui::ShowMessage("The file " + path + " could not be saved.", kTitle, win::MB_OK | win::MB_ICONEXCLAMATION);
    return false;
}

// Keeps the full path in fPath and its last part in fName, the pairing by which DocumentPath
// recognises a complete path.
void frmRTF::SetDocumentPath(const std::string& path) {
    fName = FileOf(path);
    fPath = path;
}

// Empties the document and also undoes what a former file left behind: alignment, bold, italic,
// underline, pictures and the read-only state. Font face and size are carried over from the
// current format.
void frmRTF::ClearText() {
    txtRTF->clear();
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignLeft);
    txtRTF->textCursor().setBlockFormat(block);
    QTextCharFormat plain = txtRTF->currentCharFormat();
    plain.setFontWeight(QFont::Normal);
    plain.setFontItalic(false);
    plain.setFontUnderline(false);
    txtRTF->setCurrentCharFormat(plain);
    txtRTF->pictures.clear();
    readOnly_ = false;
    txtRTF->setReadOnly(false);
    menu["&Save"]->setEnabled(true);
    buttons["Save"]->setEnabled(true);
    // Must come last, since the steps above raise textChanged.
    changed_ = false;
}

// Returns true when the caller may discard the text: nothing changed, the user answered No, or the
// save succeeded. Cancel, a dismissed file dialog or a failed write return false, and the caller
// must then leave the document alone.
bool frmRTF::CheckFile() {
    if (!changed_) return true;
    const int answer = ui::ShowMessage("The contents of this file have changed.  Do you wish to save the changes?",
                                       kTitle, win::MB_YESNOCANCEL | win::MB_ICONQUESTION);
    if (answer == win::IDCANCEL) return false;
    if (answer == win::IDNO) return true;
    if (!fName.empty()) return WriteTo(DocumentPath());
    const std::optional<ui::FileChoice> choice = ui::AskSaveFile({.owner = 0, .filter = kFilter});
    if (!choice || choice->paths.empty()) return false;
    SetDocumentPath(choice->paths[0]);
    return WriteTo(fPath);
}

void frmRTF::mnuFileNew_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFileNew_Click");
    if (!CheckFile()) return;
    ClearText();
    fName.clear();
    setWindowTitle(QString::fromLatin1(kTitle));
}

void frmRTF::mnuFileOpen_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFileOpen_Click");
    if (!CheckFile()) return;
    const std::optional<ui::FileChoice> choice =
        ui::AskOpenFile({.owner = 0, .filter = kFilter, .flags = win::OFN_FILEMUSTEXIST});
    if (!choice || choice->paths.empty()) return;
    // Loading comes before SetDocumentPath, so a file that can't be read never becomes the target
    // of the next Save.
    if (!Load(choice->paths[0], false)) return;
    SetDocumentPath(choice->paths[0]);
    setWindowTitle(ui::toQt(std::string(kTitle) + " - " + fName));
    changed_ = false;
}

void frmRTF::mnuFileSave_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFileSave_Click");
    if (readOnly_) return;
    // An untitled document needs a path first. The proposal is fPath split at its last backslash:
    // "D:\Work\cover.rtf" gives the folder "D:\Work" and the name "cover.rtf". If the dialog is
    // dismissed, nothing is written.
    if (fName.empty()) {
        ui::FileRequest request{.owner = 0, .filter = kFilter};
        const std::size_t slash = fPath.find_last_of('\\');
        if (!fPath.empty() && slash != std::string::npos) {
            request.initialFolder = fPath.substr(0, slash);
            request.fileName = fPath.substr(slash + 1);
        }
        const std::optional<ui::FileChoice> choice = ui::AskSaveFile(request);
        if (!choice || choice->paths.empty()) return;
        SetDocumentPath(choice->paths[0]);
        setWindowTitle(ui::toQt(std::string(kTitle) + " - " + fName));
    }
    WriteTo(DocumentPath());
}

void frmRTF::mnuFileSaveAs_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFileSaveAs_Click");
    ui::FileRequest request{.owner = 0, .filter = kFilter};
    if (!fName.empty()) {
        const std::string path = DocumentPath();
        request.initialFolder = path.substr(0, path.find_last_of('\\'));
        request.fileName = fName;
    }
    const std::optional<ui::FileChoice> choice = ui::AskSaveFile(request);
    if (!choice || choice->paths.empty()) return;
    SetDocumentPath(choice->paths[0]);
    WriteTo(fPath);
}

void frmRTF::mnuFilePrint_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFilePrint_Click");
    const bool selected = txtRTF->textCursor().hasSelection();
    ui::PrintRequest request;
    // The choice to print the selection is offered only when there is one.
    request.flags = win::PD_RETURNDC | win::PD_NOPAGENUMS | (selected ? win::PD_SELECTION : 0);
    request.setup.selection = selected;
    const std::optional<ui::PrintSetup> setup = ui::AskPrintSetup(request);
    if (!setup) return;
    // The context is made from the printer name the dialog returned and belongs to this method,
    // which deletes it after printing.
    const win::HDC dc = win::CreateDC(nullptr, setup->printer.c_str(), nullptr, nullptr);
    if (dc == 0) return;
    Rtf::Document document = RtfText::FromQt(*txtRTF->document(), txtRTF->pictures);
    if (setup->selection && selected) {
        // FromQt reads whole documents, so the selected fragment is put into a temporary one,
        // converted with the text box's own pictures.
        QTextDocument part;
        QTextCursor(&part).insertFragment(txtRTF->textCursor().selection());
        document = RtfText::FromQt(part, txtRTF->pictures);
    }
    Rtf::PrintDocument(dc, document, fName.empty() ? kTitle : fName);
    win::DeleteDC(dc);
}

void frmRTF::mnuEditCopy_Click() {
    QApplication::clipboard()->clear();
    // Only plain text reaches the clipboard; formatting and pictures are left out.
    QApplication::clipboard()->setText(txtRTF->textCursor().selection().toPlainText());
}

void frmRTF::mnuEditCut_Click() {
    QApplication::clipboard()->setText(txtRTF->textCursor().selection().toPlainText());
    // The copy has to come first, as removal ends the selection. textCursor() returns a copy of
    // the cursor, but edits made through it still change the document.
    txtRTF->textCursor().removeSelectedText();
}

// Handles text only. A clipboard without text, such as one holding a picture, brings up the hint,
// because pictures enter through RtfTextBox::insertFromMimeData.
void frmRTF::mnuEditPaste_Click() {
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty()) {
        ui::ShowMessage(
            "To paste a graphic into this Cover sheet, please use the keyboard key [CTRL]+V (the control key "
            "at the same time as the letter v) combination.",
            "Paste", win::MB_OK);
        return;
    }
    txtRTF->textCursor().insertText(text);
}

void frmRTF::mnuEditFind_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuEditFind_Click");
    frmRTFFind find(this, txtRTF->textCursor().selectedText());
    ui::ShowModal(find);
    if (find.OK) {
        findText_ = ui::fromQt(find.txtFind->text());
        matchCase_ = find.chkCase->isChecked();
        mnuEditFindNext_Click();
    }
    // Depends on the stored text rather than on this dialog's result, so cancelling keeps an
    // earlier search available to Find Next.
    menu["Find &Next"]->setEnabled(!findText_.empty());
}

void frmRTF::mnuEditFindNext_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuEditFindNext_Click");
    if (findText_.empty()) return;
    const QString wanted = ui::toQt(findText_);
    const Qt::CaseSensitivity cs = matchCase_ ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QTextCursor cursor = txtRTF->textCursor();
    int from = cursor.position();
    // When the selection is the last match, the search goes on from its end. A selection made
    // backwards has its position at the start, and searching from there would find the same match
    // again. In "abc abc", the match at 0 to 3 makes the next search start at 3 and find 4.
    if (cursor.hasSelection() && QString::compare(cursor.selectedText(), wanted, cs) == 0) from = cursor.selectionEnd();
    const QString plain = txtRTF->document()->toPlainText();
    // Plain text has one character for each document position, paragraph breaks included, so the
    // index found can be used directly as a cursor position. The search runs to the end of the
    // text and does not wrap to the top.
    const qsizetype at = plain.indexOf(wanted, from, cs);
    if (at < 0) {
        ui::ShowMessage("Search string not found.", Startup::AppTitle(), win::MB_OK);
        return;
    }
    cursor.setPosition(static_cast<int>(at));
    cursor.setPosition(static_cast<int>(at + wanted.size()), QTextCursor::KeepAnchor);
    txtRTF->setTextCursor(cursor);
}

void frmRTF::mnuFormatFont_Click() {
    TraceScope trace(3, "frmRTF:Sub mnuFormatFont_Click");
    const QTextCharFormat current = txtRTF->currentCharFormat();
    ui::FontRequest request;
    request.flags = 0x103;
    const QStringList families = current.fontFamilies().toStringList();
    request.font.face = families.isEmpty() ? std::string("Times New Roman") : ui::fromQt(families.first());
    // The dialog counts in tenths of a point, and the added 0.5 rounds to the nearest: 10.5 points
    // becomes 105.
    request.font.pointSize = static_cast<int>(current.fontPointSize() * 10 + 0.5);
    request.font.weight = current.fontWeight() >= QFont::Bold ? 700 : 400;
    request.font.italic = current.fontItalic();
    request.font.underline = current.fontUnderline();
    request.font.strikeOut = current.fontStrikeOut();
    const QColor c = current.foreground().color();
    // A COLORREF has red in the lowest byte, then green, then blue. Red 255, green 128, blue 0
    // gives 255 + 128 * 256 = 33023.
    request.font.color = static_cast<win::COLORREF>(c.red() | (c.green() << 8) | (c.blue() << 16));
    const std::optional<ui::FontChoice> choice = ui::AskFont(request);
    if (choice) {
        Rtf::CharFormat chosen;
        chosen.font = choice->face;
        // Tenths of a point to half points: 105 / 5 = 21, which is 10.5 points.
        chosen.halfPoints = choice->pointSize / 5;
        chosen.bold = choice->weight >= 700;
        chosen.italic = choice->italic;
        chosen.underline = choice->underline;
        chosen.strike = choice->strikeOut;
        chosen.colour = choice->color;
        Apply(RtfText::CharFormatOf(chosen));
    }
    SelectionChanged();
}

// Serves both toolbars by key. The file commands return early; the three style keys switch the
// state found at the cursor and change just that one property; what remains is alignment, where a
// key other than Center or Right means left.
void frmRTF::Toolbar_Click(const std::string& key) {
    TraceScope trace(3, "frmRTF:Sub tbRTF_ButtonClick");
    if (key == "New") return mnuFileNew_Click();
    if (key == "Open") return mnuFileOpen_Click();
    if (key == "Save") return mnuFileSave_Click();
    if (key == "Print") return mnuFilePrint_Click();
    const QTextCharFormat current = txtRTF->currentCharFormat();
    QTextCharFormat change;
    if (key == "Bold") change.setFontWeight(current.fontWeight() >= QFont::Bold ? QFont::Normal : QFont::Bold);
    if (key == "Italic") change.setFontItalic(!current.fontItalic());
    if (key == "Underline") change.setFontUnderline(!current.fontUnderline());
    if (key == "Bold" || key == "Italic" || key == "Underline") return Apply(change);
    const Qt::Alignment alignment = key == "Center"  ? Qt::AlignHCenter
                                    : key == "Right" ? Qt::AlignRight
                                                     : Qt::AlignLeft;
    txtRTF->setAlignment(alignment);
    // A click flips the check mark of a checkable action by itself, so pressing Left on
    // left-aligned text would uncheck it. Reading the state back from the text puts the mark
    // right.
    SelectionChanged();
}

void frmRTF::Apply(const QTextCharFormat& format) {
    txtRTF->mergeCurrentCharFormat(format);
    SelectionChanged();
}

// Brings the font boxes and check marks in line with the text at the cursor. It only reads the
// text, and the changes it makes to the controls don't set off their commands.
void frmRTF::SelectionChanged() {
    const QTextCharFormat current = txtRTF->currentCharFormat();
    const QStringList families = current.fontFamilies().toStringList();
    if (!families.isEmpty()) cbFont->setCurrentText(families.first());
    // A format without a size of its own reports 0, in which case the box keeps its last value.
    if (current.fontPointSize() > 0) cbSize->setCurrentText(QString::number(current.fontPointSize()));
    buttons["Bold"]->setChecked(current.fontWeight() >= QFont::Bold);
    buttons["Italic"]->setChecked(current.fontItalic());
    buttons["Underline"]->setChecked(current.fontUnderline());
    const Qt::Alignment alignment = txtRTF->alignment();
    // Left is shown whenever neither the centre nor the right bit is set, so justified text counts
    // as left here.
    buttons["Left"]->setChecked((alignment & (Qt::AlignHCenter | Qt::AlignRight)) == 0);
    buttons["Center"]->setChecked((alignment & Qt::AlignHCenter) != 0);
    buttons["Right"]->setChecked((alignment & Qt::AlignRight) != 0);
}

// Unless minimised, the text box takes the form's width less 280 twips and its height
// less 1675 twips, below the toolbars.
void frmRTF::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (isMinimized()) return;
    // The second toolbar gives the left edge and the top. At 96 dpi, with 15 twips to a pixel, a
    // form of 640 by 480 leaves about 621 by 368 pixels; the lower limit of 0 keeps a very small
    // form from giving a negative size.
    txtRTF->setGeometry(tbRTF2->x(), tbRTF2->geometry().bottom() + 1,
                        std::max(Twips::Pixels(Twips::FromPixels(width()) - 280), 0),
                        std::max(Twips::Pixels(Twips::FromPixels(height()) - 1675), 0));
}

void frmRTF::closeEvent(QCloseEvent* event) {
    // The check must run while fName is still set, because saving from it needs DocumentPath.
    // Ignoring the event keeps the window open.
    if (!CheckFile()) {
        event->ignore();
        return;
    }
    // The name is dropped so that a later run starts untitled unless fName is set again.
    fName.clear();
    event->accept();
    // Ends the exec loop in RunModal with Accepted, whether or not anything was saved.
    done(QDialog::Accepted);
}
