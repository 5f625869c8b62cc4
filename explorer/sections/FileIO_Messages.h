#pragma once
// The message box and the project wording the section file operations share.
#include <string>

#include "explorer/projects/ProjRec.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/ui.h"

namespace FileIO {

// A message box, titled "Quillmark" unless told otherwise; the button pressed.
inline int Box(const std::string& text, win::UINT type, const std::string& title = "Quillmark") {
    return ui::ShowMessage(text, title, type);
}

// "Master Name" or "Job Name", as the project is named in messages.
inline std::string ProjectWords(const ProjRec& proj) { return Lib::ProjType(proj, true) + proj.Name; }

}  // namespace FileIO
