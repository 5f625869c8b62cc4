#pragma once
// The template manager's model: the texts and help contexts of each template kind, and the
// list of one kind's templates of every working directory with its sort order and the
// deletion of a row's file.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/addsections/AddSourceLists.h"
#include "explorer/addsections/SectionTemplate.h"

namespace AddSecs {

// What the manager and its dialogs show for a template kind.
struct TemplateKindTexts {
    const char* caption;
    const char* newTip;
    const char* editTip;
    const char* copyTip;
    const char* deleteTip;
    std::int32_t managerHelp;
    const char* newCaption;
    std::int32_t newHelp;
    std::int32_t copyHelp;
};
// Kind 2 gives the document texts, any other kind those of section templates.
const TemplateKindTexts& KindTexts(int kind);

enum class TemplateColumn { Template = 0, Title = 1, Modified = 2, Path = 3 };

class TemplateList {
public:
    int kind = kSectionTemplate;
    std::vector<TemplateRow> rows;
    int selected = -1;  // the selected row, -1 for none

    // Fills the list with the kind's templates; nothing selected.
    void Load();
    // Edit, Copy and Delete are enabled while a row is selected.
    bool RowChosen() const { return selected >= 0 && selected < static_cast<int>(rows.size()); }
    // A header click: the order reversed and the rows sorted by that column's text.
    void ColumnClick(TemplateColumn column);
    // Asks about the selected row and deletes its file; true when the row went.
    bool DeleteSelected();

private:
    bool descending_ = false;
};

// The texts of a row in the list's column order.
std::vector<std::string> ColumnTexts(const TemplateRow& row);

}  // namespace AddSecs
