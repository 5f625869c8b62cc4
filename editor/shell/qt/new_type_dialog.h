#pragma once
// The New dialog of File New when more than one template can make a document: the
// templates' new-file names in a list, the first chosen, OK and Cancel.
#include <QDialog>

#include <string>
#include <vector>

#include "platform/ui.h"

class QListWidget;

namespace editor::shell {

class CNewTypeDlg : public QDialog, public ui::ModalForm {
    Q_OBJECT
public:
    CNewTypeDlg(const std::vector<std::string>& names, QWidget* parent);

    std::string FormName() const override { return "CNewTypeDlg"; }
    std::string FormTitle() const override { return "New"; }
    int RunModal() override { return exec(); }

    QListWidget* List() const { return list_; }
    // The row chosen, -1 for none.
    int Chosen() const;

private:
    QListWidget* list_ = nullptr;
};

}  // namespace editor::shell
