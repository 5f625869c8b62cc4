#pragma once
// The files of one OK of a job's properties (wjob.hdr, wjob.drv, Wjob2.hdr and the print
// configuration wjob.dft) replaced as one set. Each new file is first written whole under
// its staged name beside the old one; then the marker WJOBSET.PND, naming the set, is
// written, and only then are the staged files renamed over the old ones and the marker
// removed. A process ended before the marker leaves the old set (its staged files are
// thrown away); one ended after it leaves a set that FinishJobFileSet completes.
#include <string>
#include <vector>

#include "explorer/projects/ProjRec.h"
#include "explorer/projects/ProjectHeaders.h"

namespace FileIO {

constexpr const char* kJobFileSetMarker = "WJOBSET.PND";

// The staged name of a job file, in the same folder.
std::string StagedName(const std::string& name);

class JobFileSet {
public:
    explicit JobFileSet(const ProjRec& proj);
    // Staged files of a set never committed are thrown away.
    ~JobFileSet();
    JobFileSet(const JobFileSet&) = delete;
    JobFileSet& operator=(const JobFileSet&) = delete;

    // Writes the three job files of the record under their staged names; false after the
    // box of the file that could not be written.
    bool StageJobInfo(const JobInfo& info);
    // Takes into the set a file the caller has written under StagedName(name) in pulldata,
    // when it is there (the caller's writer reported its own failure).
    void AddStaged(const std::string& name);
    // Writes the marker and puts every staged file in place; false after the box. A failed
    // rename leaves the marker, so the next open of the job finishes the set.
    bool Commit();

private:
    ProjRec proj_;
    std::string folder_;  // the job's pulldata folder
    std::vector<std::string> names_;
    bool committed_ = false;
};

// At the open of a job: completes a set whose marker is there, or throws away the staged
// files of one that never reached it. True when a marker was found.
bool FinishJobFileSet(const ProjRec& proj);

// The names a marker lists that belong to a set, in the order listed; anything else in it
// is ignored.
std::vector<std::string> ParseJobFileSetMarker(const std::string& text);

}  // namespace FileIO
