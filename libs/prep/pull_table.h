#pragma once
// A master's folder before release: its section list PULL.TBL made from the section files
// with their titles, the MasterFormat 2004 mark voted from the section names, and the
// submittal-format meta tag put into every section.
#include <cstdint>
#include <string>

namespace qmprep {

// "Www Mmm dd hh:mm:ss yyyy": the local time in the run-time library's standard form.
std::string TimeText();

// The option bits GeneratePullTable reads: no PULL.TBL is written, and a master's section
// names vote on the MasterFormat 2004 mark.
inline constexpr uint32_t kNoTable = 0x8000000;
inline constexpr uint32_t kVote = 0x4000000;

// Writes PULL.TBL of the section files of `sourceFolder` into `targetFolder` (not with
// kNoTable); for a master each line carries the section's title, and with kVote the names
// vote on mf2004.hdr.
void GeneratePullTable(const char* sourceFolder, const char* targetFolder, bool showStep, bool isMaster,
                       uint32_t option);

// Puts the wanted submittal-format mark (mode 1 the new one, else the old one) into the
// first `count` sections of the folder list of `folder`, taking the other one out; with
// `writeHeader`, records the choice in newsubfm.hdr when every section took it.
void MarkSubmittalFormat(const char* folder, int32_t count, int32_t mode, bool writeHeader, bool showStep);

}  // namespace qmprep
