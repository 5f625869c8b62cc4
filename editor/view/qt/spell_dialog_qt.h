#pragma once
// The window of the Spell Check range dialog CSpell (25222): a QDialog that is its own
// modal form, controls named "c<id>".
#include <QDialog>
#include <functional>

#include "editor/view/spell_check.h"

namespace editor::view {

class CSpellWindow : public QDialog, public ui::ModalForm {
public:
    CSpellWindow(CSpell& dialog, QWidget* parent, std::function<void(int)> help);
    std::string FormName() const override { return "CSpell"; }
    std::string FormTitle() const override { return dialog_.FormTitle(); }
    int RunModal() override { return exec() == QDialog::Accepted ? win::IDOK : win::IDCANCEL; }

private:
    CSpell& dialog_;
};

// Installs the window as CSpell's runner; Help goes to `help`.
void RegisterSpellDialog(std::function<void(int)> help);

}  // namespace editor::view
