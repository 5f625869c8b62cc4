// The print configuration files through the built library: defaults, saving, reading with
// upgrades and merges, and the refusals of files that cannot be written.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/tagutil/tests/taglib_binding.h"
#include "platform/fault.h"
#include "testkit/golden.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;

constexpr char kJobWork[] = "C:\\QMSGML\\Jobs\\HOSPITAL";
constexpr char kMasterWork[] = "C:\\QMSGML\\Masters\\DALE";
constexpr char kSaveError[] = "Error Opening Print Config File For Write!";

// Stops at the first NUL but never reads past width, so a field whose bytes are all used comes
// back whole instead of running into the next member.
std::string Text(const char* field, size_t width) { return std::string(field, strnlen(field, width)); }
// The argument must be the array member itself, because sizeof of a pointer would give the
// pointer's width instead of the field's.
#define TEXT(field) Text(field, sizeof(field))

// Comparing two records through this covers all 1044 bytes, including what lies behind a text's
// terminator, so records built in different ways agree only if the unused tails agree too.
std::string Bytes(const PrintFormat& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof record);
}

// A job header as the explorer stores it: fixed texts padded with blanks, no NUL.
JobHdrInfo HospitalHeader() {
    // The lengths passed to memcpy leave out the terminators: the 17 letters of the title are
    // followed by blanks up to the end of the 66-byte field, then directly by the contract. A
    // reader that trusts a NUL would run through the whole header.
    JobHdrInfo job;
    std::memset(&job, ' ', sizeof job);
    std::memcpy(job.Title, "Hospital Addition", 17);
    std::memcpy(job.Contract, "W912-04", 7);
    std::memcpy(job.disc, "DISC 12", 7);
    return job;
}

// Everything but Device is zero. The copy has no length check, so the text with its terminator
// must fit the 260 bytes of Device.
PrinterInfo Printer(const char* device) {
    PrinterInfo info{};
    std::strcpy(info.Device, device);
    return info;
}

// Gives each test its own sandbox, a bound library, an ordinary printer and a blank-padded job
// header. The two data folders are made in the constructor body, after the members exist, because
// the save tests expect only the file to be created and not its folder.
class PrintConfig : public ::testing::Test {
protected:
    PrintConfig() {
        fs::create_directories(box.HostOf(std::string(kJobWork) + "\\pulldata"));
        fs::create_directories(box.HostOf(std::string(kMasterWork) + "\\prntdata"));
    }

    // A job keeps its configuration under pulldata and a master under prntdata; the default names
    // are those used when the call passes no file name.
    fs::path JobFile(const char* name = "wjob.dft") const {
        return box.HostOf(std::string(kJobWork) + "\\pulldata\\" + name);
    }
    fs::path MasterFile(const char* name = "wmaster.dft") const {
        return box.HostOf(std::string(kMasterWork) + "\\prntdata\\" + name);
    }

    // The expected record comes from the library's own DefaultHeader, so comparing with it shows
    // that reading and defaulting agree. The values themselves are pinned by the golden files and
    // the literal checks in other tests.
    PrintFormat JobDefaults() const {
        PrintFormat record{};
        defaultHeader(1, "HOSPITAL", "C:\\QMSGML\\Jobs\\HOSPITAL", &record, &printer, &job, 0);
        return record;
    }

    // optFlag chooses what is taken from the stored record: 1 loads all of it, 3, 4 and 5 take one
    // group of option bits, 0 and 2 take nothing. The null in front of status is the file name,
    // which selects wjob.dft.
    void ReadJob(int16_t optFlag, PrintFormat& record, const char* status = "Final") const {
        readPrntCnfg(1, optFlag, "HOSPITAL", "C:\\QMSGML\\Jobs\\HOSPITAL", kJobWork, &record, &printer, &job, nullptr,
                     status);
    }

