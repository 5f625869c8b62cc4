#pragma once
// The common dialogs as headless code sees them: each form's public members and the few
// control settings its callers make, with one maker per form. The forms library registers
// the makers at program start (RegisterCommonForms in forms/CommonFormsQt.h); a test
// registers them the same way. A form is shown through ui::ShowModal, so scripted tests
// answer it by name through its controls. Nothing here depends on Qt.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace CommonForms {

// A collection of texts shared between a caller and a form (VB's Collection of strings).
using TextCollection = std::vector<std::string>;
using TextCollectionRef = std::shared_ptr<TextCollection>;

// The four pictures of frmWarning; None hides all of them.
enum class WarningIcon { None, Question, Critical, Exclamation, Information };

// frmWarning: the reusable warning or question box.
class WarningForm : public ui::ModalForm {
public:
    bool bOKPressed = false;
    bool bCancelPressed = false;
    std::string RegSection;
    std::string RegKey;
    bool bCheckIsTrue = false;

    virtual void SetCaption(const std::string& caption) = 0;
    virtual void SetMessage(const std::string& text) = 0;
    virtual void SetSubTitle(const std::string& text) = 0;
    virtual void SetSubTitleVisible(bool visible) = 0;
    virtual void SetCheckCaption(const std::string& text) = 0;
    virtual void SetCheckVisible(bool visible) = 0;
    virtual void ShowIcon(WarningIcon icon) = 0;
    virtual void SetNoVisible(bool visible) = 0;
    virtual void SetCancelVisible(bool visible) = 0;

    // Lays the box out (Form_Activate) and shows it modally over the owner window.
    void Show(win::HWND owner);
    win::HWND Owner() const { return owner_; }

protected:
    virtual void Form_Activate() = 0;
    // Before the box shows: both flags cleared, an empty section becomes "Settings".
    void ResetAnswers();
    // Stores the check box's answer under RegSection and RegKey when RegKey is set.
    void ProcessCase(bool ticked);

private:
    win::HWND owner_ = 0;
};

// frmOkAll: "OK" or "OK to All" for one of a series of conflicts.
class OkAllForm : public ui::ModalForm {
public:
    std::int16_t choice = 0;  // 0 none, 1 OK, 2 OK to All
    virtual void SetMessage(const std::string& text) = 0;
};

// frmInput: the search and replace dialog, as the text prompt uses it.
class InputForm : public ui::ModalForm {
public:
    std::int32_t lHelpID = 0;
    bool OK = false;
    bool bWithReplacement = false;

    virtual void SetPrompt(const std::string& text) = 0;
    virtual void SetCaption(const std::string& text) = 0;
    virtual void SetSearchText(const std::string& text) = 0;
    virtual void ClearTags() = 0;
    virtual void AddTag(const std::string& tag) = 0;

    virtual std::string SearchText() const = 0;
    virtual std::string ReplaceText() const = 0;
    // Check-box values, 0 or 1.
    virtual int CaseValue() const = 0;
    virtual int WholeWordValue() const = 0;
    virtual int MarkRevisionsValue() const = 0;
};

// The label texts of dlgConfirmOverwrite.
struct ConfirmOverwriteTexts {
    std::string header;
    std::string question;
    std::string oldSource, oldTitle, oldDate;
    std::string newSource, newTitle, newDate;
    bool allowAll = true;  // "Yes to &All" and "N&o to All" enabled
};

// dlgConfirmOverwrite: replace an existing section or document by an incoming one?
class ConfirmOverwriteForm : public ui::ModalForm {
public:
    std::int16_t answer = 0;  // 1 yes, 2 yes to all, 0 no, -1 no to all
    virtual void Fill(const ConfirmOverwriteTexts& texts) = 0;
};

// frmHitSections: the chosen items once more before a bulk operation.
class HitSectionsForm : public ui::ModalForm {
public:
    std::string sOp;
    std::string sType;
    std::string sPrompt;
    std::string sNote;
    std::string sFrameCap;
    std::string sRadio1;
    std::string sRadio2;
    std::int16_t iWhich = 0;
    TextCollectionRef Seclist;
    SortCollectionRef soSecList;
    std::int32_t HelpID = 0;
    bool OK = false;

    // Set by a caller that sets the dialog up itself once it is loaded: a caption in place of
    // the one made from sOp, every entry unselected, the Help button hidden, and the OK and
    // Cancel buttons' left positions in twips (0 keeps the place).
    std::string sCaption;
    bool bNoneSelected = false;
    bool bHelpHidden = false;
    std::int32_t iOKLeft = 0;
    std::int32_t iCancelLeft = 0;

    // True while the first option is selected.
    virtual bool FirstOptionSelected() const = 0;

    // Loads the form from its members (Form_Load) and shows it modally over the owner.
    void Show(win::HWND owner);
    win::HWND Owner() const { return owner_; }

protected:
    virtual void Form_Load() = 0;

private:
    win::HWND owner_ = 0;
};

// One maker per form, each giving a freshly loaded form.
struct Makers {
    std::function<std::unique_ptr<WarningForm>()> frmWarning;
    std::function<std::unique_ptr<OkAllForm>()> frmOkAll;
    std::function<std::unique_ptr<InputForm>()> frmInput;
    std::function<std::unique_ptr<ConfirmOverwriteForm>()> dlgConfirmOverwrite;
    std::function<std::unique_ptr<HitSectionsForm>()> frmHitSections;
};

// Installs the makers (the forms library does it at program start); answers the ones they
// replace, so a caller can put them back.
Makers RegisterMakers(Makers makers);

// A fresh form; raises error 429 ("ActiveX component can't create object") when no
// maker is registered for it.
std::unique_ptr<WarningForm> NewWarning();
std::unique_ptr<OkAllForm> NewOkAll();
std::unique_ptr<InputForm> NewInput();
std::unique_ptr<ConfirmOverwriteForm> NewConfirmOverwrite();
std::unique_ptr<HitSectionsForm> NewHitSections();

}  // namespace CommonForms
