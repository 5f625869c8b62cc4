#pragma once
// Creating, copying and renaming the folders of projects.
#include <cstdint>
#include <string>

#include "explorer/projects/ProjRec.h"

namespace FileIO {

// Creates the project folder (all levels), its "prntdata" and, for a job, its "pulldata";
// an empty path takes the record's path and type, given back. True when nothing failed.
bool MakeProjectDirs(const ProjRec& proj, std::string& path, std::int32_t& pType);

// True when the folder exists or one level could be made (failure reported).
bool ChkCreatFolder(const std::string& path);

// Shell operations of CopyFolderContents.
constexpr std::int32_t kMoveFiles = 1;
constexpr std::int32_t kCopyFiles = 2;

// Moves or copies the entries of the source folder into the target: files whose names end
// with nameEnding (any file for ""), sub folders when includeSubfolders (a skipped one sets
// foundSubfolder), with sectionNamesOnly only entries named like sections. False when a
// transfer or an error failed; a missing source, or a missing target left uncreated, is
// no failure.
bool CopyFolderContents(std::string& source, std::string target, bool& foundSubfolder, const std::string& nameEnding,
                        bool includeSubfolders, bool sectionNamesOnly, std::int32_t operation, bool askBeforeCreating);

// Renames the project folder in place to the new name; true on success.
bool RenameProjectDir(const std::string& folderPath, const std::string& projName, const std::string& newName);

}  // namespace FileIO