    // Members are built in this order and destroyed in reverse, so the library is loaded inside a
    // live sandbox and released before the sandbox goes. The function pointers below need lib to
    // exist already.
    testkit::Sandbox box;
    tagutil_test::TagLib lib;
    decltype(&DefaultHeader) defaultHeader = QM_BIND(lib, DefaultHeader);
    decltype(&ReadPrntCnfg) readPrntCnfg = QM_BIND(lib, ReadPrntCnfg);
    decltype(&SavePrntCnfg) savePrntCnfg = QM_BIND(lib, SavePrntCnfg);
    PrinterInfo printer = Printer("HP LaserJet 4");
    JobHdrInfo job = HospitalHeader();
};

// With no file present, mode 1 builds the defaults, writes them and hands them back. The file is
// compared with the golden copy, while the status passed in is checked in the record.
TEST_F(PrintConfig, NewJobStoresTheJobDefaultsAndSetsTheStatusAfterwards) {
    PrintFormat record{};
    ReadJob(1, record, "95% Review");

    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("libs/tagutil/tests/fixtures/print_config/wjob.dft"),
                                       testkit::Sandbox::ReadHost(JobFile())));
    // The file is the bare record with nothing before or after it, so its length equals
    // sizeof(PrintFormat).
    EXPECT_EQ(1044u, fs::file_size(JobFile()));
    EXPECT_EQ("{jobtitle}||{jobname}", TEXT(record.Header1));
    EXPECT_EQ("|SECTION {section}  Page {page}|", TEXT(record.Footer1));
    EXPECT_EQ("95% Review", TEXT(record.Status));
    // A job's default word is the master's 0x00020F03 plus 0x008000E0, which are the bits that
    // modes 5 (0xE0) and 4 (0x800000) take in the merge tests.
    EXPECT_EQ(0x00820FE3u, record.Option);
    EXPECT_EQ(0x4006Bu, record.Format);
    // Title has 66 bytes, one of them for the terminator, so 65 characters arrive: the 17 of the
    // text and 48 blanks. The padding is kept, not trimmed.
    EXPECT_EQ("Hospital Addition" + std::string(65 - 17, ' '), TEXT(record.Title));
}

// The first argument 0 selects a master, which is read without a job header or a status. The
// explicit file name replaces wmaster.dft but still lands in prntdata.
TEST_F(PrintConfig, NewMasterStoresTheMasterDefaultsUnderPrntdata) {
    PrintFormat record{};
    readPrntCnfg(0, 1, "DALE", "C:\\QMSGML\\Masters\\DALE", kMasterWork, &record, &printer, nullptr, "LASTPRNT.DFT",
                 nullptr);

    EXPECT_TRUE(testkit::MatchesGolden(testkit::SourcePath("libs/tagutil/tests/fixtures/print_config/LASTPRNT.DFT"),
                                       testkit::Sandbox::ReadHost(MasterFile("LASTPRNT.DFT"))));
    EXPECT_EQ("||{mstrname}", TEXT(record.Header1));
    EXPECT_EQ(0x00020F03u, record.Option);
    EXPECT_EQ(0x40068u, record.Format);
    EXPECT_EQ(0, record.Type);
}

// A V3.02 record is 1024 bytes long and ends before iTableFontInc, Name and sReserved, which make
// up the last 20 bytes of the current one. Reading must supply those fields and raise size and
// version in the record while the file keeps its old bytes.
TEST_F(PrintConfig, V302FileIsUpgradedInMemoryOnly) {
    PrintFormat stored = JobDefaults();
    stored.SizeOf = 1024;
    std::memcpy(stored.Version, "V3.02", 6);
    std::strcpy(stored.ShortName, "OLDJOB");
    const std::string file = Bytes(stored).substr(0, 1024);
    testkit::Sandbox::WriteHost(JobFile(), file);

    PrintFormat record;
    // The non-zero fill makes the zero checks below meaningful: a new field that the upgrade
    // forgot would still read 0x7F7F or 0x7F.
    std::memset(&record, 0x7F, sizeof record);
    readPrntCnfg(1, 1, "HOSPITAL", "C:\\QMSGML\\Jobs\\HOSPITAL", kJobWork, &record, &printer, nullptr, nullptr,
                 nullptr);

    EXPECT_EQ(1044, record.SizeOf);
    EXPECT_EQ("V4.50", TEXT(record.Version));
    EXPECT_EQ(0, record.iTableFontInc);
    EXPECT_EQ(0, record.sReserved);
    EXPECT_EQ("HOSPITAL", TEXT(record.Name));  // the project fields follow the upgrade
    // Both names hold HOSPITAL here, so the OLDJOB from the file was replaced by the project name
    // passed in the call.
    EXPECT_EQ(TEXT(record.ShortName), TEXT(record.Name));
    EXPECT_EQ(0x00820FE3u, record.Option);
    EXPECT_EQ(file, testkit::Sandbox::ReadHost(JobFile()));
}

