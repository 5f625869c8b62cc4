#pragma once
// The tailoring dialog's logic without a window: the check list of the sections' options,
// its marks and their propagation, the texts it shows, its resize rules and the rewrite of
// the sections on OK. The form draws the list from lines and hands its clicks back here.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "explorer/tailoring/ExportTailoringOptions.h"
#include "platform/ui.h"
#include "platform/win_types.h"

namespace Tailoring {

// One line of the check list: a section line, or an option line (seven leading blanks).
struct CheckLine {
    std::string text;
    bool checked = true;
};

// One option as loaded, for the report and the export: section, title, option, count.
struct OptionRow {
    std::string section, title, option, count;
};

// The line break of the texts the dialog shows and the report writes.
inline constexpr const char* kCrLf = "\r\n";
constexpr const char* kOptionIndent = "       ";
constexpr const char* kCountMarker = "    (";

bool IsOptionLine(const std::string& line);
// The name between the seven blanks and the first four-blanks-and-"(" marker.
std::string OptionNameOf(const std::string& line);

// Where Form_Resize puts the controls, in twips; the dialog's own size set back when small.
struct TailorLayout {
    std::int32_t width = 0, height = 0;
    std::int32_t buttonsLeft = 0;
    std::int32_t printTop = 0, exportTop = 0, okTop = 0, cancelTop = 0, helpTop = 0;
    std::int32_t parenTop = 0, newSecTop = 0;
    std::int32_t listWidth = 0, listTop = 0, listHeight = 0;
    std::int32_t applyAllTop = 0, markAllTop = 0, clearAllTop = 0, instructionsHeight = 0;
};
TailorLayout TailorFormLayout(std::int32_t width, std::int32_t height, bool newSectsOnly);

// The closing message of a rewrite: "No Sections", "One Section", "Two Sections", ... + " Tailored".
std::string TailoredMessage(std::int32_t count);

class TailorProjectDialog {
public:
    virtual ~TailorProjectDialog() = default;

    SortCollection Sections;
    std::int32_t HelpID = 0;
    bool bNewSectsOnly = false;
    bool OKEnabled = false;
    std::int32_t loadCount = 0;
    bool TAIdOK = false;

    // What the form shows.
    std::string Caption;
    std::string lblInstructions;
    std::string btnCancelCaption = "Cancel";
    std::vector<CheckLine> lbxOptions;
    std::int32_t ListIndex = -1;
    bool cbApplyAllEnabled = true;
    bool cbApplyAll = false;
    bool chkTailorAdded = false;
    bool btnOKEnabled = false;
    std::vector<OptionRow> rows;

    void Form_Load();
    std::int32_t LoadTailorOptions();
    // Sets a line's mark as a click or code does; a change runs ItemCheck, then Click.
    void SetChecked(std::size_t index, bool checked);
    void lbxOptions_ItemCheck(std::size_t index);
    void lbxOptions_Click();
    void btnMarkAll_Click() { MarkEvery(true); }
    void btnClearAll_Click() { MarkEvery(false); }
    void btnOK_Click();
    void btnCancel_Click();
    void btnHelp_Click();
    void Print_cmd_Click();
    void ExportToWeb_cmd_Click();
    // An opener's own instructions in place of the loaded ones.
    void ReplaceInstructions(const std::string& text);
    // Rewrites the sections of the unchecked options; their count.
    std::int32_t ProcessTailorOptions(bool HideMsg);

protected:
    virtual void ModelChanged() {}
    virtual void HideForm() {}
    virtual win::HWND Window() const { return 0; }
    // The export dialog this dialog opens; the form's own on screen.
    virtual std::unique_ptr<ExportTailoringOptionsForm> NewExportForm() {
        return std::make_unique<ExportTailoringOptionsForm>();
    }

private:
    void MarkEvery(bool checked);
    void SetSectionOptions(std::size_t index);
    void SetIdenticalOptions(std::size_t index);
    std::string InstructionText() const;
    std::string FileOf(const std::string& name) const;
    bool fromPrintFiles_ = false;
    // Kept while it only hid itself, so that the next export shows it as it was left.
    std::unique_ptr<ExportTailoringOptionsForm> exportForm_;
};

// The dialog as its openers see it: created, given its members, loaded (Load fills the list),
// shown or not, read back and unloaded.
class TailorProjectForm : public ui::ModalForm, public TailorProjectDialog {
public:
    std::string FormName() const override { return "frmTailorProject"; }
    std::string FormTitle() const override { return "Tailor Project"; }
    virtual void Load() { Form_Load(); }
};

}  // namespace Tailoring
