#pragma once
// The batch runs over the sections of a master or job that renumber them or convert them
// to automatic numbering, each writing its status log.
#include <cstdint>

#include "platform/win_types.h"

namespace qmprep {

// Renumbers the sections of `names` (NUL-ended names without extension, at most `count`)
// in `folder` that use fixed numbering, logging to renum.log in `logFolder`: the number
// that succeeded (renumbered and written, or already automatic); -1 when the log cannot
// be created.
int32_t RenumberSections(win::HWND owner, const char* logFolder, const char* folder, const char* names, int32_t count);

// Converts the sections to automatic numbering, logging to QMAutoConvert.log: the number
// converted and written; -1 when the log cannot be created.
int32_t ConvertSections(win::HWND owner, const char* logFolder, const char* folder, const char* names, int32_t count);

}  // namespace qmprep
