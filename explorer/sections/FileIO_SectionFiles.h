#pragma once
// The last section-file operations: a job's sections refreshed from the projects they came
// from, sections deleted with the pull table and outline brought up to date, and a new
// section made from a template by filling its number and date placeholders.
#include <cstdint>
#include <string>

#include "explorer/base/SortCollection.h"
#include "explorer/projects/ProjRec.h"
#include "platform/win_types.h"

namespace FileIO {

// Copies each listed section again from the source its outline row names; the number of
// sections overwritten. Their titles in job.otl follow the new texts.
std::int16_t OverwriteSections(const ProjRec& job, SortCollection& sections);

// Deletes the listed sections (to the recycle bin; a master's ".cvr" companions too) and
// rebuilds the pull table and a job's outline; the list's count, or 0 when the deletion or
// the rebuilding failed.
std::int32_t DeleteSections(const ProjRec& proj, SortCollection& sections);

// The template's text with its placeholders filled for the number and the date.
std::string FillTemplate(std::string text, const std::string& newNumber, const win::SYSTEMTIME& today);

// Writes the project's section newNumber from the template folder's name + ".tpl"; true
// when written. An existing section's old text goes to the recycle bin.
bool MakeTemplateSection(const std::string& templateName, const std::string& templateFolder,
                         const std::string& newNumber, const ProjRec& proj);

}  // namespace FileIO