// Mode 0 merges nothing. The stored word 0x1, the caller's 0x5 and the default 0x00820FE3 all
// differ, so the result shows which of them survived, and a length still at 1024 shows that no
// 1044-byte record was written over the file.
TEST_F(PrintConfig, V302FileWithMode0KeepsTheCallersRecord) {
    PrintFormat stored = JobDefaults();
    stored.SizeOf = 1024;
    std::memcpy(stored.Version, "V3.02", 6);
    std::strcpy(stored.ShortName, "OLDJOB");
    stored.Option = 0x1;
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored).substr(0, 1024));

    // The upgraded record is taken: nothing is replaced by defaults, the file stays.
    PrintFormat record = JobDefaults();
    record.Option = 0x5;
    ReadJob(0, record);
    EXPECT_EQ(0x5u, record.Option);
    EXPECT_EQ(1024u, fs::file_size(JobFile()));
}

// A V4.00 record already has the full 1044 bytes, so here the version text alone marks it as old.
// It is accepted for merging, not replaced by defaults.
TEST_F(PrintConfig, V400FileWithMode4ChangesOnlyTheRenumberBit) {
    PrintFormat stored = JobDefaults();
    std::memcpy(stored.Version, "V4.00", 6);
    std::memset(stored.Name, 0, sizeof stored.Name);
    stored.Option = 0x800000;
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored));

    PrintFormat record = JobDefaults();
    // Bit 0x800000 is clear while bits at both ends of the word are set, so a merge that touched
    // more than its mask would show. With the stored bit added the result is 0xFF8000FF.
    record.Option = 0xFF0000FF & ~0x800000u;
    std::strcpy(record.Header2, "kept");
    ReadJob(4, record);

    EXPECT_EQ((0xFF0000FF & ~0x800000u) | 0x800000u, record.Option);
    EXPECT_EQ("kept", TEXT(record.Header2));
    // The status comes from the call's argument even in a mode that merges a single bit.
    EXPECT_EQ("Final", TEXT(record.Status));
    EXPECT_EQ(Bytes(stored), testkit::Sandbox::ReadHost(JobFile()));
}

// As the stored word is all ones and the caller's is zero, want is exactly the mask that the mode
// copies.
struct MergeCase {
    const char* name;
    int16_t optFlag;
    uint32_t want;
};

class Merge : public PrintConfig, public ::testing::WithParamInterface<MergeCase> {};

// The stored record has every option bit set, the caller's none.
TEST_P(Merge, TakesOnlyItsMaskFromTheStoredRecord) {
    PrintFormat stored = JobDefaults();
    stored.Option = 0xFFFFFFFF;
    std::strcpy(stored.Footer2, "stored");
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored));

    PrintFormat record = JobDefaults();
    record.Option = 0;
    // Of the stored bits only the mask may arrive, and the stored footer must not: a merge mode
    // works on Option and leaves the caller's texts alone.
    ReadJob(GetParam().optFlag, record);
    EXPECT_EQ(GetParam().want, record.Option);
    EXPECT_EQ("", TEXT(record.Footer2));
}

