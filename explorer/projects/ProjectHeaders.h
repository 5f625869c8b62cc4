#pragma once
// The header files of masters and jobs and the records that carry them: wmaster.hdr
// (MasterInfo), wjob.hdr (JobHdrInfo, the variable jobNfo), wjob.drv (JobDrvInfo) and
// wjob2.hdr (JobOthInfo), the job record JobInfo assembled from the three job files, the
// view-preference word, the marker files of a master, the stored titles of listed projects
// and the path of a project's last print configuration. The byte layouts are binding for
// the libraries that read the same files: little-endian, no padding.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/Print_Trim.h"
#include "explorer/projects/ProjRec.h"
#include "libs/abi/records.h"

// A wmaster.hdr shorter than this holds no ViewPrefs.
constexpr std::size_t kMasterNoViewPrefsLength = 1702;

// A job as the explorer holds it, assembled from its three files.
struct JobInfo {
    std::int16_t SubType = 0;
    std::string Title;
    std::string Contract;
    std::string disc;
    JobCycle Rev[5] = {};  // as read, not trimmed
    std::string pSpecifier;
    std::string Spare1, Spare2, Spare3;
    std::string DefMaster;
    std::string SubFmt;
    std::string Location;
    std::string CoverFlag;
    std::string CoverFile;  // all 256 characters, not trimmed
    std::int16_t SpareDigit = 0;
    std::int32_t ViewPrefs = 0;
    std::int16_t Status = 0;
    std::string AmdLevel;
    std::string NextDue;
    std::string DivSpecs0to16;
    std::string Comments;
    std::string DivSpecs17to49;
};

// The bits of a project's view-preference word that the explorer sets; all others are
// carried unchanged.
namespace ViewPrefs {
constexpr std::int32_t English = 0x2;
constexpr std::int32_t Metric = 0x4;  // neither English nor Metric: both units
constexpr std::int32_t AlphaNumbering = 0x8000;
constexpr std::int32_t MF2010 = 0x10000000;
constexpr std::int32_t Revisions = 0x20000000;
constexpr std::int32_t PrintWithView = 0x40000000;
}  // namespace ViewPrefs

// The submittal register format codes stored in SubFmt.
struct SubmittalFormat {
    const char* code;
    const char* name;
};
constexpr SubmittalFormat kSubmittalFormats[] = {{"1", "Dret"}, {"2", "Bexo"}, {"3", "Vora"}, {"4", "RVDM"}};
// The format's name for a code (trimmed), or the empty text for an unknown code.
std::string SubmittalFormatName(std::string_view code);

// The marker files of a master, in its own folder.
constexpr const char* kMF2004Marker = "mf2004.hdr";
constexpr const char* kNewSubFmMarker = "newsubfm.hdr";

// Fixed texts of the records: the raw field, the field cut at its first NUL and trimmed,
// and a text stored left-aligned, cut to the width or padded with `pad` (' ' or '\0').
template <std::size_t N>
std::string FieldBytes(const char (&field)[N]) {
    return std::string(field, N);
}
template <std::size_t N>
std::string FieldText(const char (&field)[N]) {
    return Print::MyTrim(std::string(field, N));
}
template <std::size_t N>
void SetField(char (&field)[N], std::string_view text, char pad) {
    const std::size_t n = text.size() < N ? text.size() : N;
    std::memcpy(field, text.data(), n);
    std::memset(field + n, static_cast<unsigned char>(pad), N - n);
}

namespace Projects {
// Set when the master header read last was too short to hold ViewPrefs.
bool& bDefaultViewPrefs();
}  // namespace Projects

// The byte layouts of the header files. Decoding a short input reads its missing bytes
// as zero.
namespace HeaderBytes {
std::string Encode(const MasterInfo& info);
std::string Encode(const JobHdrInfo& info);
std::string Encode(const JobDrvInfo& info);
std::string Encode(const JobOthInfo& info);
void Decode(std::string_view bytes, MasterInfo& info);
void Decode(std::string_view bytes, JobHdrInfo& info);
void Decode(std::string_view bytes, JobDrvInfo& info);
void Decode(std::string_view bytes, JobOthInfo& info);
}  // namespace HeaderBytes

