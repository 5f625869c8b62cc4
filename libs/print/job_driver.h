#pragma once
// The print job driver: a job's or master's prepared files printed from its print folder in
// their fixed order, each when the Option word asks for it, then the submittal register; one
// tagged file printed on its own; one file of the running job. The job's state is
// module-wide, and a job started while one runs is refused.
#include <cstdint>
#include <string>

#include "libs/abi/records.h"
#include "platform/win_types.h"

namespace qmprint {

// Prints the job, master or folder of `format`: 1, or the first negative code a file,
// the register or the job itself gave (each reported as it happened).
int32_t PrintJob(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* sections,
                 const char* templates, int32_t isJob, const char* workDir);

// Prints the tagged file `path` of `format`: 1 when it printed, 0 for bad parameters or a
// failed file.
int32_t PrintDiskFile(win::HWND owner, const PrinterInfo* info, PrintFormat* format, const char* workDir);

// Prints one tagged file on the running job's printer from page counter `firstPage`: the
// counter after its last page, or a negative code; outside a job -1 (reported).
int32_t PrintFile(win::HWND owner, const char* path, int32_t firstPage, PrintFormat* format,
                  const PrintFormat* override_, bool skipHeaderFooter);

// The print folder and the progress title of a job (1), master (0) or other folder.
struct JobPaths {
    std::string printFolder;
    std::string title;
};
JobPaths SetJobPaths(int type, const char* path, const char* name, const char* workDir);

}  // namespace qmprint