// The three masks do not overlap: 0xE0 is bits 5 to 7, 0x7FFF00 bits 8 to 22 and 0x800000 bit 23.
// Widening one of them would let its mode overwrite options that belong to another.
INSTANTIATE_TEST_SUITE_P(Modes, Merge,
                         ::testing::Values(MergeCase{"Mode5Reconcile", 5, 0xE0}, MergeCase{"Mode3Reports", 3, 0x7FFF00},
                                           MergeCase{"Mode4Renumber", 4, 0x800000}, MergeCase{"Mode0Nothing", 0, 0},
                                           MergeCase{"Mode2Nothing", 2, 0}),
                         testkit::RowName());

// Mode 1 replaces the caller's record, then corrects what depends on the current call. From
// 0x12000001 the PDF writer bit 0x2000000 is dropped because the printer is a LaserJet, leaving
// 0x10000001.
TEST_F(PrintConfig, Mode1LoadsTheWholeRecordAndFollowsThePrinter) {
    PrintFormat stored = JobDefaults();
    stored.Option = 0x12000001;
    stored.copies = 3;
    std::strcpy(stored.Footer2, "stored");
    std::strcpy(stored.Status, "old status");
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored));

    PrintFormat record{};
    ReadJob(1, record, "");
    EXPECT_EQ(0x10000001u, record.Option);  // not the PDF writer: its bit is cleared
    EXPECT_EQ(3, record.copies);
    EXPECT_EQ("stored", TEXT(record.Footer2));
    EXPECT_EQ("old status", TEXT(record.Status));  // an empty JobStatus keeps the stored one
}

// A stored record whose texts fill their members to the last byte: each comes back cut
// there, one character short, and terminated.
TEST_F(PrintConfig, Mode1TerminatesStoredTextsWithoutNuls) {
    PrintFormat stored = JobDefaults();
    std::memset(stored.Header1, 'h', sizeof stored.Header1);
    std::memset(stored.Header2, 'i', sizeof stored.Header2);
    std::memset(stored.Footer1, 'f', sizeof stored.Footer1);
    std::memset(stored.Footer2, 'g', sizeof stored.Footer2);
    std::memset(stored.Status, 's', sizeof stored.Status);
    std::memset(stored.DVXDisc, 'd', sizeof stored.DVXDisc);
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored));

    PrintFormat record{};
    ReadJob(1, record, "");
    // Text would return 128 characters if the field were still full, so 127 proves that the last
    // byte was turned into the terminator. Status has 96 bytes and gives 95 in the same way.
    EXPECT_EQ(std::string(127, 'h'), TEXT(record.Header1));
    EXPECT_EQ(std::string(127, 'i'), TEXT(record.Header2));
    EXPECT_EQ(std::string(127, 'f'), TEXT(record.Footer1));
    EXPECT_EQ(std::string(127, 'g'), TEXT(record.Footer2));
    EXPECT_EQ(std::string(95, 's'), TEXT(record.Status));
    EXPECT_EQ('\0', record.Header1[sizeof record.Header1 - 1]);
    EXPECT_EQ('\0', record.Status[sizeof record.Status - 1]);
}

// With a known version, mode 3 would copy its mask and leave the rest. An unknown version drops
// the whole merge: the caller's copies of 7 is lost, and both record and file end up as defaults.
// The null status keeps the record comparable byte for byte.
TEST_F(PrintConfig, UnknownVersionWithMode3IsReplacedByTheDefaults) {
    PrintFormat stored = JobDefaults();
    std::memcpy(stored.Version, "V9.99", 6);
    std::strcpy(stored.Footer2, "stored");
    testkit::Sandbox::WriteHost(JobFile(), Bytes(stored));

    PrintFormat record = JobDefaults();
    record.copies = 7;
    ReadJob(3, record, nullptr);

    const PrintFormat defaults = JobDefaults();
    EXPECT_EQ(Bytes(defaults), Bytes(record));
    EXPECT_EQ(Bytes(defaults), testkit::Sandbox::ReadHost(JobFile()));
}

struct PrintConfigSizeCase {
    const char* name;
    size_t size;
};