namespace FileIO {

// The record of wmaster.hdr's bytes with its title trimmed, as GetMasterInfo reads it
// before the marker files and the length have their say.
void MasterInfoOf(std::string_view bytes, MasterInfo& info);
// Reads wmaster.hdr from the folder (empty: the master's work folder); SubType and the
// MasterFormat bit follow the marker files; false for a missing file, leaving the record.
bool GetMasterInfo(const ProjRec& proj, MasterInfo& info, const std::string& workFolder);
// Writes wmaster.hdr into the master's work folder and then the markers; the result of
// Lib::SetMasterSubType, false after a write error.
bool SetMasterInfo(const ProjRec& proj, const MasterInfo& info);

void GetJobHdrInfo(const ProjRec& proj, JobHdrInfo& jobNfo);
// Replaces wjob.hdr (resp. wjob2.hdr, wjob.drv) whole; false, after the error box, when the
// new record could not be written or put in place, the old file then staying as it was.
bool SetJobHdrInfo(const ProjRec& proj, const JobHdrInfo& jobNfo);
void GetJobDrvInfo(const ProjRec& proj, JobDrvInfo& info);
bool SetJobDrvInfo(const ProjRec& proj, const JobDrvInfo& info);
// jobFolder empty: the project's path.
bool GetJobOthInfo(const ProjRec& proj, JobOthInfo& info, const std::string& jobFolder);
bool SetJobOthInfo(const ProjRec& proj, const JobOthInfo& info);
// The job record of its three files' records, as GetJobInfo assembles it.
JobInfo JobInfoOf(const JobHdrInfo& hdr, const JobDrvInfo& drv, const JobOthInfo& oth);
void GetJobInfo(const ProjRec& proj, JobInfo& info);
// True when all three job files were written; all three are always attempted.
bool SetJobInfo(const ProjRec& proj, const JobInfo& info);

// One job file of a record: its name in the job's pulldata folder, its new bytes (wjob.drv
// keeping the tail of a longer old file) and the opening of the box reporting a failed write.
struct JobFileWrite {
    const char* name;
    std::string bytes;
    const char* writeIntro;
    const char* separator;
};
// The three job files of the record, as SetJobInfo writes them.
std::vector<JobFileWrite> JobFileWrites(const ProjRec& proj, const JobInfo& info);
// The critical box of a failed job file write, after the pending error.
void ShowJobWriteError(const std::string& intro, const char* separator);

std::string GetProjectTitle(const ProjRec& proj, const std::string& workFolder);
std::int32_t GetProjectViewPrefs(const ProjRec& proj, const std::string& workFolder);
// 0x10000000 when the project uses MasterFormat 2010, else 0.
std::int32_t GetProjectMF(const ProjRec& proj);
// The ViewPrefs of a connected master or known job by name, -1 when not found.
std::int32_t GetMasterJobViewPrefs(const std::string& name);

// Refreshes the project's default print configuration, and LASTPRNT.DFT when present,
// from its header.
void SavePrntHdrInfo(const ProjRec& proj);
// Loads one print configuration of the project (file empty: the default one) with the
// project's name, path and header texts, and stores it back in the work folder; the
// explorer's current print format holds it afterwards.
void RefreshPrintConfig(const ProjRec& proj, const std::string& workFolder, JobHdrInfo& jobNfo,
                        const std::string& file);
std::string GetLastPrntPath(const ProjRec& proj);

}  // namespace FileIO

namespace Lib {

// The stored title of the job (projType non-zero) at the index of gJobs or of the master at
// the index of gCnMasters, read from its header when forced or not yet checked.
std::string UpdateCProjTitle(std::int32_t index, std::int32_t projType, bool force);
// The job's SubType from wjob2.hdr in the folder, -1 when it cannot be read.
std::int16_t GetSubType(const std::string& jobFolder);
bool SetMasterSubType(const ProjRec& proj, const MasterInfo& info);
bool SetMasterMF(const ProjRec& proj, std::int32_t viewPrefs);
// Writes the marker (when missing) with the text, the date and the time, or removes it
// for an empty text; true when done or nothing is to be done.
bool SetMasterFileText(const ProjRec& proj, const std::string& fileName, const std::string& text);

}  // namespace Lib
