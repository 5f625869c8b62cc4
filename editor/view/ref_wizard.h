#pragma once
// The Reference Wizard (25224) without its window: the lists within reach (open files,
// the registered masters' lists, the supplemental and agencies' lists) grouped as the
// wizard's tree shows them, each loaded when first chosen, the status texts, and the
// markup built for the chosen organization or identifiers in the caller's mode.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "editor/core/reference_list.h"
#include "platform/win_types.h"

namespace editor {
class CQMEditorDoc;
}

namespace editor::view {

class RefWizard {
public:
    enum Mode { kReference = 0, kOrganization = 1, kIdentifier = 2, kTitle = 3 };
    enum Group { kOpenFiles = 0, kMasters = 1, kOtherFiles = 2 };
    static constexpr const char* kGroupLabels[3] = {"Open Files", "Master Reference Lists", "Other Files"};
    static constexpr int kFlagEmptyTags = 1;
    static constexpr int kFlagDontShow = 2;
    static constexpr int kHelpContext = 35224;
    // Images: group closed/selected, list, checking list, organization, identifier.
    static constexpr int kImageGroup = 0, kImageList = 2, kImageChecking = 4, kImageOrganization = 6,
                         kImageIdentifier = 8;

    struct Item {
        std::string label;
        std::string path;  // the list file, lower-cased
        Group group = kOpenFiles;
        CQMEditorDoc* doc = nullptr;  // an open file
        int image = kImageList;
        QmRef* list = nullptr;
        bool tried = false;
    };

    // The document and caret the markup goes to; `openDocuments` the other open files.
    RefWizard(CQMEditorDoc* doc, int caret, int mode, std::vector<CQMEditorDoc*> openDocuments);

    int Mode() const { return mode_; }
    std::string Caption() const;
    const std::vector<Item>& Items() const { return items_; }
    // The item the wizard starts on and whether "Other Files" opens too.
    int InitialItem() const;
    bool OpenOtherFiles() const { return inJob_; }
    // The list of an item: cached ones at once, others loaded now (waiting); null when
    // none results, with the status "Unable to load references from ...".
    QmRef* ListOf(int item, std::string& status);
    // A list already at hand (cached, or an open file's built list), without loading.
    QmRef* ListAtHand(int item);

    static std::string FilesStatus(int count);
    static std::string OrganizationsStatus(int count, const QmRef* list);
    static std::string IdentifiersStatus(int count, const ORGRECORD& organization);
    static std::string LoadingStatus(const std::string& path);

    // The REF around the caret and the text of its ORG before the caret.
    bool InsideReference() const { return insideRef_; }
    const std::string& ReferenceOrganization() const { return refOrg_; }
    // Whether several identifier rows may be selected.
    bool MultipleIdentifiers() const { return mode_ == kReference || (mode_ == kIdentifier && insideRef_); }

    // The markup for the organization and the identifiers chosen (in row order); asks
    // about a conflicting organization (No empties it). The chosen records are kept for
    // the caller in mode 2 outside a REF.
    std::string BuildMarkup(const ORGRECORD* organization, const std::vector<const KEYRECORD*>& keys);
    // "You have not selected a reference... yet", with the mode's word.
    void ShowNoSelection() const;
    const KEYRECORD* ChosenKey() const { return chosenKey_; }
    const ORGRECORD* ChosenOrganization() const { return chosenOrg_; }

    // The stored rectangle ("Ref_left" to "Ref_bottom" of "QMEditor"), when it applies to
    // a dialog of that designed width; stored on OK.
    static std::optional<win::RECT> StoredPlacement(int designedWidth);
    static void StorePlacement(const win::RECT& rect);

private:
    void AddItems(const std::vector<CQMEditorDoc*>& openDocuments);
    void FindCaretReference(int caret);

    CQMEditorDoc* doc_;
    int mode_;
    bool inJob_ = false;
    bool insideRef_ = false;
    std::string refOrg_;
    std::string checkingPath_;
    std::vector<Item> items_;
    const KEYRECORD* chosenKey_ = nullptr;
    const ORGRECORD* chosenOrg_ = nullptr;
};

// The wizard's window runner (the Qt layer installs it): IDOK with the markup and the
// flags word, IDCANCEL with the markup empty.
using RefWizardRunner = std::function<int(RefWizard&, std::string& markup, int& flags)>;
void SetRefWizardRunner(RefWizardRunner runner);
int RunRefWizard(RefWizard& wizard, std::string& markup, int& flags);

}  // namespace editor::view
