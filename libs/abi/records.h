#pragma once
// The records that cross between deliverables, in their fixed 8-bit layouts:
// little-endian, no padding; sizes and offsets are checked below.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string>

static_assert(std::endian::native == std::endian::little,
              "the packed records are copied to and from files as they lie in memory");

#pragma pack(push, 1)

// A whole process, print or publish request; also the stored form of the print
// configuration files. Texts are NUL-terminated within their width.
struct PrintFormat {
    int16_t SizeOf;   // 1044 (1024 in a "V3.02" record)
    char Version[6];  // "V4.50"
    char ShortName[14];
    char Title[66];
    char Contract[17];
    char DVXDisc[22];
    char path[265];
    char Header1[128];
    char Header2[128];
    char Footer1[128];
    char Footer2[128];
    int16_t HdrLine;
    int16_t FtrLine;
    int16_t PgStart;
    int16_t AllPages;
    int16_t From;
    int16_t To;
    int16_t copies;
    int16_t Type;     // 1 job, 0 master
    uint32_t Option;  // what to process and print
    uint32_t Format;  // how to format and publish
    char Status[96];
    int16_t iTableFontInc;
    char Name[17];
    char sReserved;
};

// The printer to print on. Handle and Settings are 32-bit values, as the
// platform's handles are.
struct PrinterInfo {
    char Device[260];
    char Driver[260];
    char Port[260];
    uint32_t Handle;
    uint32_t Settings;
    int16_t Status;
    int16_t padding;
};

// One row of a job's cycle grid; fixed texts, padded with blanks or NULs.
struct JobCycle {
    char pct[4];
    char date_recvd[9];
    char date_due[9];
    char date_delvd[9];
    char hours[5];
    char operator_[21];  // "operator" in the stored layout
};

// A job's header file wjob.hdr (jobNfo); fixed texts, padded with blanks or NULs
// and not necessarily NUL-terminated.
struct JobHdrInfo {
    char Title[66];
    char Contract[17];
    char disc[22];
    JobCycle Rev[5];
    char pSpecifier[51];
};

#pragma pack(pop)

static_assert(sizeof(PrintFormat) == 1044);
static_assert(offsetof(PrintFormat, SizeOf) == 0);
static_assert(offsetof(PrintFormat, Version) == 2);
static_assert(offsetof(PrintFormat, ShortName) == 8);
static_assert(offsetof(PrintFormat, Title) == 22);
static_assert(offsetof(PrintFormat, Contract) == 88);
static_assert(offsetof(PrintFormat, DVXDisc) == 105);
static_assert(offsetof(PrintFormat, path) == 127);
static_assert(offsetof(PrintFormat, Header1) == 392);
static_assert(offsetof(PrintFormat, Header2) == 520);
static_assert(offsetof(PrintFormat, Footer1) == 648);
static_assert(offsetof(PrintFormat, Footer2) == 776);
static_assert(offsetof(PrintFormat, HdrLine) == 904);
static_assert(offsetof(PrintFormat, FtrLine) == 906);
static_assert(offsetof(PrintFormat, PgStart) == 908);
static_assert(offsetof(PrintFormat, AllPages) == 910);
static_assert(offsetof(PrintFormat, From) == 912);
static_assert(offsetof(PrintFormat, To) == 914);
static_assert(offsetof(PrintFormat, copies) == 916);
static_assert(offsetof(PrintFormat, Type) == 918);
static_assert(offsetof(PrintFormat, Option) == 920);
static_assert(offsetof(PrintFormat, Format) == 924);
static_assert(offsetof(PrintFormat, Status) == 928);
static_assert(offsetof(PrintFormat, iTableFontInc) == 1024);
static_assert(offsetof(PrintFormat, Name) == 1026);
static_assert(offsetof(PrintFormat, sReserved) == 1043);

static_assert(sizeof(PrinterInfo) == 792);
static_assert(offsetof(PrinterInfo, Device) == 0);
static_assert(offsetof(PrinterInfo, Driver) == 260);
static_assert(offsetof(PrinterInfo, Port) == 520);
static_assert(offsetof(PrinterInfo, Handle) == 780);
static_assert(offsetof(PrinterInfo, Settings) == 784);
static_assert(offsetof(PrinterInfo, Status) == 788);
static_assert(offsetof(PrinterInfo, padding) == 790);

