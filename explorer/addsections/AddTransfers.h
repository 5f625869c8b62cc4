#pragma once
// Turning the wizard's choices into pending rows of the contents list: sections and
// documents chosen from the lists, a template with its new number or name, and files of a
// browsed folder. Each item is refused, reported as a repeat, or, after the user agrees,
// made an overwrite (same source) or a deletion beside a new addition (another source).
// Nothing on disk changes here.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/addsections/AddContents.h"
#include "explorer/addsections/AddSourceLists.h"

namespace AddSecs {

// The project being filled, as the transfers see it.
struct TransferTarget {
    ProjRec proj;
    std::int32_t subType = 0;
    std::string sectionFolder;  // without a trailing "\"
};

// One chosen template row of the Templates page.
struct TemplateChoice {
    std::string name;
    std::string title;
    std::string folder;
    std::string ext = ".tpl";
};

// Transfer_SelectedSections_ToOutline: the selected rows of the item list; the marks of
// added numbers are set in items. True when a row became marked (the legend shows).
bool TransferSelectedSections(ContentsList& contents, std::vector<ItemRow>& items, const TransferTarget& target);
// Transfer_SelectedOthDocs_ToOutline.
bool TransferSelectedOthDocs(ContentsList& contents, std::vector<ItemRow>& items, const TransferTarget& target);
// Transfer_SelectedSecTemplate_ToOutline: false keeps the typed number for another try.
bool TransferSecTemplate(ContentsList& contents, const TemplateChoice& choice, std::string number,
                         const TransferTarget& target);
// Transfer_SelectedOthDocTemplate_ToOutline.
bool TransferOthDocTemplate(ContentsList& contents, const TemplateChoice& choice, const std::string& name,
                            const TransferTarget& target);
// Transfer_FileSections_ToOutline and Transfer_FileOthDocs_ToOutline: the chosen files of
// the folder, the source shown as the drive's first two characters and "\...".
void TransferFileSections(ContentsList& contents, const std::string& folder, const std::vector<std::string>& files,
                          const std::string& drive, const TransferTarget& target);
void TransferFileOthDocs(ContentsList& contents, const std::string& folder, const std::vector<std::string>& files,
                         const std::string& drive, const TransferTarget& target);

}  // namespace AddSecs
