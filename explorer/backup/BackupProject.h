#pragma once
// Backing up a job, a master, the supplemental reference file or section templates: the
// checks of the destination, the size estimate, the copy into a folder or onto a disk set,
// and the zip of a temporary copy into one archive.
#include <cstdint>
#include <string>
#include <vector>

#include "explorer/backup/BackupSession.h"
#include "explorer/backup/BackupSettings.h"
#include "explorer/projects/ProjRec.h"

namespace Backup {

// What the Backup page selects.
struct Selection {
    enum class Kind { None, Master, Job, SuppRef, Templates };
    struct Template {
        std::string name;    // the list text
        std::string folder;  // the fourth column
    };
    Kind kind = Kind::None;
    ProjRec project;                  // Name (the list text), PType and path for a project
    std::vector<Template> templates;  // the selected templates, in list order
    bool processed = false;           // "Processed Files"
    bool pdf = false;                 // "PDF Files"
    bool word = false;                // "Word Files"
};

struct Request {
    std::string destination;     // the "Backup Path:" text
    bool normal = true;          // Normal Format, else Archive (Zip) Format
    bool deleteAll = false;      // "Delete Existing Files in Backup Directory"
    bool cannedRestore = false;  // a canned restore is preset: "Backup Dir" is not stored
    Selection selection;
};

// GetBackSize: the estimate in bytes, each file rounded up to 512.
std::int64_t GetBackSize(const Selection& selection);

// BackupData: names, clears or protects the destination, writes the information file,
// copies and (for a zip) zips. newName gets the file name reported to the user.
bool BackupData(Session& session, const Request& request, std::int64_t size, std::string& newName);

// BackupAll: the whole backup from the OK button, its questions, messages and settings.
bool BackupAll(Session& session, const Request& request);

}  // namespace Backup
