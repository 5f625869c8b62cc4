/*
 * Declares the overwrite question as a Qt dialog that also implements ConfirmOverwriteForm, so a
 * caller can fill and run it through that base without using Qt types.
 */
#pragma once
// "Confirm Overwrite": replace an existing section or document by an incoming one?
#include <QDialog>
#include <QLabel>
#include <QPushButton>

#include "explorer/base/CommonForms.h"

class dlgConfirmOverwrite : public QDialog, public CommonForms::ConfirmOverwriteForm {
public:
    dlgConfirmOverwrite();

    // The dialog is the Qt parent of these controls and deletes them with itself.
    QLabel* imgIcon;
    QLabel* lblHeader;
    QLabel* lblQuestion;
    QLabel* lblOldSource;
    QLabel* lblOldDate;
    QLabel* lblOldTitle;
    QLabel* lblWithThis;
    QLabel* lblNewSource;
    QLabel* lblNewDate;
    QLabel* lblNewTitle;
    QPushButton* btnYes;
    QPushButton* btnYesAll;
    QPushButton* btnNo;
    QPushButton* btnNoAll;

    void Fill(const CommonForms::ConfirmOverwriteTexts& texts) override;
    std::string FormName() const override { return "dlgConfirmOverwrite"; }
    std::string FormTitle() const override;
    int RunModal() override;

private:
    void Answer(std::int16_t value);
};
