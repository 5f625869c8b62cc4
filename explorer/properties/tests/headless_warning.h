#pragma once
// frmWarning without a window: it keeps the texts and buttons its caller set, and a test
// answers it from ScriptedUi::AnswerForm as a user would, through its buttons and its
// check box (storing the check box's answer as the real box does).
#include <string>

#include "explorer/base/CommonForms.h"

namespace properties_test {

// What a box showed: its texts and which of its parts were visible.
struct WarningShown {
    std::string caption, message, subTitle, checkCaption;
    bool subTitleVisible = true, checkVisible = false, noVisible = true, cancelVisible = true;
};

class HeadlessWarning : public CommonForms::WarningForm {
public:
    enum class Press { OK, No, Cancel };

    WarningShown shown;

    void SetCaption(const std::string& text) override { shown.caption = text; }
    void SetMessage(const std::string& text) override { shown.message = text; }
    void SetSubTitle(const std::string& text) override { shown.subTitle = text; }
    void SetSubTitleVisible(bool visible) override { shown.subTitleVisible = visible; }
    void SetCheckCaption(const std::string& text) override { shown.checkCaption = text; }
    void SetCheckVisible(bool visible) override { shown.checkVisible = visible; }
    void ShowIcon(CommonForms::WarningIcon) override {}
    void SetNoVisible(bool visible) override { shown.noVisible = visible; }
    void SetCancelVisible(bool visible) override { shown.cancelVisible = visible; }
    std::string FormName() const override { return "frmWarning"; }
    std::string FormTitle() const override { return shown.caption; }
    int RunModal() override { return 0; }

    // The button pressed with the check box ticked or not.
    void Answer(Press press, bool ticked) {
        if (press == Press::Cancel) {
            bCancelPressed = true;
            return;
        }
        bOKPressed = press == Press::OK;
        ProcessCase(ticked && shown.checkVisible);
    }

protected:
    void Form_Activate() override { ResetAnswers(); }
};

}  // namespace properties_test
