#pragma once
// The Options sheet (Tools, Options): caption "QMEditor", pages Save, Edit and
// References, OK, Cancel and Help, no Apply. Its controls are named after their dialog
// ids ("c4012" on each page) so that tests work them.
#include <QDialog>

#include "editor/core/main_frame_values.h"
#include "editor/shell/web_addresses.h"
#include "platform/ui.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTabWidget;

namespace editor::shell {

// What the pages exchange.
struct OptionsPages {
    EditorOptions options;
    bool smartHighlighting = true;
    bool referencesChanged = false;
};

class COptionsSheet : public QDialog, public ui::ModalForm {
    Q_OBJECT
public:
    COptionsSheet(const OptionsPages& values, QWidget* parent);

    std::string FormName() const override { return "COptionsSheet"; }
    std::string FormTitle() const override { return "QMEditor"; }
    int RunModal() override { return exec(); }

    // The values as the controls hold them.
    OptionsPages Values() const;
    QTabWidget* Pages() const { return pages_; }
    // The help context of the page shown (34820 Save, 34821 Edit); 0 for References.
    int HelpContext() const;

signals:
    void helpRequested(int context);

private:
    QWidget* SavePage(const OptionsPages& v);
    QWidget* EditPage(const OptionsPages& v);
    QWidget* ReferencesPage(const OptionsPages& v);

    QTabWidget* pages_ = nullptr;
    QCheckBox* autoBackup_ = nullptr;
    QCheckBox* validate_ = nullptr;
    QCheckBox* stripWhite_ = nullptr;
    QCheckBox* stripLines_ = nullptr;
    QSpinBox* minutes_ = nullptr;
    QComboBox* hiddenTai_ = nullptr;
    QCheckBox* smart_ = nullptr;
    QCheckBox* adjustSpeed_ = nullptr;
    QSpinBox* factor_ = nullptr;
    QCheckBox* pauseCursor_ = nullptr;
    QCheckBox* mouseHints_ = nullptr;
    QCheckBox* lastRevisionView_ = nullptr;
    QCheckBox* tailorDialog_ = nullptr;
    QCheckBox* refDialog_ = nullptr;
    QCheckBox* preload_ = nullptr;
    QRadioButton* primaryMaster_ = nullptr;
    QRadioButton* thisList_ = nullptr;
    QLineEdit* listName_ = nullptr;
    QLineEdit* listPath_ = nullptr;
    QCheckBox* checkOrxl_ = nullptr;
    bool referencesChanged_ = false;
    OptionsPages initial_;
};

}  // namespace editor::shell
