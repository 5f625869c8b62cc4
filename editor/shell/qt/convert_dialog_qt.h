#pragma once
// The window of the conversion dialog (25240) that the document shows for a file without
// a tagged head: the file's name, the choice between the other application and a
// conversion, the three kinds, OK, Cancel and Help. Controls are named after their ids.
#include <QDialog>

#include "editor/core/convert_dialog.h"

class QListWidget;
class QRadioButton;

namespace editor::shell {

class ConvertDialogWindow : public QDialog {
    Q_OBJECT
public:
    ConvertDialogWindow(editor::CCnvtEdit& dialog, QWidget* parent);

    // Presses OK: the dialog's OnOK, then the window closes accepted.
    void accept() override;

signals:
    void helpRequested(int context);

private:
    void UpdateControls();

    editor::CCnvtEdit& dialog_;
    QRadioButton* open_ = nullptr;
    QRadioButton* convert_ = nullptr;
    QListWidget* kinds_ = nullptr;
};

// Installs the window as the document's conversion dialog, owned by the parent; Help goes
// to the given function.
void InstallConvertDialog(QWidget* parent, std::function<void(int)> help);

}  // namespace editor::shell
