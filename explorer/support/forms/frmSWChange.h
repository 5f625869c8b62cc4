#pragma once
// The change request dialog on Qt: the sender's and the system's boxes, the request type,
// the title and the three texts over the headless model, its buttons handed to its logic.
// The several-line boxes show line feeds where the model keeps CR LF.
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <array>
#include <string>
#include <vector>

#include "explorer/support/SWChangeDialog.h"

namespace SupportForms {

class frmSWChange : public QDialog, public Support::SWChangeForm {
public:
    frmSWChange();
    int RunModal() override { return exec(); }

    std::array<QRadioButton*, 3> optType{};
    QComboBox* cbState;
    QComboBox* cbInstal;
    QPlainTextEdit* txtDesc;
    QPlainTextEdit* txtSteps;
    QPlainTextEdit* txtRecommend;
    QPushButton* btnDel;
    QPushButton* btnCreate;
    QPushButton* btnPrint;
    QPushButton* btnEmail;
    QPushButton* btnVwExist;
    QPushButton* btnCancel;
    QPushButton* btnHelp;
    // The one-line boxes by name.
    QLineEdit* Box(const std::string& name) const;

protected:
    void Show(win::HWND owner, std::unique_ptr<Support::SWChangeForm> self) override;
    void ModelChanged() override;
    // Hidden first, so that closing ends the form whether it runs modal or not.
    void Unload() override;
    win::HWND Window() const override;
    void reject() override { btnCancel_Click(); }

private:
    struct BoundLine {
        QLineEdit* box;
        std::string Support::ChangeRequestFields::*field;
    };
    struct BoundText {
        QPlainTextEdit* box;
        std::string Support::ChangeRequestFields::*field;
    };
    void MakeFromFrame();
    void MakeRequestFrame();
    void MakeButtons();
    QLineEdit* Line(QWidget* parent, const char* name, std::string Support::ChangeRequestFields::*field, int left,
                    int top, int width);
    std::vector<BoundLine> lines_;
    std::vector<BoundText> texts_;
    bool drawing_ = false;
};

}  // namespace SupportForms
