#pragma once
// The text form of the submittal register (SUBMREGS.RPT): numbered, ruled lines of fixed
// width, twenty to a page, each page with a head of column titles and a foot of notes.
// The page state restarts with every section; the last page of a job is filled and footed
// when the report closes.
#include <cstdio>
#include <deque>
#include <string>

#include "libs/prep/submittals.h"

namespace qmprep {

// Line 1 of page 1, as every section starts.
void StartRegisterPages();

// The group line of a heading.
void WriteRegisterGroupLine(std::FILE* stream, const char* section, const std::string& heading,
                            const std::string& article);

// The item entries of a group's items: one per citation, or one for an item never cited.
void WriteRegisterItems(std::FILE* stream, const std::deque<SubmittalItem>& items);

// One item entry, its name wrapped over continuation lines; a missing value is blank.
void WriteRegisterItemLine(std::FILE* stream, const std::string& name, const std::string& paragraph,
                           const std::optional<std::string>& classification,
                           const std::optional<std::string>& approver);

// Empty numbered lines up to the 20th and the foot lines, without page break.
void FillRegisterPage(std::FILE* stream);

}  // namespace qmprep
