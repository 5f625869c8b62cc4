/*
 * Composes backup file names and maps type letters to project kinds and back. TypeLetter always
 * gives a letter, with "T" for whatever it does not recognise, while TypeWord answers an unknown
 * letter with an empty string.
 */
#include "explorer/backup/BackupNames.h"

#include "platform/cp1252.h"

namespace Backup {

namespace {

constexpr const char* kInfoEnding = ".QMB";

}  // namespace

std::string TypeLetter(const std::string& kind) {
    if (kind == "Job") return "J";
    if (kind == "Master") return "M";
    return win::FoldCase(kind).find("SUPP") != std::string::npos ? "S" : "T";
}

std::string TypeWord(const std::string& letter) {
    if (letter == "J") return "Job";
    if (letter == "M") return "Master";
    if (letter == "S") return "Supplemental Reference";
    if (letter == "T") return "Template";
    return {};
}

std::string BackupFileName(const std::string& name, const std::string& type, const std::string& ending) {
    return name + "_" + type + ending;
}

std::string GetBackFileName(const std::string& sBckNam, const std::string& sibType) {
    return BackupFileName(sBckNam, sibType, kInfoEnding);
}

std::string InfoNameOfArchive(const std::string& archiveName) {
    const std::size_t bar = archiveName.find('_');
    if (bar == std::string::npos || bar + 1 >= archiveName.size()) return {};
    // For "ABC_J2.zip" the bar is at 3, so five characters stay and the count is dropped:
    // "ABC_J.QMB".
    return archiveName.substr(0, bar + 2) + kInfoEnding;
}

}  // namespace Backup
