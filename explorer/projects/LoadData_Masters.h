#pragma once
// The connected masters in the settings: section "Masters" of the settings store (the
// truth) and its copy in the main settings file (sections [Masters] and [MSTRINFO]) kept
// while "Keep16Current" is on (WorkDirSettings::Keep16Current); the default (primary)
// master; rebuilding gCnMasters.
#include <cstdint>
#include <string>
#include <vector>

namespace Projects {

// The default master's name, set at start-up from FileIO::GetDefMaster.
std::string& sDefMaster();

}  // namespace Projects

namespace FileIO {

// The "Default Master" of the settings, else (then stored) "DEFMSTR" of [MSTRINFO] in the
// main settings file, at most 11 characters; may be empty.
std::string GetDefMaster();
// Upper-cases sDefMaster and stores it; false only when the main settings file write fails.
bool SaveDefMaster();
// Stores the master of that folder (key its upper-cased folder name, value the folder with
// freshly measured attribute letters); makes a read-only master's shadow work folder.
bool SaveMasterInfo(const std::string& folder);
// Replaces the whole "Masters" section by the masters of the folders and the default master
// (none when empty) in one step, then does what SaveMasterInfo does besides the settings for
// each; the main settings file's copy is rewritten when "Keep16Current" is on.
bool ReplaceMasters(const std::vector<std::string>& folders, const std::string& defaultMaster);
// Removes the master's entry; false (nothing removed) for the stored default master.
bool RemoveMaster(const std::string& name);

}  // namespace FileIO

namespace LoadData {

// Rebuilds gCnMasters from the settings, keeping FoundFiles and LastFound of the masters
// that stay connected.
void ReadMasters();
// Connects the masters of [MASTERS] in the main settings file and copies them into the
// settings; messages for missing folders and name clashes when showMessages is not 0.
// Returns the number of keys read.
std::int16_t ReadMastersFromINI(std::int16_t showMessages);

}  // namespace LoadData