class OtherSize : public PrintConfig, public ::testing::WithParamInterface<PrintConfigSizeCase> {};

// A current record cut or padded to another length is not taken.
TEST_P(OtherSize, IsReplacedByADefaultRecord) {
    PrintFormat stored = JobDefaults();
    std::strcpy(stored.Footer2, "stored");
    std::string bytes = Bytes(stored);
    // A smaller size cuts the record's end and a larger one adds x bytes, so the version text
    // stays current whenever the cut leaves it in place.
    bytes.resize(GetParam().size, 'x');
    testkit::Sandbox::WriteHost(JobFile(), bytes);

    PrintFormat record{};
    ReadJob(1, record, nullptr);
    EXPECT_EQ(Bytes(JobDefaults()), Bytes(record));
    EXPECT_EQ(Bytes(JobDefaults()), testkit::Sandbox::ReadHost(JobFile()));
}

// V302Length has the length of an old record but the current version text, which shows that length
// and version must fit together. 1043 and 1045 lie one byte to either side of the valid 1044, and
// 2088 is two records long.
INSTANTIATE_TEST_SUITE_P(Sizes, OtherSize,
                         ::testing::Values(PrintConfigSizeCase{"Empty", 0}, PrintConfigSizeCase{"Short500", 500},
                                           PrintConfigSizeCase{"V302Length", 1024},
                                           PrintConfigSizeCase{"OneShort", 1043}, PrintConfigSizeCase{"OneLong", 1045},
                                           PrintConfigSizeCase{"Double", 2088}),
                         testkit::RowName());

// A master ignores the job header and the status even though both are passed: title and status are
// emptied, while the stored contract stays.
TEST_F(PrintConfig, ProjectFieldsOfAMasterClearTitleAndStatus) {
    PrintFormat stored{};
    defaultHeader(0, "OLD", "C:\\old", &stored, &printer, nullptr, 0);
    std::strcpy(stored.Title, "a title");
    std::strcpy(stored.Status, "a status");
    std::strcpy(stored.Contract, "kept");
    testkit::Sandbox::WriteHost(MasterFile(), Bytes(stored));

    PrintFormat record{};
    readPrntCnfg(0, 1, "DALE-MASTER-LONG-NAME", "C:\\QMSGML\\Masters\\DALE", kMasterWork, &record, &printer, &job,
                 nullptr, "ignored");
    EXPECT_EQ("", TEXT(record.Title));
    EXPECT_EQ("", TEXT(record.Status));
    EXPECT_EQ("kept", TEXT(record.Contract));
    // The project name is cut to each field less its terminator: 13 characters for the 14 bytes of
    // ShortName, 16 for the 17 of Name.
    EXPECT_EQ("DALE-MASTER-L", TEXT(record.ShortName));
    EXPECT_EQ("DALE-MASTER-LONG", TEXT(record.Name));
    EXPECT_EQ("C:\\QMSGML\\Masters\\DALE", TEXT(record.path));
}

// The record starts filled with 0x7F, so empty texts and a zero sReserved show that DefaultHeader
// clears the record itself and does not count on a zeroed one.
TEST_F(PrintConfig, DefaultHeaderOfAMaster) {
    PrintFormat record;
    std::memset(&record, 0x7F, sizeof record);
    EXPECT_EQ(0, defaultHeader(0, "DALE", "C:\\QMSGML\\Masters\\DALE", &record, &printer, &job, 0));
    EXPECT_EQ(0x00020F03u, record.Option);
    EXPECT_EQ(0x40068u, record.Format);
    EXPECT_EQ("", TEXT(record.Title));  // a master takes nothing from a job header
    EXPECT_EQ("||{mstrname}", TEXT(record.Header1));
    EXPECT_EQ("", TEXT(record.Header2));
    EXPECT_EQ(0, record.sReserved);
}

