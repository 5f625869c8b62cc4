#pragma once
// CCnvtEdit: what to do with a file that is not in the tagged format: open it with
// another application (kind 0) or convert it into a section, document or other file
// (kinds 1 to 3). The dialog's state and rules live here; the window that shows it is
// installed by the program (SetConvertDialogRunner). Without one the dialog answers
// Cancel.
#include <array>
#include <functional>
#include <string>

#include "platform/ui.h"

namespace editor {

class CCnvtEdit : public ui::ModalForm {
public:
    // The kind names of list 4002, in list order (kinds 1 to 3).
    static constexpr std::array<const char*, 3> kKindNames = {"QM Section File", "QM Document File", "QM Other File"};
    static constexpr int kHelpContext = 35230;

    // The file name shown, the caller's kind variable and the other application's name;
    // the dialog starts as OnInitDialog leaves it.
    CCnvtEdit(std::string fileName, int* kind, std::string program);

    std::string FormName() const override { return "CCnvtEdit"; }
    std::string FormTitle() const override { return "File Not in Quillmark Format"; }
    // Through the installed runner, which works the controls and calls OnOK when OK is
    // pressed; IDCANCEL without one.
    int RunModal() override;

    // OnInitDialog: the texts, the kind from the name's ending and the preselected choice.
    void OnInitDialog();
    // A radio button clicked: 1 converts, 0 opens with the other application.
    void SetConvertChoice(bool convert);
    // OnSelectKind: the list's selected position (0 to 2).
    void OnSelectKind(int position);
    // OnOK: the kind becomes 0 when opening with the other application is chosen.
    void OnOK();

    const std::string& FileName() const { return fileName_; }
    const std::string& OpenText() const { return openText_; }
    bool ConvertChosen() const { return convert_; }
    bool KindListEnabled() const { return convert_; }
    int Kind() const { return *kind_; }

private:
    std::string fileName_;
    int* kind_;
    std::string program_;
    std::string openText_ = "Open this file with another application";
    bool convert_ = false;
};

// The kind a file name proposes and whether converting is preselected for it: ".sec",
// ".tpl", ".prn" kind 1, ".rpt", ".toc" kind 2, ".oth" kind 3, converting; any other kind 3,
// opening.
int ProposedKind(const std::string& fileName, bool* convert);

// Shows the dialog (the program's window on it, working its controls) and returns the
// dialog result, IDOK or IDCANCEL.
using ConvertDialogRunner = std::function<int(CCnvtEdit&)>;
void SetConvertDialogRunner(ConvertDialogRunner runner);

}  // namespace editor
