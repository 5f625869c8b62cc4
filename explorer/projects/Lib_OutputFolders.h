#pragma once
// The PDF and Word output folders of a project, the location files that record a folder
// the user chose, moving output files to a newly chosen folder, adopting the old-style
// Word folder, and duplicating a whole project.
//
// Location files hold one folder path, no line end: QmWQLDir.hdr (Word folder) and
// QmPDFDir.hdr (PDF folder) in the project's location-file folder (a job's work folder +
// "\pulldata", a master's work folder), WQLQmDir.hdr (the print folder) in the Word folder.
#include <cstdint>
#include <string>

#include "explorer/projects/ProjRec.h"

namespace OutputFolders {

inline constexpr const char* kWordLocationFile = "QmWQLDir.hdr";
inline constexpr const char* kPdfLocationFile = "QmPDFDir.hdr";
inline constexpr const char* kReverseFile = "WQLQmDir.hdr";

// The project's work folder (Lib::QmWorkDir from the record, connected masters consulted).
std::string WorkFolder(const ProjRec& proj);

// True when the folder is `outer` or lies inside it, compared by whole path components
// and without letter case.
bool LiesWithin(const std::string& folder, const std::string& outer);

}  // namespace OutputFolders

namespace Lib {

// The path of the Word (resp. PDF) location file of the project.
std::string QMWQUILLFile(const ProjRec& proj);
std::string QMPDFFile(const ProjRec& proj);

// The Word folder: the location file's folder when it names an existing one, else the
// work folder + "\prntdata\word\". Not created.
std::string QmWQUILLDir(const ProjRec& proj);

// The PDF folder: the location file's folder when it names an existing one, else the
// print folder + "\pdf". Not created.
std::string QmPDFDir(const ProjRec& proj);

// The path of the reverse file inside the Word folder named by the location file (even
// when that folder is gone), else inside the work folder + "\prntdata\Word".
std::string QMWQLQMFile(const ProjRec& proj);

// Moves the PDF (isPDF) or Word output of CurProj from oldFolder to newFolder (both upper
// case, no trailing backslash) and records newFolder in its location file; kind is "PDF"
// or "Word", workFolder the upper-cased work folder; changed tells that it was stored.
void UpdateProjFolder(std::string oldFolder, std::string newFolder, bool isPDF, bool& oldIsOwnFolder,
                      const std::string& kind, const std::string& workFolder, bool& changed);

}  // namespace Lib

namespace LoadData {

// Adopts the old-style "WordQuill" folders of connected masters and loaded jobs that have
// no Word location file yet; the number of projects adopted.
std::int32_t LookForOldWordQuillFiles();

// Writes the Word location file (into locationFolder) and the reverse file (into
// wordFolder); failures are only warned about.
void Write2WQLLines(const std::string& wordFolder, const std::string& printFolder, const std::string& locationFolder);

}  // namespace LoadData

namespace FileIO {

// Kind codes and actions of CheckAltDir.
constexpr std::int32_t kPdfFolder = 4;
constexpr std::int32_t kWordFolder = 5;
constexpr std::int32_t kAltMove = 1;
constexpr std::int32_t kAltCopy = 2;
constexpr std::int32_t kAltDelete = 3;

// Duplicates the source project into target (Name, PType and path filled in): folders,
// every file and sub folder, outside PDF and Word files into the default folders, no
// location files, and the print configuration renamed. False when its folders could not
// be made (reported) or a file failed to copy.
bool DuplicateProject(const ProjRec& source, const ProjRec& target);

// Moves, copies or (after asking) deletes the project's PDF (kind 4) or Word folder when it
// lies outside the work folder; False after a failure.
bool CheckAltDir(const ProjRec& proj, std::int32_t kind, std::int32_t action, const std::string& target);

}  // namespace FileIO
