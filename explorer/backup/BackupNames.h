#pragma once
// How a backup names its files, both ways: "<backup name>_<type letter>" and an ending
// (".QMB" for the information file, ".qmb" or ".zip" for the backup itself, a count before
// ".zip" for a further archive of one name), and the information file's name read back out
// of an archive's name; the type letters and the project kinds they stand for.
#include <string>

namespace Backup {

// The type letter of a kind: "J" for a Job, "M" for a Master, "S" for a supplemental
// reference (any kind naming "SUPP"), else "T" for templates.
std::string TypeLetter(const std::string& kind);

// The kind a type letter stands for ("Job", "Master", "Supplemental Reference",
// "Template"); empty for any other letter.
std::string TypeWord(const std::string& letter);

// A backup file's name: name + "_" + type + ending.
std::string BackupFileName(const std::string& name, const std::string& type, const std::string& ending);

// The information file's name: name + "_" + type + ".QMB".
std::string GetBackFileName(const std::string& sBckNam, const std::string& sibType);

// The information file's name inside an archive: the archive's name up to its first "_"
// and one character more, then ".QMB"; empty for a name without "_".
std::string InfoNameOfArchive(const std::string& archiveName);

}  // namespace Backup