// The last argument is ORed into the default options, here giving 0x02020F0B. The PDF writer bit
// is then set or cleared from the printer alone, and the return value tells whether the printer is
// that writer.
TEST_F(PrintConfig, DefaultHeaderAddsOptionsAndThePdfWriterBit) {
    const PrinterInfo pdf = Printer("Acrobat PDFWriter on LPT1:");
    PrintFormat record{};
    EXPECT_EQ(1, defaultHeader(0, "DALE", "C:\\A", &record, &pdf, nullptr, 0x8));
    EXPECT_EQ(0x00020F03u | 0x8u | 0x2000000u, record.Option);
    EXPECT_EQ(0, defaultHeader(1, "HOSPITAL", "C:\\H", &record, &printer, nullptr, 0x2000000));
    EXPECT_EQ(0x00820FE3u, record.Option);  // cleared for another printer even when asked
}

// The header is all T without a NUL, so each copy has to be limited by the target field: 65, 16
// and 21 characters for fields of 66, 17 and 22 bytes.
TEST_F(PrintConfig, DefaultHeaderCutsJobTextsToTheirFields) {
    JobHdrInfo full;
    std::memset(&full, 'T', sizeof full);
    PrintFormat record{};
    defaultHeader(1, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "C:\\H", &record, &printer, &full, 0);
    EXPECT_EQ(std::string(65, 'T'), TEXT(record.Title));
    EXPECT_EQ(std::string(16, 'T'), TEXT(record.Contract));
    EXPECT_EQ(std::string(21, 'T'), TEXT(record.DVXDisc));
    EXPECT_EQ("ABCDEFGHIJKLM", TEXT(record.ShortName));
    EXPECT_EQ("ABCDEFGHIJKLMNOP", TEXT(record.Name));
}

// Size and version are stamped into the caller's record too, not just into the file. The empty
// file name selects wjob.dft, as a null one does in the tests below.
TEST_F(PrintConfig, SaveSetsSizeAndVersionAndWritesTheRecord) {
    PrintFormat record = JobDefaults();
    record.SizeOf = 12;
    std::memcpy(record.Version, "V1.00", 6);
    EXPECT_EQ(0, savePrntCnfg("HOSPITAL", kJobWork, &record, ""));
    EXPECT_EQ(1044, record.SizeOf);
    EXPECT_EQ("V4.50", TEXT(record.Version));
    EXPECT_EQ(Bytes(record), testkit::Sandbox::ReadHost(JobFile()));
}

TEST_F(PrintConfig, SaveToAReadOnlyDriveShowsTheMessage) {
    box.AddDrive('R', {.readOnly = true});
    fs::create_directories(box.HostOf("R:\\JOB\\pulldata"));
    // The answer has to be registered before the call, because the message comes up while the save
    // is running.
    box.Ui().AnswerMessage(win::IDOK, kSaveError);
    PrintFormat record = JobDefaults();
    EXPECT_EQ(1, savePrntCnfg("JOB", "R:\\JOB", &record, nullptr));
    ASSERT_EQ(1u, box.Ui().Prompts().size());
    EXPECT_EQ("File Error", box.Ui().Prompts()[0].title);
    EXPECT_EQ(win::MB_OK | win::MB_ICONERROR, box.Ui().Prompts()[0].type);
    EXPECT_FALSE(fs::exists(box.HostOf("R:\\JOB\\pulldata\\wjob.dft")));
}

// A failed save of new defaults is reported but does not stop the read: the caller still gets a
// usable record with its status.
TEST_F(PrintConfig, ReadOnAReadOnlyDriveStillFillsTheRecord) {
    box.AddDrive('R', {.readOnly = true});
    fs::create_directories(box.HostOf("R:\\JOB\\pulldata"));
    box.Ui().AnswerMessage(win::IDOK, kSaveError);
    PrintFormat record{};
    readPrntCnfg(1, 1, "JOB", "R:\\JOB", "R:\\JOB", &record, &printer, &job, nullptr, "Final");
    EXPECT_EQ("{jobtitle}||{jobname}", TEXT(record.Header1));
    EXPECT_EQ("Final", TEXT(record.Status));
    EXPECT_TRUE(box.Ui().Done());
}

