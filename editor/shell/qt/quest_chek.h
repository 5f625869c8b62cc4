#pragma once
// CQuestChek (25250): whether to download a newer reference list, with "Don't ask again".
// "Yes" closes with IDOK, "No" or closing with IDCANCEL; the check box state is kept for
// the caller either way.
#include <QDialog>

#include "platform/ui.h"

class QCheckBox;

namespace editor::shell {

class CQuestChek : public QDialog, public ui::ModalForm {
public:
    explicit CQuestChek(QWidget* parent);
    std::string FormName() const override { return "CQuestChek"; }
    std::string FormTitle() const override { return "Download Newer ORXL?"; }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }
    void accept() override;
    void reject() override;
    // OnNo: takes the check box state, then closes as Cancel.
    void OnNo() { reject(); }
    int CheckState() const { return checked_; }

private:
    QCheckBox* check_ = nullptr;
    int checked_ = 0;
};

}  // namespace editor::shell
