/*
 * Checks the header files of jobs and masters byte by byte against the records that are read from
 * and written to them. A test puts files on the sandbox's host disk, calls the readers or writers,
 * and compares host bytes or decoded records. The fixture clears the process-wide project lists,
 * flags and armed faults before a test and, at its end, checks that the expected message boxes
 * were used up. Parameterised suites cover short master headers and failed writes. What a master
 * reports as SubType and MasterFormat bit comes from marker files beside its header.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjectHeaders.h"
#include "platform/drive_map.h"
#include "platform/fault.h"
#include "platform/ui.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

using testkit::SameBytes;
using testkit::Sandbox;

const std::string kJobPath = "C:\\QM\\Jobs\\JOB1";
const std::string kProjectHeadersMasterPath = "C:\\QM\\Masters\\M1";

// Little-endian bytes of a number.
std::string LE(std::uint32_t value, int width) {
    std::string bytes;
    // Low byte first: LE(0x8004, 4) gives 04 80 00 00. The width can be at most 4, since a 32-bit
    // value may not be shifted further.
    for (int i = 0; i < width; ++i) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    return bytes;
}

// A test limits the drive by passing free. The figure is set against what the drive already holds,
// so passing the bytes in use leaves no room at all.
testkit::DriveSpec Spec(bool readOnly, std::optional<std::uint64_t> free = {}, const char* type = "fixed") {
    testkit::DriveSpec spec;
    spec.type = type;
    spec.readOnly = readOnly;
    spec.free = free;
    return spec;
}

// The number of entries of a host folder.
int EntryCount(const std::filesystem::path& folder) {
    int count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++count;
    return count;
}

// A text left-aligned in a field of that width, padded with `pad`.
std::string Pad(const std::string& text, std::size_t width, char pad) {
    // The text may not be longer than the field: the subtraction is unsigned and would give a huge
    // count.
    return text + std::string(width - text.size(), pad);
}

// Gives each test one job and one master with their folders but no header files. Neither is in the
// project lists, so a test that needs a lookup by name or number to succeed adds them first.
class ProjectHeaders : public ::testing::Test {
protected:
    void SetUp() override {
        // The project lists, the default flag and the armed fault are shared by the whole process,
        // so whatever an earlier test left has to go before anything else is set.
        Projects::ResetProjects();
        Projects::gCnMasters() = std::make_shared<CnMasters>();
        Projects::gWorkDirs().clear();
        Projects::bDefaultViewPrefs() = false;
        win::fault::Clear();
        Startup::Globals().sIniFolder = "C:\\QMINI";
        job_ = {.Name = "JOB1", .PType = Projects::kJob, .path = kJobPath};
        master_ = {.Name = "M1", .PType = Projects::kMaster, .path = kProjectHeadersMasterPath};
        std::filesystem::create_directories(box_.HostOf(kJobPath + "\\pulldata"));
        std::filesystem::create_directories(box_.HostOf(kProjectHeadersMasterPath + "\\prntdata"));
        std::filesystem::create_directories(box_.HostOf("C:\\QMINI"));
    }
    void TearDown() override {
        // The fault goes first so that it cannot hit anything done while cleaning up. Done() then
        // fails the test if an expected message box was not shown.
        win::fault::Clear();
        EXPECT_TRUE(box_.Ui().Done());
        Projects::gCnMasters().reset();
        Projects::ResetProjects();
    }

    std::string Host(const std::string& winPath) const { return Sandbox::ReadHost(box_.HostOf(winPath)); }
    void PutHost(const std::string& winPath, const std::string& bytes) {
        Sandbox::WriteHost(box_.HostOf(winPath), bytes);
    }
    bool HostExists(const std::string& winPath) const { return std::filesystem::exists(box_.HostOf(winPath)); }
    // Stands in for the editor's settings, from which a short master header takes its view
    // defaults.
    void SectionIni(const std::string& redlining, const std::string& units) {
        PutHost("C:\\QMINI\\section.ini", "[DESKTOP]\r\nREDLINING=" + redlining + "\r\nUNITS=" + units + "\r\n");
    }

    // Text fields are blank-padded and Spare is zero-padded with two control bytes in it, so a
    // reader that trims or cleans the fields shows up when the bytes are compared.
    static MasterInfo SampleMaster() {
        MasterInfo info{};
        info.SubType = 1;
        SetField(info.Title, "Hospital Master", ' ');
        SetField(info.Spare, "SP\x01\x02", '\0');
        SetField(info.SubFmt, "4", ' ');
        SetField(info.Version, "2.1", ' ');
        SetField(info.disc, "DVX-7", ' ');
        SetField(info.pSpecifier, "A. Smith", ' ');
        SetField(info.DivSpecs0to16, "Ann|Bob||", ' ');
        SetField(info.Comments, "Line one\r\nLine two", ' ');
        // 0x100 has no name here; it is in the value to show that unnamed bits survive a save.
        // SubType 1 and the MF2010 bit agree with the markers that the save writes, so reading
        // back gives the same record.
        info.ViewPrefs = ViewPrefs::MF2010 | ViewPrefs::Revisions | ViewPrefs::English | 0x100;
        SetField(info.DivSpecs17to49, "Cy|", ' ');
        return info;
    }

    static JobInfo SampleJob() {
        JobInfo info;
        info.SubType = 1;
        info.Title = "New Wing";
        info.Contract = "C-42";
        info.disc = "DVX 9";
        // First and last of the five cycles, with different fields set, so a wrong offset or
        // stride is noticed.
        SetField(info.Rev[0].pct, "30", '\0');
        SetField(info.Rev[0].date_recvd, "01/02/03", '\0');
        SetField(info.Rev[4].operator_, "Jo", '\0');
        info.pSpecifier = "Lead";
        info.Spare1 = "y";
        info.Spare2 = "n";
        info.Spare3 = "y";
        info.DefMaster = "HOSPITAL";
        info.SubFmt = "2";
        info.Location = "Springfield";
        info.CoverFlag = "1";
        // Padded to the full 256 characters because the reader hands this field back at its full
        // width, unlike the title, which comes back trimmed.
        info.CoverFile = Pad("cover.sec", 256, ' ');
        info.SpareDigit = 2;
        info.ViewPrefs = ViewPrefs::Metric | ViewPrefs::AlphaNumbering;
        info.Status = 4;
        info.AmdLevel = "Amd 1";
        info.NextDue = "5/6/2024";
        info.DivSpecs0to16 = "Ann|Bob|";
        info.Comments = "Two\r\nlines";
        info.DivSpecs17to49 = "Cy|";
        return info;
    }

    Sandbox box_;
    ProjRec job_;
    ProjRec master_;
};

// Compares field by field so that a failure names the field. The cycles are compared as raw bytes,
// which includes what follows the end of their texts.
void ExpectSameJob(const JobInfo& expected, const JobInfo& actual) {
    EXPECT_EQ(expected.SubType, actual.SubType);
    EXPECT_EQ(expected.Title, actual.Title);
    EXPECT_EQ(expected.Contract, actual.Contract);
    EXPECT_EQ(expected.disc, actual.disc);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(0, std::memcmp(&expected.Rev[i], &actual.Rev[i], sizeof(JobCycle))) << "Rev " << i;
    EXPECT_EQ(expected.pSpecifier, actual.pSpecifier);
    EXPECT_EQ(expected.Spare1, actual.Spare1);
    EXPECT_EQ(expected.Spare2, actual.Spare2);
    EXPECT_EQ(expected.Spare3, actual.Spare3);
    EXPECT_EQ(expected.DefMaster, actual.DefMaster);
    EXPECT_EQ(expected.SubFmt, actual.SubFmt);
    EXPECT_EQ(expected.Location, actual.Location);
    EXPECT_EQ(expected.CoverFlag, actual.CoverFlag);
    EXPECT_EQ(expected.CoverFile, actual.CoverFile);
    EXPECT_EQ(expected.SpareDigit, actual.SpareDigit);
    EXPECT_EQ(expected.ViewPrefs, actual.ViewPrefs);
    EXPECT_EQ(expected.Status, actual.Status);
    EXPECT_EQ(expected.AmdLevel, actual.AmdLevel);
    EXPECT_EQ(expected.NextDue, actual.NextDue);
    EXPECT_EQ(expected.DivSpecs0to16, actual.DivSpecs0to16);
    EXPECT_EQ(expected.Comments, actual.Comments);
    EXPECT_EQ(expected.DivSpecs17to49, actual.DivSpecs17to49);
}

// The three job files hold the fields at their offsets, and read back into the same job.
TEST_F(ProjectHeaders, JobFilesRoundTrip) {
    const JobInfo job = SampleJob();
    ASSERT_TRUE(FileIO::SetJobInfo(job_, job));

    const std::string hdr = Host(kJobPath + "\\pulldata\\wjob.hdr");
    // 66 + 17 + 22 + 5 cycles of 57 + 51 = 441. The texts are padded with NUL although the caller
    // passed plain strings.
    ASSERT_EQ(441u, hdr.size());
    EXPECT_EQ(Pad("New Wing", 66, '\0'), hdr.substr(0, 66));
    EXPECT_EQ(Pad("C-42", 17, '\0'), hdr.substr(66, 17));
    EXPECT_EQ(Pad("DVX 9", 22, '\0'), hdr.substr(83, 22));
    EXPECT_EQ(Pad("30", 4, '\0') + Pad("01/02/03", 9, '\0'), hdr.substr(105, 13));
    // The fifth cycle begins at 105 + 4 * 57 = 333, and its last 21 bytes begin 36 further on, at
    // 369.
    EXPECT_EQ(Pad("Jo", 21, '\0'), hdr.substr(105 + 4 * 57 + 36, 21));
    EXPECT_EQ(Pad("Lead", 51, '\0'), hdr.substr(390, 51));

    // Three answers of two bytes each, nine bytes for the master's name and two for SubFmt, 17 in
    // all. The explicit length keeps the closing NUL, which a plain literal would lose.
    EXPECT_TRUE(SameBytes(std::string("y n y ") + Pad("HOSPITAL", 9, '\0') + std::string("2\0", 2),
                          Host(kJobPath + "\\pulldata\\wjob.drv")));

    const std::string comments = "Two\r\nlines";
    // The fixed part before the comments is 2 + 50 + 1 + 256 + 1 + 4 + 1 + 30 + 10 + 510 = 865
    // bytes. Then come the two-byte length, the comments themselves and 990 bytes, so 1857 plus
    // the ten characters of this comment, 1867 in all. SpareDigit and Status are stored as text
    // digits, SubType and ViewPrefs in binary.
    std::string oth = LE(1, 2) + Pad("Springfield", 50, '\0') + "1" + Pad("cover.sec", 256, ' ') + "2" + LE(0x8004, 4) +
                      "4" + Pad("Amd 1", 30, '\0') + Pad("5/6/2024", 10, '\0') + Pad("Ann|Bob|", 510, '\0') +
                      LE(static_cast<std::uint32_t>(comments.size()), 2) + comments + Pad("Cy|", 990, '\0');
    EXPECT_EQ(1857u + comments.size(), oth.size());
    EXPECT_TRUE(SameBytes(oth, Host(kJobPath + "\\pulldata\\Wjob2.hdr")));

    JobInfo read;
    FileIO::GetJobInfo(job_, read);
    ExpectSameJob(job, read);

    // Written again from what was read, each file is the same to the byte.
    ASSERT_TRUE(FileIO::SetJobInfo(job_, read));
    EXPECT_TRUE(SameBytes(hdr, Host(kJobPath + "\\pulldata\\wjob.hdr")));
    EXPECT_TRUE(SameBytes(oth, Host(kJobPath + "\\pulldata\\Wjob2.hdr")));
}

// Each job file, read into its record and written back, gives the same bytes; the
// record read from the rewritten file is the same record.
TEST_F(ProjectHeaders, RawJobRecordsRoundTrip) {
    std::string hdrBytes;
    // Runs from 32 to 231 and repeats after 200 bytes, so neighbouring fields differ and a shift
    // by a few bytes is seen. No byte is zero, so every field is full and without a terminator.
    for (int i = 0; i < 441; ++i) hdrBytes.push_back(static_cast<char>(32 + (i * 7) % 200));
    PutHost(kJobPath + "\\pulldata\\wjob.hdr", hdrBytes);
    JobHdrInfo jobNfo{};
    FileIO::GetJobHdrInfo(job_, jobNfo);
    ASSERT_TRUE(FileIO::SetJobHdrInfo(job_, jobNfo));
    EXPECT_TRUE(SameBytes(hdrBytes, Host(kJobPath + "\\pulldata\\wjob.hdr")));
    JobHdrInfo again{};
    FileIO::GetJobHdrInfo(job_, again);
    EXPECT_EQ(0, std::memcmp(&jobNfo, &again, sizeof(JobHdrInfo)));

    const std::string drvBytes = std::string("a\0b\0c\0", 6) + "ABCDEFGHI" + "3 ";
    PutHost(kJobPath + "\\pulldata\\wjob.drv", drvBytes);
    JobDrvInfo drv{};
    FileIO::GetJobDrvInfo(job_, drv);
    ASSERT_TRUE(FileIO::SetJobDrvInfo(job_, drv));
    EXPECT_TRUE(SameBytes(drvBytes, Host(kJobPath + "\\pulldata\\wjob.drv")));

    JobOthInfo oth;
    SetField(oth.Location, "Here", ' ');
    oth.Comments = "  kept as stored  ";
    oth.ViewPrefs = -2;
    const std::string othBytes = HeaderBytes::Encode(oth);
    PutHost(kJobPath + "\\pulldata\\WJOB2.HDR", othBytes);
    JobOthInfo readOth;
    ASSERT_TRUE(FileIO::GetJobOthInfo(job_, readOth, ""));
    ASSERT_TRUE(FileIO::SetJobOthInfo(job_, readOth));
    EXPECT_TRUE(SameBytes(othBytes, Host(kJobPath + "\\pulldata\\WJOB2.HDR")));
    // The existing file was replaced under its own name, whatever its case.
    EXPECT_TRUE(std::filesystem::exists(box_.DriveFolder('C') / "QM/Jobs/JOB1/pulldata/WJOB2.HDR"));
    // These are wjob.hdr, wjob.drv and WJOB2.HDR; a fourth would be a second spelling or a
    // leftover temporary file.
    EXPECT_EQ(3, EntryCount(box_.HostOf(kJobPath + "\\pulldata")));
}

// The master header lies at its offsets, reads back into the same record and rewrites to
// the same bytes; its markers are written beside it.
TEST_F(ProjectHeaders, MasterHeaderRoundTrip) {
    const MasterInfo info = SampleMaster();
    Projects::bDefaultViewPrefs() = true;
    ASSERT_TRUE(FileIO::SetMasterInfo(master_, info));
    EXPECT_FALSE(Projects::bDefaultViewPrefs());

    const std::string bytes = Host(kProjectHeadersMasterPath + "\\wmaster.hdr");
    // 2 + 70 + 8 + 2 + 10 + 22 + 50 + 510 + 1024 + 4 + 990 = 2692. Unlike a job's, these comments
    // have a fixed width of 1024, so every field has a fixed offset.
    ASSERT_EQ(2692u, bytes.size());
    EXPECT_EQ(LE(1, 2), bytes.substr(0, 2));
    EXPECT_EQ(Pad("Hospital Master", 70, ' '), bytes.substr(2, 70));
    EXPECT_EQ(std::string("SP\x01\x02\0\0\0\0", 8), bytes.substr(72, 8));
    EXPECT_EQ("4 ", bytes.substr(80, 2));
    EXPECT_EQ(Pad("2.1", 10, ' '), bytes.substr(82, 10));
    EXPECT_EQ(Pad("DVX-7", 22, ' '), bytes.substr(92, 22));
    EXPECT_EQ(Pad("A. Smith", 50, ' '), bytes.substr(114, 50));
    EXPECT_EQ(Pad("Ann|Bob||", 510, ' '), bytes.substr(164, 510));
    EXPECT_EQ(Pad("Line one\r\nLine two", 1024, ' '), bytes.substr(674, 1024));
    EXPECT_EQ(LE(0x30000102, 4), bytes.substr(1698, 4));
    EXPECT_EQ(Pad("Cy|", 990, ' '), bytes.substr(1702, 990));

    // A find result of 0 means the text stands at the very beginning. The date after it changes
    // from run to run and is not compared.
    EXPECT_EQ(0u, Host(kProjectHeadersMasterPath + "\\newsubfm.hdr").find("Using unified submittal formatting - "));
    EXPECT_EQ(0u, Host(kProjectHeadersMasterPath + "\\mf2004.hdr").find("MasterFormat 2010 - "));
    EXPECT_EQ("\r\n", Host(kProjectHeadersMasterPath + "\\mf2004.hdr")
                          .substr(Host(kProjectHeadersMasterPath + "\\mf2004.hdr").size() - 2));

    MasterInfo read{};
    ASSERT_TRUE(FileIO::GetMasterInfo(master_, read, ""));
    EXPECT_TRUE(SameBytes(bytes, HeaderBytes::Encode(read)));
    ASSERT_TRUE(FileIO::SetMasterInfo(master_, read));
    EXPECT_TRUE(SameBytes(bytes, Host(kProjectHeadersMasterPath + "\\wmaster.hdr")));
    EXPECT_EQ("Hospital Master", FileIO::GetProjectTitle(master_, ""));
}

// An old header without ViewPrefs takes the editor's desktop defaults; the MasterFormat
// bit comes from the marker; rewriting gives the full record and clears the flag.
struct ShortMasterCase {
    const char* name;
    // Bytes kept of the sample header: 1698 ends just before ViewPrefs, 100 ends inside the disc
    // field.
    std::size_t length;
    const char* redlining;
    const char* units;
    bool mfMarker;
    std::int32_t expected;
};

class ShortMaster : public ProjectHeaders, public ::testing::WithParamInterface<ShortMasterCase> {};

TEST_P(ShortMaster, ReadsWithDefaults) {
    const ShortMasterCase& c = GetParam();
    SectionIni(c.redlining, c.units);
    if (c.mfMarker) PutHost(kProjectHeadersMasterPath + "\\MF2004.HDR", "marker");
    const std::string full = HeaderBytes::Encode(SampleMaster());
    PutHost(kProjectHeadersMasterPath + "\\wmaster.hdr", full.substr(0, c.length));

    MasterInfo read{};
    ASSERT_TRUE(FileIO::GetMasterInfo(master_, read, ""));
    // Raised because ViewPrefs was made up from the settings rather than read. A save or the
    // reading of a full header takes it down again.
    EXPECT_TRUE(Projects::bDefaultViewPrefs());
    EXPECT_EQ(c.expected, std::int32_t{read.ViewPrefs});
    EXPECT_EQ("", FieldText(read.DivSpecs17to49));
    EXPECT_EQ("Hospital Master", FieldText(read.Title));
    // The stored header says 1, but there is no newsubfm.hdr in the folder.
    EXPECT_EQ(0, std::int16_t{read.SubType});

    ASSERT_TRUE(FileIO::SetMasterInfo(master_, read));
    EXPECT_FALSE(Projects::bDefaultViewPrefs());
    const std::string rewritten = Host(kProjectHeadersMasterPath + "\\wmaster.hdr");
    ASSERT_EQ(2692u, rewritten.size());
    EXPECT_EQ(LE(static_cast<std::uint32_t>(c.expected), 4), rewritten.substr(1698, 4));
    // The field that was missing from the short file is filled with NUL, not with the blanks of
    // the sample.
    EXPECT_EQ(std::string(990, '\0'), rewritten.substr(1702));
}

// Redlining 1 gives the Revisions bit. Units 1 means English and 2 metric; 3 sets neither bit.
// TinyFile still has the whole title, which ends at byte 72.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShortMaster,
    ::testing::Values(ShortMasterCase{"Redlining_English_MF", 1698, "1", "1", true,
                                      ViewPrefs::Revisions | ViewPrefs::English | ViewPrefs::MF2010},
                      ShortMasterCase{"NoRedlining_Metric", 1698, "0", "2", false, ViewPrefs::Metric},
                      ShortMasterCase{"BothUnits", 1698, "1", "3", false, ViewPrefs::Revisions},
                      ShortMasterCase{"TinyFile", 100, "0", "1", false, ViewPrefs::English}),
    testkit::RowName());

// SubType and the MasterFormat bit follow the markers, whatever the header holds.
TEST_F(ProjectHeaders, MarkersDecideOverStoredBits) {
    struct Row {
        std::int16_t storedSubType;
        std::int32_t storedPrefs;
        bool subMarker, mfMarker;
        std::int16_t subType;
        std::int32_t prefs;
    };
    // The first row loses both, the second gains both, and the third shows that each marker acts
    // on its own. The bit 0x2, which has no marker, passes through.
    const Row rows[] = {
        {1, ViewPrefs::MF2010 | 0x2, false, false, 0, 0x2},
        {0, 0x2, true, true, 1, ViewPrefs::MF2010 | 0x2},
        {1, ViewPrefs::MF2010, true, false, 1, 0},
    };
    for (const Row& row : rows) {
        // The markers of the row before must go. Removing a file that does not exist is no error
        // here, which the first round relies on.
        std::filesystem::remove(box_.HostOf(kProjectHeadersMasterPath + "\\newsubfm.hdr"));
        std::filesystem::remove(box_.HostOf(kProjectHeadersMasterPath + "\\mf2004.hdr"));
        MasterInfo stored = SampleMaster();
        stored.SubType = row.storedSubType;
        stored.ViewPrefs = row.storedPrefs;
        PutHost(kProjectHeadersMasterPath + "\\wmaster.hdr", HeaderBytes::Encode(stored));
        if (row.subMarker) PutHost(kProjectHeadersMasterPath + "\\newsubfm.hdr", "x");
        if (row.mfMarker) PutHost(kProjectHeadersMasterPath + "\\mf2004.hdr", "x");
        MasterInfo read{};
        Projects::bDefaultViewPrefs() = true;  // left from an older, short header
        ASSERT_TRUE(FileIO::GetMasterInfo(master_, read, ""));
        EXPECT_EQ(row.subType, std::int16_t{read.SubType});
        EXPECT_EQ(row.prefs, std::int32_t{read.ViewPrefs});
        EXPECT_FALSE(Projects::bDefaultViewPrefs());
        EXPECT_EQ(row.prefs & ViewPrefs::MF2010, FileIO::GetProjectMF(master_));
    }
}

// Saving writes a missing marker, keeps an existing one with its date, and removes a marker
// whose meaning was switched off.
TEST_F(ProjectHeaders, MarkerFiles) {
    PutHost(kProjectHeadersMasterPath + "\\mf2004.hdr", "MasterFormat 2010 - 1/2/2003 4:05:06 AM\r\n");
    MasterInfo info = SampleMaster();
    // SubType 0 with the marker present is the case in which the save must delete it.
    info.SubType = 0;
    PutHost(kProjectHeadersMasterPath + "\\newsubfm.hdr", "old");
    ASSERT_TRUE(FileIO::SetMasterInfo(master_, info));
    EXPECT_EQ("MasterFormat 2010 - 1/2/2003 4:05:06 AM\r\n", Host(kProjectHeadersMasterPath + "\\mf2004.hdr"));
    EXPECT_FALSE(HostExists(kProjectHeadersMasterPath + "\\newsubfm.hdr"));

    info.ViewPrefs &= ~ViewPrefs::MF2010;
    info.SubType = 1;
    ASSERT_TRUE(FileIO::SetMasterInfo(master_, info));
    EXPECT_FALSE(HostExists(kProjectHeadersMasterPath + "\\mf2004.hdr"));
    const std::string line = Host(kProjectHeadersMasterPath + "\\newsubfm.hdr");
    EXPECT_EQ(0u, line.find("Using unified submittal formatting - "));
    EXPECT_EQ(line.size() - 2, line.find("\r\n"));

    // No folder for the markers: not written, and the save reports false.
    ProjRec lost = master_;
    // Without a path the name is looked up among the connected masters, and NOWHERE is not one of
    // them.
    lost.path.clear();
    lost.Name = "NOWHERE";
    EXPECT_FALSE(Lib::SetMasterFileText(lost, kMF2004Marker, "MasterFormat 2010 -"));
    // With neither path nor name the call reports true, in contrast to the named master that is
    // not found.
    ProjRec unnamed;
    EXPECT_TRUE(Lib::SetMasterFileText(unnamed, kMF2004Marker, "MasterFormat 2010 -"));

    // No path: the markers go to the folder of the connected master of that name.
    Projects::gCnMasters()->Add(kProjectHeadersMasterPath, kProjectHeadersMasterPath + ",n,n,n", "M1");
    ProjRec byName = master_;
    byName.path.clear();
    // The caller's text ends at the dash; the blank that follows it in the file is added by the
    // writer.
    EXPECT_TRUE(Lib::SetMasterFileText(byName, kMF2004Marker, "MasterFormat 2010 -"));
    EXPECT_EQ(0u, Host(kProjectHeadersMasterPath + "\\mf2004.hdr").find("MasterFormat 2010 - "));
    EXPECT_TRUE(Lib::SetMasterFileText(byName, kMF2004Marker, ""));
    EXPECT_FALSE(HostExists(kProjectHeadersMasterPath + "\\mf2004.hdr"));
}

// A read-only master keeps its header in its shadow work folder and its markers untouched.
TEST_F(ProjectHeaders, ReadOnlyMasterUsesShadowFolder) {
    box_.AddDrive('D', {});
    std::filesystem::create_directories(box_.HostOf("D:\\RO"));
    box_.SetDrive('D', Spec(true, {}, "cdrom"));
    const std::string shadow = "C:\\QM\\Masters\\RO";
    std::filesystem::create_directories(box_.HostOf(shadow));
    // The shadow folder is registered as the place to write; the text holds the real folder and
    // ends in y.
    Projects::gCnMasters()->Add(shadow, "D:\\RO,n,n,y", "RO");
    ProjRec ro;
    ro.Name = "RO";
    ro.PType = Projects::kMaster;
    ro.path = "D:\\RO";

    ASSERT_TRUE(FileIO::SetMasterInfo(ro, SampleMaster()));
    EXPECT_EQ(2692u, Host(shadow + "\\wmaster.hdr").size());
    // Skipping the markers on a read-only master is no failure: the save above returned true.
    EXPECT_FALSE(HostExists("D:\\RO\\mf2004.hdr"));
    EXPECT_FALSE(HostExists("D:\\RO\\newsubfm.hdr"));
    MasterInfo read{};
    ASSERT_TRUE(FileIO::GetMasterInfo(ro, read, ""));
    EXPECT_EQ("Hospital Master", FieldText(read.Title));
}

// Missing job files leave the readers' defaults.
TEST_F(ProjectHeaders, MissingJobFilesGiveDefaults) {
    JobInfo info;
    FileIO::GetJobInfo(job_, info);
    EXPECT_EQ("", info.DefMaster);
    EXPECT_EQ("3", info.SubFmt);
    EXPECT_EQ("y", info.Spare1);
    EXPECT_EQ("y", info.Spare2);
    EXPECT_EQ("y", info.Spare3);
    EXPECT_EQ("0", info.CoverFlag);
    EXPECT_EQ(2, info.SpareDigit);
    EXPECT_EQ(0, info.SubType);
    EXPECT_EQ(0, info.ViewPrefs);
    EXPECT_EQ(0, info.Status);
    // The value -1 keeps a missing file apart from a stored SubType of 0.
    EXPECT_EQ(-1, Lib::GetSubType(kJobPath));
    JobOthInfo oth;
    EXPECT_FALSE(FileIO::GetJobOthInfo(job_, oth, ""));
    MasterInfo master{};
    EXPECT_FALSE(FileIO::GetMasterInfo(master_, master, ""));
    EXPECT_TRUE(box_.Ui().Prompts().empty());
}

// Short job files read as far as they go; the bytes beyond their end read as zero, over
// the readers' defaults.
TEST_F(ProjectHeaders, ShortJobFilesReadAsFarAsTheyGo) {
    JobHdrInfo hdr{};
    SetField(hdr.Title, "Short Title", ' ');
    SetField(hdr.Contract, "CONTRACT-1", ' ');
    // 70 bytes are the 66 of the title and the first four of the contract, hence CONT.
    PutHost(kJobPath + "\\pulldata\\wjob.hdr", HeaderBytes::Encode(hdr).substr(0, 70));
    // Six bytes of answers and two of the name; SubFmt is missing entirely.
    PutHost(kJobPath + "\\pulldata\\wjob.drv", "n n n HO");
    JobOthInfo oth;
    SetField(oth.Location, "Here", ' ');
    SetField(oth.CoverFlag, "1", ' ');
    SetField(oth.SpareDigit, "5", ' ');
    // ViewPrefs begins at byte 310, so a file of 312 bytes holds its two low bytes, 04 and 80. The
    // bit above them, 0x10000, is lost and 0x8004 remains. Status and comments lie beyond the end
    // and must not show.
    oth.ViewPrefs = 0x00018004;
    SetField(oth.Status, "3", ' ');
    oth.Comments = "lost";
    PutHost(kJobPath + "\\pulldata\\wjob2.hdr", HeaderBytes::Encode(oth).substr(0, 312));

    JobInfo expected;
    expected.Title = "Short Title";
    expected.Contract = "CONT";
    expected.Spare1 = expected.Spare2 = expected.Spare3 = "n";
    expected.DefMaster = "HO";
    expected.Location = "Here";
    expected.CoverFlag = "1";
    // A field kept at full width reads as 256 NUL characters, not as an empty text.
    expected.CoverFile = std::string(256, '\0');
    expected.SpareDigit = 5;
    expected.ViewPrefs = 0x8004;
    JobInfo info;
    FileIO::GetJobInfo(job_, info);
    ExpectSameJob(expected, info);
}

// The review status digit reads as its number, 0 outside 0 to 6.
TEST_F(ProjectHeaders, StatusDigit) {
    const std::pair<char, std::int16_t> rows[] = {{'0', 0}, {'6', 6}, {'7', 0},  {'9', 0},
                                                  {'A', 0}, {' ', 0}, {'\0', 0}, {'3', 3}};
    for (const auto& [digit, expected] : rows) {
        JobOthInfo oth;
        oth.Status[0] = digit;
        oth.SubType = 1;
        PutHost(kJobPath + "\\pulldata\\wjob2.hdr", HeaderBytes::Encode(oth));
        JobInfo info;
        FileIO::GetJobInfo(job_, info);
        EXPECT_EQ(expected, info.Status) << "digit " << static_cast<int>(digit);
        // A backslash at the end of the folder is accepted; elsewhere the folder is passed without
        // one.
        EXPECT_EQ(1, Lib::GetSubType(kJobPath + "\\"));
    }
}

// The primary master's name keeps at most nine characters and never runs into SubFmt.
TEST_F(ProjectHeaders, DefMasterWidth) {
    // Eleven characters are cut to nine. Nine fill the field and leave no room for a terminator,
    // so the reader has to stop at the field's width.
    const std::pair<std::string, std::string> rows[] = {
        {"ABCDEFGHIJK", "ABCDEFGHI"}, {"ABCDEFGHI", "ABCDEFGHI"}, {"ABC", "ABC"}, {"", ""}};
    for (const auto& [name, stored] : rows) {
        JobInfo info = SampleJob();
        info.DefMaster = name;
        // Lies directly after the name. Reading on past a full name would give ABCDEFGHI1.
        info.SubFmt = "1";
        ASSERT_TRUE(FileIO::SetJobInfo(job_, info));
        const std::string drv = Host(kJobPath + "\\pulldata\\wjob.drv");
        ASSERT_EQ(17u, drv.size());
        EXPECT_EQ(Pad(stored, 9, '\0'), drv.substr(6, 9));
        JobInfo read;
        FileIO::GetJobInfo(job_, read);
        EXPECT_EQ(stored, read.DefMaster);
        EXPECT_EQ("1", read.SubFmt);
    }
}

// Comments of any length are stored with their 16-bit length; the last field follows them.
TEST_F(ProjectHeaders, CommentLengths) {
    // 0xFFFF is the largest length that two bytes can hold, so 70000 characters are cut to 65535
    // and the file is 1857 + 65535 = 67392 bytes long. Without the cut the stored length would not
    // match the text, and the field after it would be read from the wrong place.
    for (const std::size_t length : {std::size_t{0}, std::size_t{1}, std::size_t{300}, std::size_t{70000}}) {
        JobInfo info = SampleJob();
        info.Comments = std::string(length, 'c');
        ASSERT_TRUE(FileIO::SetJobInfo(job_, info));
        const std::size_t stored = std::min<std::size_t>(length, 0xFFFF);
        const std::string oth = Host(kJobPath + "\\pulldata\\Wjob2.hdr");
        ASSERT_EQ(1857u + stored, oth.size());
        EXPECT_EQ(LE(static_cast<std::uint32_t>(stored), 2), oth.substr(865, 2));
        EXPECT_EQ(Pad("Cy|", 990, '\0'), oth.substr(867 + stored));
        JobInfo read;
        FileIO::GetJobInfo(job_, read);
        EXPECT_EQ(stored, read.Comments.size());
        EXPECT_EQ("Cy|", read.DivSpecs17to49);
    }
}

// A header write that fails half-way leaves the old header whole and says so.
struct FailedWriteCase {
    const char* name;
    const char* header;      // file below the project folder
    const char* faultPoint;  // empty: the drive is full
    const char* message;     // part of the box shown
    win::UINT icon;
    bool result = false;  // what the writer returns after its box
};

class FailedWrite : public ProjectHeaders, public ::testing::WithParamInterface<FailedWriteCase> {
protected:
    // Calls the writer that belongs to the file; a name that matches none of the first three goes
    // to the Wjob2.hdr writer. What the records hold does not matter, as nothing of it may reach
    // the old file.
    bool Write(const std::string& header) {
        if (header == "wmaster.hdr") return FileIO::SetMasterInfo(master_, SampleMaster());
        if (header == "pulldata\\wjob.hdr") return FileIO::SetJobHdrInfo(job_, JobHdrInfo{});
        if (header == "pulldata\\wjob.drv") return FileIO::SetJobDrvInfo(job_, JobDrvInfo{});
        return FileIO::SetJobOthInfo(job_, JobOthInfo{});
    }
};

TEST_P(FailedWrite, OldHeaderStaysWhole) {
    const FailedWriteCase& c = GetParam();
    const std::string folder = std::string(c.header) == "wmaster.hdr" ? kProjectHeadersMasterPath : kJobPath;
    const std::string path = folder + "\\" + c.header;
    const std::string old = "OLD-HEADER";
    PutHost(path, old);
    if (*c.faultPoint != '\0') {
        win::fault::Arm(c.faultPoint);
    } else {
        // Full to the byte: the new header is longer than the old one.
        box_.SetDrive('C', Spec(false, win::DriveUsedBytes(*win::FindDrive('C'))));
    }
    box_.Ui().AnswerMessage(win::IDOK, c.message);
    EXPECT_EQ(c.result, Write(c.header));
    ASSERT_FALSE(box_.Ui().Prompts().empty());
    // The mask drops the button bits. The two job rename boxes have no icon, so 0 is expected
    // there.
    EXPECT_EQ(c.icon, box_.Ui().Prompts().back().type & win::MB_ICONMASK);
    box_.SetDrive('C', {});
    EXPECT_TRUE(SameBytes(old, Host(path)));
    // No temporary file is left behind.
    EXPECT_EQ(folder == kJobPath ? 1 : 2, EntryCount(box_.HostOf(folder)));
    // A master's folder holds the header and prntdata, a job's just pulldata, so the job's header
    // has to be counted one level down.
    if (folder == kJobPath) {
        EXPECT_EQ(1, EntryCount(box_.HostOf(kJobPath + "\\pulldata")));
    }
}

// The error number depends on the cause: 75 for a failed write, 61 for a full drive, and 70 in the
// test with the read-only drive.
constexpr const char* kHdrBox = "while writing the job file 'wJob.hdr':\r\n\r\n75: ";
constexpr const char* kFullHdrBox = "while writing the job file 'wJob.hdr':\r\n\r\n61: ";
constexpr const char* kHdrRenameBox =
    "Error while renaming the wjob.hdr in C:\\QM\\Jobs\\JOB1\\pulldata\\. Operation incomplete.";
constexpr const char* kDrvBox = "while writing the job file 'WJob.drv':\r\n\r\n";
constexpr const char* kOthBox = "while writing the job file 'WJob2.hdr':\r\n\r\n";
constexpr const char* kOthRenameBox =
    "Error while renaming the Wjob2.hdr in C:\\QM\\Jobs\\JOB1\\pulldata\\. Operation incomplete.";
constexpr const char* kMasterBox = " while writing the master file C:\\QM\\Masters\\M1\\wmaster.hdr";
constexpr const char* kJobHdr = "pulldata\\wjob.hdr";
constexpr const char* kJobDrv = "pulldata\\wjob.drv";
constexpr const char* kJobOth = "pulldata\\wjob2.hdr";
constexpr const char* kMasterHdr = "wmaster.hdr";
constexpr win::UINT kStop = win::MB_ICONSTOP;
constexpr win::UINT kWarn = win::MB_ICONEXCLAMATION;

// The rename rows of the job headers expect a box of their own, while the master uses one text for
// each of its three failures. JobHdr_Rename alone expects true: after that box the old file is
// still in place, so true from SetJobHdrInfo does not prove that the new header was stored.
INSTANTIATE_TEST_SUITE_P(
    Cases, FailedWrite,
    ::testing::Values(FailedWriteCase{"JobHdr_Write", kJobHdr, "atomic.write", kHdrBox, kStop},
                      FailedWriteCase{"JobHdr_Rename", kJobHdr, "atomic.rename", kHdrRenameBox, 0, true},
                      FailedWriteCase{"JobHdr_Full", kJobHdr, "", kFullHdrBox, kStop},
                      FailedWriteCase{"JobDrv_Write", kJobDrv, "atomic.write", kDrvBox, kStop},
                      FailedWriteCase{"JobDrv_Full", kJobDrv, "", kDrvBox, kStop},
                      FailedWriteCase{"JobOth_Write", kJobOth, "atomic.write", kOthBox, kStop},
                      FailedWriteCase{"JobOth_Rename", kJobOth, "atomic.rename", kOthRenameBox, 0},
                      FailedWriteCase{"JobOth_Full", kJobOth, "", kOthBox, kStop},
                      FailedWriteCase{"Master_Write", kMasterHdr, "atomic.write", kMasterBox, kWarn},
                      FailedWriteCase{"Master_Rename", kMasterHdr, "atomic.rename", kMasterBox, kWarn},
                      FailedWriteCase{"Master_Full", kMasterHdr, "", kMasterBox, kWarn}),
    testkit::RowName());

// The temporary file an older version left beside a job header goes before the header is
// written.
TEST_F(ProjectHeaders, AStaleTemporaryFileOfAnOlderVersionIsDeleted) {
    // Each writer clears the temporary file of its own header and leaves the other's, as the two
    // checks between the calls show.
    PutHost(kJobPath + "\\pulldata\\wjob.tmp", "stale header");
    PutHost(kJobPath + "\\pulldata\\Wjob2.tmp", "stale other header");
    EXPECT_TRUE(FileIO::SetJobHdrInfo(job_, JobHdrInfo{}));
    EXPECT_FALSE(std::filesystem::exists(box_.HostOf(kJobPath + "\\pulldata\\wjob.tmp")));
    EXPECT_TRUE(std::filesystem::exists(box_.HostOf(kJobPath + "\\pulldata\\Wjob2.tmp")));
    EXPECT_TRUE(FileIO::SetJobOthInfo(job_, JobOthInfo{}));
    EXPECT_FALSE(std::filesystem::exists(box_.HostOf(kJobPath + "\\pulldata\\Wjob2.tmp")));
    EXPECT_EQ(2, EntryCount(box_.HostOf(kJobPath + "\\pulldata")));
}

// A read-only drive refuses the job header; the old one stays.
TEST_F(ProjectHeaders, ReadOnlyDriveRefusesJobHeader) {
    JobHdrInfo jobNfo{};
    SetField(jobNfo.Title, "Old", '\0');
    ASSERT_TRUE(FileIO::SetJobHdrInfo(job_, jobNfo));
    const std::string old = Host(kJobPath + "\\pulldata\\wjob.hdr");
    box_.SetDrive('C', Spec(true));
    box_.Ui().AnswerMessage(win::IDOK, "'wJob.hdr':\r\n\r\n70: ");
    EXPECT_FALSE(FileIO::SetJobHdrInfo(job_, JobHdrInfo{}));
    box_.SetDrive('C', {});
    EXPECT_TRUE(SameBytes(old, Host(kJobPath + "\\pulldata\\wjob.hdr")));
}

// The stored titles of listed jobs and masters are read once, or again when forced.
TEST_F(ProjectHeaders, UpdateCProjTitle) {
    EXPECT_EQ("", Lib::UpdateCProjTitle(1, 1, false));  // no job list yet: error 9, no box
    // Jobs are counted from 1; the entry at 0 stays unused, hence the size of 2 for one job.
    auto& jobs = Projects::gJobs();
    jobs.resize(2);
    jobs[1] = job_;
    JobHdrInfo jobNfo{};
    SetField(jobNfo.Title, "  First  ", '\0');
    ASSERT_TRUE(FileIO::SetJobHdrInfo(job_, jobNfo));
    EXPECT_EQ("First", Lib::UpdateCProjTitle(1, 1, false));
    EXPECT_TRUE(jobs[1].CheckedTitle);
    SetField(jobNfo.Title, "Second", '\0');
    ASSERT_TRUE(FileIO::SetJobHdrInfo(job_, jobNfo));
    // The file already says Second, but the title was marked as checked and is not read again
    // until the last argument forces it.
    EXPECT_EQ("First", Lib::UpdateCProjTitle(1, 1, false));
    EXPECT_EQ("Second", Lib::UpdateCProjTitle(1, 1, true));
    // Numbers outside the list give an empty title even when forced, and no box.
    EXPECT_EQ("", Lib::UpdateCProjTitle(0, 1, true));
    EXPECT_EQ("", Lib::UpdateCProjTitle(5, 1, true));

    PutHost(kProjectHeadersMasterPath + "\\wmaster.hdr", HeaderBytes::Encode(SampleMaster()));
    Projects::gCnMasters()->Add(kProjectHeadersMasterPath, kProjectHeadersMasterPath + ",n,n,n", "M1");
    EXPECT_EQ("Hospital Master", Lib::UpdateCProjTitle(1, 0, false));
    EXPECT_TRUE(Projects::gCnMasters()->Item(1)->CheckedTitle());
    EXPECT_EQ("", Lib::UpdateCProjTitle(2, 0, false));
    EXPECT_TRUE(box_.Ui().Prompts().empty());
}

// View preferences by project and by name.
TEST_F(ProjectHeaders, ViewPrefsByName) {
    JobInfo job = SampleJob();
    // Other bits than in the sample, among them the MasterFormat bit, which a job keeps in its own
    // header; a master needs the marker for it.
    job.ViewPrefs = ViewPrefs::MF2010 | ViewPrefs::PrintWithView;
    ASSERT_TRUE(FileIO::SetJobInfo(job_, job));
    Projects::gJobs().resize(2);
    Projects::gJobs()[1] = job_;
    PutHost(kProjectHeadersMasterPath + "\\wmaster.hdr", HeaderBytes::Encode(SampleMaster()));
    // Without this marker the reader would clear the MF2010 bit and the comparison with the stored
    // value would fail.
    PutHost(kProjectHeadersMasterPath + "\\mf2004.hdr", "x");
    Projects::gCnMasters()->Add(kProjectHeadersMasterPath, kProjectHeadersMasterPath + ",n,n,n", "M1");

    EXPECT_EQ(job.ViewPrefs, FileIO::GetProjectViewPrefs(job_, ""));
    EXPECT_EQ(ViewPrefs::MF2010, FileIO::GetProjectMF(job_));
    EXPECT_EQ(job.ViewPrefs, FileIO::GetMasterJobViewPrefs(" JOB1 "));
    EXPECT_EQ(std::int32_t{SampleMaster().ViewPrefs}, FileIO::GetMasterJobViewPrefs("M1"));
    // The value -1 stands for an unknown name, while 0 is a possible set of preferences.
    EXPECT_EQ(-1, FileIO::GetMasterJobViewPrefs("UNKNOWN"));
}

TEST_F(ProjectHeaders, LastPrintPath) {
    // The whole path comes back in capitals and no file needs to exist. A job's file lies in
    // PULLDATA; the record whose PType is left at its default is treated as a master and gets
    // PRNTDATA.
    ProjRec job;
    job.PType = Projects::kJob;
    job.path = "c:\\work\\jobs\\myjob";
    EXPECT_EQ("C:\\WORK\\JOBS\\MYJOB\\PULLDATA\\LASTPRNT.DFT", FileIO::GetLastPrntPath(job));
    ProjRec master;
    master.path = "c:\\work\\masters\\m1";
    EXPECT_EQ("C:\\WORK\\MASTERS\\M1\\PRNTDATA\\LASTPRNT.DFT", FileIO::GetLastPrntPath(master));
}

// The stored print configurations take the project's titles from its header: a job's from
// wjob.hdr, none for a master.
TEST_F(ProjectHeaders, SavePrntHdrInfoRefreshesConfigurations) {
    ASSERT_TRUE(FileIO::SetJobInfo(job_, SampleJob()));
    // Empty but present: that is enough for the job's last configuration to be refreshed to full
    // size. The master has none, and none may appear.
    PutHost(kJobPath + "\\pulldata\\LASTPRNT.DFT", "");
    PutHost(kProjectHeadersMasterPath + "\\wmaster.hdr", HeaderBytes::Encode(SampleMaster()));
    struct Row {
        const ProjRec& proj;
        const char* folder;
        const char* defaultFile;
        const char* title;
    };
    const Row rows[] = {{job_, "\\pulldata\\", "wjob.dft", "New Wing"}, {master_, "\\prntdata\\", "wmaster.dft", ""}};
    for (const Row& row : rows) {
        FileIO::SavePrntHdrInfo(row.proj);
        const std::string folder = row.proj.path + row.folder;
        const std::string dft = Host(folder + row.defaultFile);
        ASSERT_EQ(sizeof(PrintFormat), dft.size()) << row.defaultFile;
        // c_str() plus the offset reads the field up to its first NUL, so these checks need fields
        // that are terminated in the record.
        EXPECT_EQ(row.title, std::string(dft.c_str() + offsetof(PrintFormat, Title)));
        EXPECT_EQ(row.proj.Name, std::string(dft.c_str() + offsetof(PrintFormat, Name)));
    }
    // The last print configuration is refreshed only where it exists.
    EXPECT_EQ(sizeof(PrintFormat), Host(kJobPath + "\\pulldata\\LASTPRNT.DFT").size());
    EXPECT_FALSE(HostExists(kProjectHeadersMasterPath + "\\prntdata\\LASTPRNT.DFT"));
}

TEST(SubmittalFormats, Codes) {
    // A stored code keeps the blank that pads its field, so 3 followed by a blank must still be
    // recognised. Codes without a format give an empty name.
    const std::pair<const char*, const char*> rows[] = {{"1", "Dret"}, {"2", "Bexo"}, {"3 ", "Vora"},
                                                        {"4", "RVDM"}, {"5", ""},     {"", ""}};
    for (const auto& [code, name] : rows) EXPECT_EQ(name, SubmittalFormatName(code)) << code;
}

}  // namespace
