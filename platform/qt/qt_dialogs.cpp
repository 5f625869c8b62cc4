/*
 * Shows the file, folder, font, colour and print dialogs and a progress window with Qt widgets.
 * Each dialog is built from its request and run through Exec; if accepted, its widgets' state is
 * turned back into Windows paths, colours and units, otherwise the caller gets nullopt. The
 * progress window does not block: it stays open while the caller works, and the caller learns of a
 * Cancel click only by calling Pump.
 */
#include "platform/qt/qt_dialogs.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>
#include <filesystem>

#include "platform/paths.h"
#include "platform/qt/qt_run.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/qt_ui.h"

namespace ui {

namespace {

using namespace win;

QString HostText(const std::filesystem::path& host) { return QString::fromStdString(host.string()); }

// The host folder a dialog opens in: the Windows folder given, else the current one.
QString StartingFolder(const std::string& winFolder) {
    if (!winFolder.empty()) return HostText(HostPath(FullWindowsPath(winFolder)));
    // Zeroed, so the buffer reads as an empty path if the call writes nothing.
    char current[MAX_PATH] = {};
    GetCurrentDirectory(MAX_PATH, current);
    return HostText(HostPath(current));
}

// The Windows paths of the host paths chosen; a path outside every drive is dropped.
std::vector<std::string> WindowsPaths(const QStringList& hostPaths) {
    std::vector<std::string> paths;
    for (const QString& host : hostPaths) {
        std::string path = WindowsPath(std::filesystem::path(host.toStdString()));
        if (!path.empty()) paths.push_back(path);
    }
    return paths;
}

// Qt reads a filter's patterns from its last parentheses, separated by spaces; the
// description is shown as Windows shows it, without them.
QStringList NameFilters(const std::string& filter) {
    QStringList filters;
    // Windows separates patterns with semicolons, Qt with spaces: "Text" with "*.txt;*.log"
    // becomes "Text (*.txt *.log)". A description with its own parentheses does no harm, as the
    // patterns are added in a last pair.
    for (const FileFilter& entry : ParseFilter(filter))
        filters << toQt(entry.description) + QStringLiteral(" (") +
                       toQt(entry.patterns).replace(QLatin1Char(';'), QLatin1Char(' ')) + QLatin1Char(')');
    return filters;
}

QFileDialog::FileMode OpenMode(DWORD flags) {
    // Multiple selection is tested first because Qt has one mode for it, which accepts existing
    // files only, whether or not OFN_FILEMUSTEXIST is set.
    if (flags & OFN_ALLOWMULTISELECT) return QFileDialog::ExistingFiles;
    return (flags & OFN_FILEMUSTEXIST) ? QFileDialog::ExistingFile : QFileDialog::AnyFile;
}

// The filter chosen, from 1; the dialog names it without its patterns.
int ChosenFilter(const QFileDialog& dialog, int fallback) {
    // The name may come back with or without its patterns, so both forms are compared: "Text"
    // matches "Text (*.txt)". The first match wins when two filters share a description, and the
    // fallback is returned when none matches.
    QString chosen = dialog.selectedNameFilter();
    QStringList filters = dialog.nameFilters();
    for (int i = 0; i < filters.size(); ++i)
        if (filters[i] == chosen || filters[i].startsWith(chosen + QStringLiteral(" ("))) return i + 1;
    return fallback;
}

std::unique_ptr<QFileDialog> BuildFileDialog(const FileRequest& request, bool save) {
    auto dialog = std::make_unique<QFileDialog>(WindowOf(request.owner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // The seam asks before a file is replaced, with the Windows text.
    dialog->setOption(QFileDialog::DontConfirmOverwrite);
    dialog->setOption(QFileDialog::HideNameFilterDetails);
    dialog->setWindowTitle(toQt(FilePrompt(request, save).title));
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog->setFileMode(save ? QFileDialog::AnyFile : OpenMode(request.flags));
    dialog->setDirectory(StartingFolder(request.initialFolder));
    QStringList filters = NameFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        // The request counts filters from 1, Qt's list from 0. With three filters, 2 selects entry
        // 1, while 0 or 5 is out of range and selects the first.
        int index = request.filterIndex >= 1 && request.filterIndex <= filters.size() ? request.filterIndex - 1 : 0;
        dialog->selectNameFilter(filters[index]);
    }
    // This follows setDirectory because Qt looks for a bare name in the dialog's current folder.
    if (!request.fileName.empty()) dialog->selectFile(toQt(request.fileName));
    return dialog;
}

// Sizes are in tenths of a point, so 105 becomes 10.5; Qt ignores a size of zero or less. Weights
// are held to 100 to 900, the scale Qt 6 shares with Windows (400 normal, 700 bold).
QFont QtFont(const FontChoice& font) {
    QFont qt(toQt(font.face));
    qt.setPointSizeF(font.pointSize / 10.0);
    qt.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
    qt.setItalic(font.italic);
    qt.setUnderline(font.underline);
    qt.setStrikeOut(font.strikeOut);
    return qt;
}

// A COLORREF holds red in its lowest byte, then green, then blue: 0x00FF8000 gives red 0, green
// 128, blue 255. The shift binds tighter than the mask, so each channel is moved down before it is
// cut to a byte.
QColor QtColor(COLORREF color) {
    return QColor(static_cast<int>(color & 0xFF), static_cast<int>(color >> 8 & 0xFF),
                  static_cast<int>(color >> 16 & 0xFF));
}

// The inverse of QtColor; alpha has no place in a COLORREF and is dropped.
COLORREF ColorOf(const QColor& color) {
    return static_cast<COLORREF>(color.red()) | static_cast<COLORREF>(color.green()) << 8 |
           static_cast<COLORREF>(color.blue()) << 16;
}

// The print dialog: in its set-up form printer, orientation and paper; in its print form
// printer, page range, copies and collation.
class PrintDialogQt : public QDialog {
public:
    PrintDialogQt(const PrintRequest& request, const std::vector<std::string>& printers)
        : QDialog(WindowOf(request.owner)), setup_(request.setup) {
        // This flag decides which half of the form is built. The widget pointers of the other half
        // stay null, and Chosen relies on that.
        bool setupForm = request.flags & PD_PRINTSETUP;
        setWindowTitle(toQt(PrintPrompt(request).title));
        auto* layout = new QVBoxLayout(this);
        auto* form = new QFormLayout;
        layout->addLayout(form);
        printer_ = Named(new QComboBox, "printer");
        for (const std::string& name : printers) printer_->addItem(toQt(name));
        // The box is not editable, so a printer that is not in the list leaves the first entry
        // selected.
        printer_->setCurrentText(toQt(setup_.printer));
        form->addRow(QStringLiteral("&Name:"), printer_);
        if (setupForm) AddPaper(form);
        else AddRange(layout, request);
        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addWidget(buttons);
    }

    // Starts from the request's set-up, so whatever the form does not show is handed back
    // unchanged. One pointer stands for its whole group: AddPaper sets landscape_ and paper_
    // together, AddRange all the range and copy widgets.
    PrintSetup Chosen() const {
        PrintSetup setup = setup_;
        setup.printer = fromQt(printer_->currentText());
        if (landscape_ != nullptr) {
            setup.orientation = landscape_->isChecked() ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
            setup.paper = static_cast<short>(paper_->currentData().toInt());
        }
        if (copies_ != nullptr) {
            setup.copies = copies_->value();
            setup.collate = collate_->isChecked();
            setup.selection = selection_->isChecked();
            setup.pageRange = pages_->isChecked();
            setup.fromPage = from_->value();
            // Keeps the range from running backwards: from 5 to 3 is returned as 5 to 5.
            setup.toPage = std::max(from_->value(), to_->value());
        }
        return setup;
    }

private:
    template <class Widget>
    static Widget* Named(Widget* widget, const char* name) {
        // The object name lets findChild reach the widget; returning the pointer with its own type
        // lets it be named and stored in one expression.
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    }

    void AddPaper(QFormLayout* form) {
        paper_ = Named(new QComboBox, "paper");
        paper_->addItem(QStringLiteral("Letter"), DMPAPER_LETTER);
        paper_->addItem(QStringLiteral("Legal"), DMPAPER_LEGAL);
        paper_->addItem(QStringLiteral("A4"), DMPAPER_A4);
        // findData gives -1 for a paper not listed here; Letter is then shown, and Chosen reports
        // Letter.
        int paper = paper_->findData(setup_.paper);
        paper_->setCurrentIndex(paper < 0 ? 0 : paper);
        form->addRow(QStringLiteral("Si&ze:"), paper_);
        auto* portrait = Named(new QRadioButton(QStringLiteral("P&ortrait")), "portrait");
        landscape_ = Named(new QRadioButton(QStringLiteral("L&andscape")), "landscape");
        (setup_.orientation == DMORIENT_LANDSCAPE ? landscape_ : portrait)->setChecked(true);
        auto* orientation = new QGroupBox(QStringLiteral("Orientation"));
        auto* rows = new QVBoxLayout(orientation);
        // The layout makes the group box parent of both buttons, and Qt lets only one radio button
        // among siblings be checked. Portrait needs no field, since it is simply landscape
        // unchecked.
        rows->addWidget(portrait);
        rows->addWidget(landscape_);
        form->addRow(orientation);
    }

    void AddRange(QVBoxLayout* layout, const PrintRequest& request) {
        auto* range = new QGroupBox(QStringLiteral("Print range"));
        auto* grid = new QGridLayout(range);
        // No field is kept for this button: Chosen reports all pages as neither a selection nor a
        // page range.
        auto* all = Named(new QRadioButton(QStringLiteral("&All")), "all");
        selection_ = Named(new QRadioButton(QStringLiteral("S&election")), "selection");
        pages_ = Named(new QRadioButton(QStringLiteral("&Pages")), "pages");
        from_ = Named(new QSpinBox, "from");
        to_ = Named(new QSpinBox, "to");
        // The range must be set before the values, because setValue cuts to the current range:
        // with Qt's default of 0 to 99, page 150 would become 99.
        for (QSpinBox* page : {from_, to_}) page->setRange(request.minPage, request.maxPage);
        from_->setValue(setup_.fromPage);
        to_->setValue(setup_.toPage);
        selection_->setEnabled(!(request.flags & PD_NOSELECTION));
        pages_->setEnabled(!(request.flags & PD_NOPAGENUMS));
        // The page boxes follow whether a page range is allowed at all, not whether its button is
        // checked.
        from_->setEnabled(pages_->isEnabled());
        to_->setEnabled(pages_->isEnabled());
        // A selection takes precedence over a page range. If the button wanted is disabled, as a
        // selection is under PD_NOSELECTION, All is checked instead.
        QRadioButton* checked = setup_.selection ? selection_ : setup_.pageRange ? pages_ : all;
        (checked->isEnabled() ? checked : all)->setChecked(true);
        grid->addWidget(all, 0, 0);
        grid->addWidget(selection_, 1, 0);
        grid->addWidget(pages_, 2, 0);
        grid->addWidget(new QLabel(QStringLiteral("&from:")), 2, 1);
        grid->addWidget(from_, 2, 2);
        grid->addWidget(new QLabel(QStringLiteral("&to:")), 2, 3);
        grid->addWidget(to_, 2, 4);
        layout->addWidget(range);
        auto* form = new QFormLayout;
        copies_ = Named(new QSpinBox, "copies");
        // Set before the value for the same reason; a request for 0 copies shows as 1.
        copies_->setRange(1, 9999);
        copies_->setValue(setup_.copies);
        collate_ = Named(new QCheckBox(QStringLiteral("C&ollate")), "collate");
        collate_->setChecked(setup_.collate);
        form->addRow(QStringLiteral("Number of &copies:"), copies_);
        form->addRow(collate_);
        layout->addLayout(form);
    }

    PrintSetup setup_;
    // The widgets belong to the dialog through Qt's parent chain and are destroyed with it, so
    // these pointers are never deleted here.
    QComboBox* printer_ = nullptr;
    QComboBox* paper_ = nullptr;
    QRadioButton* landscape_ = nullptr;
    QRadioButton* selection_ = nullptr;
    QRadioButton* pages_ = nullptr;
    QSpinBox* from_ = nullptr;
    QSpinBox* to_ = nullptr;
    QSpinBox* copies_ = nullptr;
    QCheckBox* collate_ = nullptr;
};

// The progress window: an optional centred title line, the labelled fields in a frame and
// a default Cancel button; the owner is disabled while it lives. The window has no Qt
// parent, since disabling the owner would disable its children too.
class QtProgress : public ProgressView {
public:
    QtProgress(const ProgressLayout& layout, const std::string& caption, QWidget* owner)
        : owner_(owner), dialog_(new QDialog) {
        dialog_->setObjectName(QStringLiteral("qmProgress"));
        dialog_->setWindowTitle(toQt(caption));
        // This size is passed as whole points, unlike the tenths in FontChoice.
        QFont font(toQt(layout.fontFace), layout.pointSize);
        font.setBold(layout.bold);
        dialog_->setFont(font);
        auto* column = new QVBoxLayout(dialog_);
        auto* frame = new QGroupBox;
        auto* rows = new QFormLayout(frame);
        rows->setLabelAlignment(Qt::AlignRight);
        for (const ProgressField& field : layout.fields) {
            auto* value = new QLabel;
            // SetField finds the label again by this name.
            value->setObjectName(QStringLiteral("field%1").arg(field.id));
            value->setMinimumWidth(220);
            // A field without a label goes straight into the column. The frame is added after the
            // loop, so such a line stands above it wherever it comes in the layout.
            if (field.label.empty()) {
                value->setAlignment(Qt::AlignCenter);
                column->addWidget(value);
            } else {
                value->setFrameStyle(QFrame::Panel | QFrame::Sunken);
                rows->addRow(toQt(field.label), value);
            }
        }
        column->addWidget(frame);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"));
        cancel->setObjectName(QStringLiteral("cancel"));
        cancel->setDefault(true);
        // A click only sets the flag; the window stays open until the object is destroyed.
        QObject::connect(cancel, &QPushButton::clicked, [this] { pressed_ = true; });
        column->addWidget(cancel, 0, Qt::AlignHCenter);
        // The final size must be known before the window is centred.
        dialog_->adjustSize();
        if (owner_) {
            owner_->setEnabled(false);
            // For an owner at (100, 100) sized 800 by 600 the centre is (499, 399); a 300 by 200
            // dialog has its own at (149, 99), so it is moved to (350, 300).
            dialog_->move(owner_->geometry().center() - dialog_->rect().center());
        }
        dialog_->show();
    }

    ~QtProgress() override {
        // Widgets may be touched only on the GUI thread. The owner is enabled before the dialog
        // goes, so that it can take the focus back; if it was destroyed meanwhile, its pointer is
        // null and it is skipped.
        OnGuiThread([this] {
            if (owner_) owner_->setEnabled(true);
            delete dialog_.data();
        });
    }

    // Id 7 is the label named "field7"; an id without a label changes nothing.
    void SetField(int id, const std::string& text) override {
        OnGuiThread([&] {
            if (!dialog_) return;
            if (auto* field = dialog_->findChild<QLabel*>(QStringLiteral("field%1").arg(id)))
                field->setText(toQt(text));
        });
    }

    // Must be called regularly during the work, since repaints and the Cancel click are handled
    // here. Handlers of other windows and timers can run inside this call too. Once Cancel is
    // clicked, every later call returns true.
    bool Pump() override {
        return OnGuiThread([this] {
            QCoreApplication::processEvents();
            return pressed_;
        });
    }

private:
    // Guarded pointers: they turn null if Qt destroys the widget first.
    QPointer<QWidget> owner_;
    QPointer<QDialog> dialog_;
    bool pressed_ = false;
};

}  // namespace

std::optional<FileChoice> RunFileDialog(const FileRequest& request, bool save) {
    std::unique_ptr<QFileDialog> dialog = BuildFileDialog(request, save);
    // The result is read only after Exec has returned true.
    if (!Exec(dialog) || dialog->result() != QDialog::Accepted) return std::nullopt;
    // The path list can be empty even for an accepted dialog, when everything chosen lies outside
    // the drives.
    return FileChoice{.paths = WindowsPaths(dialog->selectedFiles()),
                      .filterIndex = ChosenFilter(*dialog, request.filterIndex)};
}

std::optional<std::string> RunFolderDialog(const FolderRequest& request) {
    auto dialog = std::make_unique<QFileDialog>(WindowOf(request.owner));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setWindowTitle(toQt(FolderPrompt(request).title));
    dialog->setDirectory(StartingFolder(request.initialFolder));
    if (!Exec(dialog) || dialog->result() != QDialog::Accepted) return std::nullopt;
    std::vector<std::string> paths = WindowsPaths(dialog->selectedFiles());
    // A folder with no Windows path counts as no choice.
    if (paths.empty()) return std::nullopt;
    return paths.front();
}

// Qt's font dialog offers no colour: the chosen font keeps the request's.
std::optional<FontChoice> RunFontDialog(const FontRequest& request) {
    auto dialog = std::make_unique<QFontDialog>(QtFont(request.font), WindowOf(request.owner));
    dialog->setOption(QFontDialog::DontUseNativeDialog);
    dialog->setWindowTitle(toQt(FontPrompt(request).title));
    if (!Exec(dialog) || dialog->result() != QDialog::Accepted) return std::nullopt;
    QFont chosen = dialog->currentFont();
    FontChoice font = request.font;
    font.face = fromQt(chosen.family());
    // Back to tenths of a point. Rounding matters because a product a hair under 101 would be
    // truncated to 100.
    font.pointSize = static_cast<int>(std::lround(chosen.pointSizeF() * 10));
    font.weight = chosen.weight();
    font.italic = chosen.italic();
    font.underline = chosen.underline();
    font.strikeOut = chosen.strikeOut();
    return font;
}

// Qt keeps 16 custom colours for the whole program: they are loaded from the request
// before the dialog runs and read back after it.
std::optional<ColorChoice> RunColorDialog(const ColorRequest& request) {
    for (int i = 0; i < static_cast<int>(request.custom.size()); ++i)
        QColorDialog::setCustomColor(i, QtColor(request.custom[static_cast<std::size_t>(i)]));
    auto dialog = std::make_unique<QColorDialog>(QtColor(request.color), WindowOf(request.owner));
    dialog->setOption(QColorDialog::DontUseNativeDialog);
    dialog->setWindowTitle(toQt(ColorPrompt(request).title));
    if (!Exec(dialog) || dialog->result() != QDialog::Accepted) return std::nullopt;
    ColorChoice choice{.color = ColorOf(dialog->currentColor())};
    // Custom colours are returned only on acceptance. Those changed in a cancelled dialog stay in
    // Qt until a later request overwrites their slots.
    for (int i = 0; i < static_cast<int>(choice.custom.size()); ++i)
        choice.custom[static_cast<std::size_t>(i)] = ColorOf(QColorDialog::customColor(i));
    return choice;
}

std::optional<PrintSetup> RunPrintDialog(const PrintRequest& request, const std::vector<std::string>& printers) {
    auto dialog = std::make_unique<PrintDialogQt>(request, printers);
    if (!Exec(dialog) || dialog->result() != QDialog::Accepted) return std::nullopt;
    // The choices are copied out while the dialog and its widgets still exist.
    return dialog->Chosen();
}

// Call this on the GUI thread: the constructor creates its widgets directly, while the view's
// other methods go through OnGuiThread. The owner may be null; otherwise it stays disabled until
// the returned view is destroyed.
std::unique_ptr<ProgressView> OpenQtProgress(const ProgressLayout& layout, const std::string& caption, QWidget* owner) {
    return std::make_unique<QtProgress>(layout, caption, owner);
}

}  // namespace ui
