#pragma once
// The Find Tags dialog (25209) as headless code sees it: the descriptions of the document's
// tags, the tag chosen, the kind of tag sought and where the search starts, with their
// settings FINDTAG, TAGTYPE and ENTIREFILE in section "FIND" of "quillsgml.ini".
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/core/qm_editor_doc.h"
#include "platform/ui.h"

namespace editor::view {

enum TagKind { kBeginTags = 1, kEndTags = 2, kBothTags = 3 };

// The remembered search of Find Tags.
struct FindTagSettings {
    std::string findTag;  // "<NAME>"
    int tagType = kBothTags;
    int entireFile = 1;

    static FindTagSettings Load();
};

class CFindTags : public ui::ModalForm {
public:
    static constexpr int kList = 70;
    static constexpr int kName = 64;
    static constexpr int kBegin = 57;
    static constexpr int kEnd = 58;
    static constexpr int kBoth = 59;
    static constexpr int kFromCursor = 1425;
    static constexpr int kEntireFile = 1430;
    static constexpr int kHelp = 1694;
    static constexpr int kHelpCommand = 34103;

    explicit CFindTags(CQMEditorDoc& doc);
    std::string FormName() const override { return "CFindTags"; }
    std::string FormTitle() const override { return "Find Tags"; }
    int RunModal() override { return win::IDCANCEL; }

    // The descriptions, in the order of the tag table, without DOC, SEC, OTH and "&" names.
    const std::vector<std::string>& Items() const { return items_; }
    // The list's choice: the name shown (field 64) and the tag sought; OK is enabled once
    // a tag is chosen.
    void OnSelectTag(const std::string& description);
    const std::string& Name() const { return name_; }
    bool OkEnabled() const { return !name_.empty(); }
    // OK: FOUNDLAST "3", FINDTAG, ENTIREFILE and TAGTYPE are written.
    void OnOK() const;

    FindTagSettings settings;

private:
    CQMEditorDoc& doc_;
    std::vector<std::string> items_;
    std::string name_;
};

// The Qt layer's dialog; by default the headless class.
void SetFindTagsDialogMaker(std::function<std::unique_ptr<CFindTags>(CQMEditorDoc&)> maker);
std::unique_ptr<CFindTags> MakeFindTagsDialog(CQMEditorDoc& doc);

}  // namespace editor::view
