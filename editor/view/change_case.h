#pragma once
// The Change Case dialog (25225): five radio buttons for the modes 1 lower, 2 upper,
// 3 opposite, 4 title and 5 sentence case; the mode is remembered in "LAST_CASE_CHANGE".
#include <functional>
#include <memory>
#include <string>

#include "editor/core/case_change.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace editor::view {

using editor::kLowerCase;
using editor::kOppositeCase;
using editor::kSentenceCase;
using editor::kTitleCase;
using editor::kUpperCase;

class CCase : public ui::ModalForm {
public:
    // The radio button of a mode.
    static constexpr int ButtonOf(int mode) { return mode + 53; }

    CCase();
    std::string FormName() const override { return "CCase"; }
    std::string FormTitle() const override { return "Change Case"; }
    int RunModal() override { return win::IDCANCEL; }
    // Writes the mode chosen.
    void OnOK() const;

    int mode = kOppositeCase;
};

// The Qt layer's dialog; by default the headless class.
void SetCaseDialogMaker(std::function<std::unique_ptr<CCase>()> maker);
std::unique_ptr<CCase> MakeCaseDialog();

// The remembered mode; a value outside 1 to 5 counts as opposite case.
int LastCaseChange();

}  // namespace editor::view
