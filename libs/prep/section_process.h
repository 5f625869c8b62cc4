#pragma once
// The pipeline of one section or template of a job or master: loads its text, copies
// the files it includes into the print folder, hides deleted text, notes and the other
// system of units from the analysis, numbers it, runs the checks the Option word asks
// for, writes its tables of contents and finally its print file.
#include <cstdint>

#include "libs/abi/records.h"

namespace qmprep {

struct SectionFolders {
    const char* source;
    const char* print;
    bool userFile = false;  // the output is the user's section file, not a print file
};

// 0 when the source cannot be loaded; else 1 when the print file was written or none was
// asked for, 0 when it could not be written.
int32_t ProcessSection(const char* name, PrintFormat& record, const char* sourceFormat, const char* printFormat,
                       const SectionFolders& folders, bool removeUnused);

// Copies the files that include tags outside masked text name from the source folder to
// the print folder, byte for byte; a name that is not a bare file name is skipped.
void CopyIncludeFiles(const char* text, const char* sourceFolder, const char* printFolder);

// Whether a name (an extension beginning with a letter ignored) is the submittal
// procedures section (01300, 01330, 01 33 00) or the reference sources section (01090,
// 01420, 01 42 00).
bool IsSubmittalProceduresSection(const char* name);
bool IsReferenceSourcesSection(const char* name);

}  // namespace qmprep
