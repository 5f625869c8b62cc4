#pragma once
// The Options sheet (Tools, Options): caption "QMEditor", pages Save, Edit and References,
// OK, Cancel and Help, no Apply. The pages edit copies of the editor's options; the frame
// stores them after OK. Controls are named after their dialog ids ("c4012" on each page).
#include <QDialog>

#include "editor/core/main_frame_values.h"
#include "editor/core/reference_sources.h"
#include "platform/ui.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;
class QTabWidget;
class QTreeWidget;

namespace editor::shell {

// What the pages exchange.
struct OptionsPages {
    EditorOptions options;
    bool smartHighlighting = true;
    // The References page was shown while the sheet was open: only then are its list
    // choice, checking flag and update check taken.
    bool referencesShown = false;
};

class COptSavePage : public QWidget {
public:
    static constexpr int kHelpContext = 34820;
    COptSavePage(const EditorOptions& o, QWidget* parent);
    void Take(EditorOptions& o) const;

private:
    QCheckBox* autoBackup_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QCheckBox* validate_ = nullptr;
    QCheckBox* stripWhite_ = nullptr;
    QCheckBox* stripLines_ = nullptr;
    QComboBox* hiddenTai_ = nullptr;
};

class COptEditPage : public QWidget {
public:
    static constexpr int kHelpContext = 34821;
    COptEditPage(const OptionsPages& v, QWidget* parent);
    void Take(OptionsPages& v) const;

private:
    QCheckBox* pauseCursor_ = nullptr;
    QCheckBox* mouseHints_ = nullptr;
    QCheckBox* lastRevisionView_ = nullptr;
    QCheckBox* tailorDialog_ = nullptr;
    QCheckBox* smart_ = nullptr;
    QCheckBox* adjustSpeed_ = nullptr;
    QSpinBox* factor_ = nullptr;
};

class COptRefPage : public QWidget {
public:
    static constexpr int kHelpContext = 34822;
    COptRefPage(const EditorOptions& o, QWidget* parent);
    // The page's start, run when it is first shown.
    void OnInitDialog();
    bool Shown() const { return shown_; }
    void Take(OptionsPages& v) const;

private:
    void AddRows();
    void SelectCurrentRow();
    void OnPrimaryMaster();
    void OnThisList();
    void OnRowChanged();
    void Enable();

    QCheckBox* wizard_ = nullptr;
    QCheckBox* checking_ = nullptr;
    QRadioButton* primary_ = nullptr;
    QRadioButton* thisList_ = nullptr;
    QTreeWidget* lists_ = nullptr;
    QLabel* path_ = nullptr;
    QCheckBox* orxl_ = nullptr;
    std::vector<ReferenceSource> rows_;
    std::string primaryName_;
    std::string primaryPath_;
    std::string chosenName_;
    std::string chosenPath_;
    int choice_ = 0;
    bool primaryExists_ = false;
    bool shown_ = false;
};

class COptionsSheet : public QDialog, public ui::ModalForm {
    Q_OBJECT
public:
    COptionsSheet(const OptionsPages& values, QWidget* parent);

    std::string FormName() const override { return "COptionsSheet"; }
    std::string FormTitle() const override { return "QMEditor"; }
    int RunModal() override { return exec(); }

    // The values as the pages hold them.
    OptionsPages Values() const;
    QTabWidget* Pages() const { return pages_; }
    // The help topic of the page shown.
    int HelpContext() const;

signals:
    void helpRequested(int context);

private:
    QTabWidget* pages_ = nullptr;
    COptSavePage* save_ = nullptr;
    COptEditPage* edit_ = nullptr;
    COptRefPage* references_ = nullptr;
    OptionsPages initial_;
};

}  // namespace editor::shell
