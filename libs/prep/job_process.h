#pragma once
// Job processing: the whole run of a job or master into its print folder.
#include <cstdint>

#include "libs/abi/records.h"
#include "platform/win_types.h"

namespace qmprep {

// The names of a list of NUL-ended names ended by one more NUL; null for none.
template <class Visit>
void ForEachListed(const char* list, Visit&& visit) {
    if (list == nullptr) return;
    for (const char* name = list; *name != '\0'; name += std::char_traits<char>::length(name) + 1)
        if (!visit(name)) return;
}

// What a run holds from its start to its end (reports, job tables, pools, the progress
// window), given back however it ends.
struct JobScope {
    JobScope() = default;
    JobScope(const JobScope&) = delete;
    JobScope& operator=(const JobScope&) = delete;
    ~JobScope();
};

// Processes the job or master of the record; 1 done, 0 cancelled or without memory. The
// record is the same afterwards.
int32_t ProcessJob(win::HWND owner, PrintFormat& record, const char* workingDirectory, const char* sectionList,
                   const char* templateList);

}  // namespace qmprep