// The save replaces the file by a rename as its last step, so a failure there must leave the old
// content whole and still return 1 with the message.
TEST_F(PrintConfig, FailedRenameLeavesTheOldFileAndIsReported) {
    PrintFormat old = JobDefaults();
    std::strcpy(old.Footer2, "old");
    testkit::Sandbox::WriteHost(JobFile(), Bytes(old));
    win::fault::Arm("atomic.rename");
    box.Ui().AnswerMessage(win::IDOK, kSaveError);
    PrintFormat record = JobDefaults();
    EXPECT_EQ(1, savePrntCnfg("HOSPITAL", kJobWork, &record, nullptr));
    EXPECT_EQ(Bytes(old), testkit::Sandbox::ReadHost(JobFile()));
}

TEST_F(PrintConfig, SaveRefusesAPathLongerThan263Characters) {
    box.Ui().AnswerMessage(win::IDOK, kSaveError);
    PrintFormat record = JobDefaults();
    const std::string name(263 - std::strlen(kJobWork) - 10 + 1, 'N');
    EXPECT_EQ(1, savePrntCnfg("HOSPITAL", kJobWork, &record, name.c_str()));
}

// No message answer is registered here: a null record is refused with 1 before a file is created.
TEST_F(PrintConfig, SaveWithoutARecordWritesNothing) {
    EXPECT_EQ(1, savePrntCnfg("HOSPITAL", kJobWork, nullptr, nullptr));
    EXPECT_FALSE(fs::exists(JobFile()));
}

// A null device makes the test pass a null record, which is a different case from a record with an
// empty name.
struct PrinterCase {
    const char* name;
    const char* device;  // null: no record
    int32_t want;
};

class PdfWriter : public ::testing::TestWithParam<PrinterCase> {};

// Acrobat PDFWriter has exactly 17 characters. Text after them does not matter, one character
// fewer fails, and the comparison is case-sensitive.
TEST_P(PdfWriter, IsKnownByTheFirst17Characters) {
    testkit::Sandbox box;
    tagutil_test::TagLib lib;
    auto isPdf = QM_BIND(lib, PDFWriterIsCurPrinter);
    // Printer copies with strcpy and cannot take null, so the no-record row builds an unused empty
    // one and passes null in the call.
    const PrinterInfo info = Printer(GetParam().device ? GetParam().device : "");
    EXPECT_EQ(GetParam().want, isPdf(GetParam().device ? &info : nullptr));
}

INSTANTIATE_TEST_SUITE_P(Devices, PdfWriter,
                         ::testing::Values(PrinterCase{"Exact", "Acrobat PDFWriter", 1},
                                           PrinterCase{"WithMoreText", "Acrobat PDFWriter 5.0 on LPT1:", 1},
                                           PrinterCase{"OneShort", "Acrobat PDFWrite", 0},
                                           PrinterCase{"OtherCase", "acrobat pdfwriter", 0},
                                           PrinterCase{"Distiller", "Acrobat Distiller", 0},
                                           PrinterCase{"Empty", "", 0}, PrinterCase{"NoRecord", nullptr, 0}),
                         testkit::RowName());

// Both functions change the word in place and return the pointer they were given, so a null comes
// back as null. 0x10 with 0x2000001 turned on is 0x2000011; turning off 0x2000010 leaves 0x1.
TEST(OptionBits, TurnOnAndOffChangeOnlyTheMask) {
    testkit::Sandbox box;
    tagutil_test::TagLib lib;
    auto on = QM_BIND(lib, TurnOnBit);
    auto off = QM_BIND(lib, TurnOffBit);
    uint32_t word = 0x10;
    EXPECT_EQ(&word, on(&word, 0x2000001));
    EXPECT_EQ(0x2000011u, word);
    EXPECT_EQ(&word, off(&word, 0x2000010));
    EXPECT_EQ(0x1u, word);
    EXPECT_EQ(nullptr, on(nullptr, 1));
    EXPECT_EQ(nullptr, off(nullptr, 1));
}

}  // namespace
