#pragma once
// The Insert Tag dialog (25211) as headless code sees it: the descriptions of the tags
// that may be inserted, and the tag text of the one chosen.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

class CTag : public ui::ModalForm {
public:
    static constexpr int kList = 70;
    static constexpr int kName = 64;

    // `xml`: the editor writes the XML form (USEXMLFORMAT).
    CTag(CQMEditorDoc& doc, bool xml);
    std::string FormName() const override { return "CTag"; }
    std::string FormTitle() const override { return "Insert Tag"; }
    int RunModal() override { return win::IDCANCEL; }

    // The descriptions, in the order of the tag table.
    const std::vector<std::string>& Items() const { return items_; }
    // The list's choice: the name shown (field 64) and the tag text; empty for none.
    void OnSelectTag(const std::string& description);
    const std::string& Name() const { return name_; }
    const std::string& TagText() const { return tagText_; }

private:
    CQMEditorDoc& doc_;
    bool xml_;
    std::vector<std::string> items_;
    std::string name_;
    std::string tagText_;
};

// The tag text of a tags bar button (32767 to 32798); null for another command.
const char* TagBarTagText(int command);

// The Qt layer's dialog; by default the headless class.
void SetTagDialogMaker(std::function<std::unique_ptr<CTag>(CQMEditorDoc&, bool)> maker);
std::unique_ptr<CTag> MakeTagDialog(CQMEditorDoc& doc, bool xml);

}  // namespace editor::view
