#pragma once
// frmUserCount, "Every Quillmark User Counts", as headless code sees it: the user's answer
// over a Qt-free model of its controls, OK counting the user, Cancel leaving the count to a
// later start, and the count's purpose told on request.
#include <functional>
#include <memory>
#include <string>

#include "explorer/support/UserCount.h"
#include "platform/ui.h"

namespace Support {

class UserCountForm : public ui::ModalForm {
public:
    std::string FormName() const override { return "frmUserCount"; }
    std::string FormTitle() const override { return "Every Quillmark User Counts"; }
    // The stand-in without a window answers Cancel.
    int RunModal() override { return win::IDCANCEL; }

    // The controls' model; neither option is preset.
    UserCountAnswer answer;
    std::string Label2;

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();
    void Command1_Click();

protected:
    virtual void Unload() {}
};

void RegisterUserCountForm(std::function<std::unique_ptr<UserCountForm>()> maker);
std::unique_ptr<UserCountForm> NewUserCount();

}  // namespace Support
