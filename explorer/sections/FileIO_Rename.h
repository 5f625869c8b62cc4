#pragma once
// Giving a section a new number: its file, pull-table and outline entries, optionally the
// number inside the section and the references to it in the project's other sections; and
// the offer to rename sections just added whose number form differs from the project's.
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"

namespace FileIO {

// True when the section was renamed; prompted skips the confirmation question.
bool RenameSection(const ProjRec& proj, const std::string& oldNumber, const std::string& newNumber, bool changeHeader,
                   bool changeScn, bool changeReferences, bool prompted);

// Offers frmRename, section after section, for the listed numbers whose form is not the
// project's MasterFormat, after one question.
void PromptRenameSections(const ProjRec& proj, SortCollection& sections);

}  // namespace FileIO
