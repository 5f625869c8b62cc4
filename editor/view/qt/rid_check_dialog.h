#pragma once
// Check Reference's difference dialog (25245) on Qt: the checking list's candidate above
// the section's own entry, the parts that differ on the tool-tip colour with a box each to
// update them, and a scroll bar over the candidates when there are several.
#include <QDialog>

#include "editor/view/rid_check.h"
#include "platform/ui.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QScrollBar;

namespace editor::view {

class CRidCheck : public QDialog, public ui::ModalForm {
public:
    CRidCheck(RidCheckState& state, QWidget* parent);

    std::string FormName() const override { return "CRidCheck"; }
    std::string FormTitle() const override { return state_.Caption(); }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    void ShowCandidate();
    void OnScroll(int action);

    RidCheckState& state_;
    QGroupBox* masterGroup_ = nullptr;
    QLabel* masterOrganization_ = nullptr;
    QLabel* masterTitle_ = nullptr;
    QLabel* sectionOrganization_ = nullptr;
    QLabel* sectionTitle_ = nullptr;
    QLabel* explanation_ = nullptr;
    QScrollBar* scroll_ = nullptr;
    QCheckBox* updateOrganization_ = nullptr;
    QCheckBox* updateTitle_ = nullptr;
    QPushButton* yes_ = nullptr;
};

// Installs the dialog as the runner of Check Reference's difference dialog (once).
void RegisterRidCheck();

}  // namespace editor::view