static_assert(sizeof(JobCycle) == 57);
static_assert(offsetof(JobCycle, pct) == 0);
static_assert(offsetof(JobCycle, date_recvd) == 4);
static_assert(offsetof(JobCycle, date_due) == 13);
static_assert(offsetof(JobCycle, date_delvd) == 22);
static_assert(offsetof(JobCycle, hours) == 31);
static_assert(offsetof(JobCycle, operator_) == 36);

static_assert(sizeof(JobHdrInfo) == 441);
static_assert(offsetof(JobHdrInfo, Title) == 0);
static_assert(offsetof(JobHdrInfo, Contract) == 66);
static_assert(offsetof(JobHdrInfo, disc) == 83);
static_assert(offsetof(JobHdrInfo, Rev) == 105);
static_assert(offsetof(JobHdrInfo, pSpecifier) == 390);

// The header files of masters and jobs, read by the explorer and the libraries alike.
#pragma pack(push, 1)

// wmaster.hdr, 2692 bytes. Fixed texts are padded with blanks or NULs, not NUL-terminated.
struct MasterInfo {
    int16_t SubType;  // 1 unified submittal formatting; follows newsubfm.hdr on reading
    char Title[70];
    char Spare[8];  // carried unchanged
    char SubFmt[2];
    char Version[10];
    char disc[22];
    char pSpecifier[50];
    char DivSpecs0to16[510];
    char Comments[1024];
    int32_t ViewPrefs;
    char DivSpecs17to49[990];
};

// wjob.drv, 17 bytes.
struct JobDrvInfo {
    char Spare1[2];
    char Spare2[2];
    char Spare3[2];
    char DefMaster[9];  // NUL-padded; nine characters fill it with no NUL after
    char SubFmt[2];
};

#pragma pack(pop)

static_assert(sizeof(MasterInfo) == 2692);
static_assert(offsetof(MasterInfo, SubType) == 0);
static_assert(offsetof(MasterInfo, Title) == 2);
static_assert(offsetof(MasterInfo, Spare) == 72);
static_assert(offsetof(MasterInfo, SubFmt) == 80);
static_assert(offsetof(MasterInfo, Version) == 82);
static_assert(offsetof(MasterInfo, disc) == 92);
static_assert(offsetof(MasterInfo, pSpecifier) == 114);
static_assert(offsetof(MasterInfo, DivSpecs0to16) == 164);
static_assert(offsetof(MasterInfo, Comments) == 674);
static_assert(offsetof(MasterInfo, ViewPrefs) == 1698);
static_assert(offsetof(MasterInfo, DivSpecs17to49) == 1702);

static_assert(sizeof(JobDrvInfo) == 17);
static_assert(offsetof(JobDrvInfo, Spare1) == 0);
static_assert(offsetof(JobDrvInfo, Spare2) == 2);
static_assert(offsetof(JobDrvInfo, Spare3) == 4);
static_assert(offsetof(JobDrvInfo, DefMaster) == 6);
static_assert(offsetof(JobDrvInfo, SubFmt) == 15);

// wjob2.hdr: the 865 fixed bytes of JobOthHead, the comments as a 16-bit length and
// their bytes, then 990 fixed bytes. JobOthInfo holds the whole file; the comments vary in
// length, so the file is read and written piece by piece.
#pragma pack(push, 1)
struct JobOthHead {
    int16_t SubType = 0;
    char Location[50] = {};
    char CoverFlag[1] = {};  // "1" a cover page file is attached
    char CoverFile[256] = {};
    char SpareDigit[1] = {};  // carried unchanged
    int32_t ViewPrefs = 0;
    char Status[1] = {};  // review status digit 0 to 6
    char AmdLevel[30] = {};
    char NextDue[10] = {};
    char DivSpecs0to16[510] = {};
};
#pragma pack(pop)

static_assert(sizeof(JobOthHead) == 865);
static_assert(offsetof(JobOthHead, SubType) == 0);
static_assert(offsetof(JobOthHead, Location) == 2);
static_assert(offsetof(JobOthHead, CoverFlag) == 52);
static_assert(offsetof(JobOthHead, CoverFile) == 53);
static_assert(offsetof(JobOthHead, SpareDigit) == 309);
static_assert(offsetof(JobOthHead, ViewPrefs) == 310);
static_assert(offsetof(JobOthHead, Status) == 314);
static_assert(offsetof(JobOthHead, AmdLevel) == 315);
static_assert(offsetof(JobOthHead, NextDue) == 345);
static_assert(offsetof(JobOthHead, DivSpecs0to16) == 355);

struct JobOthInfo : JobOthHead {
    std::string Comments;  // at most 65535 bytes are stored
    char DivSpecs17to49[990] = {};
};
