/*
 * Checks how section text is loaded from disk, saved or appended, and how reports are written line
 * by line. The tests place files in a sandbox, call the functions with Windows paths and compare
 * the bytes that end up on the sandbox's drives. Loaded text lives in a global memory block that
 * the caller must give back with FreeGlobalBuffer. Two pieces of state are shared between calls:
 * the read-ahead store, which works between BeginReadAhead and EndReadAhead, and Flags(), which
 * tells WriteTagged how to write break markers. In the loaded text a break is the byte \x14, in
 * XML files it is the tag <BRK/>.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/abi/QmTagLib.h"
#include "libs/common/crt_files.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/read_ahead.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/tagged_writer.h"
#include "platform/memory.h"
#include "platform/profile.h"
#include "testkit/library.h"
#include "testkit/sandbox.h"

namespace {

using namespace qmprep;

class PrepTaggedFiles : public ::testing::Test {
protected:
    void Put(const std::string& winPath, const std::string& bytes) {
        testkit::Sandbox::WriteHost(sandbox_.HostOf(winPath), bytes);
    }
    std::string Read(const std::string& winPath) { return testkit::Sandbox::ReadHost(sandbox_.HostOf(winPath)); }
    void SetSetting(const char* key, const char* value) {
        // A failed ASSERT returns from this helper alone, so the calling test is marked as failed
        // but runs on.
        ASSERT_NE(0, win::WritePrivateProfileString("QMEditor", key, value, MainSettingsFile().c_str()));
    }
    // The whole buffer LoadTextFile gives, as a text, freed.
    std::string Loaded(const char* path, int32_t* size, bool convert) {
        // With a null format the path is used as it stands; otherwise the format is filled in with
        // the path arguments, as in PrepLoadSizes.
        char* buffer = LoadTextFile(nullptr, path, nullptr, size, convert);
        // The placeholder text keeps a failed load apart from an empty file, which loads as an
        // empty text.
        if (buffer == nullptr) return "(null)";
        std::string text(buffer);
        FreeGlobalBuffer(buffer);
        return text;
    }

    testkit::Sandbox sandbox_;
};

struct SizeCase {
    const char* name;
    std::size_t fileLength;
    bool sizeGiven;
    int32_t size;
    std::size_t bufferSize;  // what the size argument receives, the block one byte more
};

class PrepLoadSizes : public PrepTaggedFiles, public ::testing::WithParamInterface<SizeCase> {};

// The size argument works both ways: its sign chooses how the buffer is measured, and it returns
// the buffer's length without the terminator. The strlen check shows that a file cut to the given
// size is still null-terminated.
TEST_P(PrepLoadSizes, TheBufferHasTheFileAndItsSlack) {
    const SizeCase& c = GetParam();
    Put("C:\\t.sec", std::string(c.fileLength, 'x'));
    int32_t size = c.size;
    char* buffer = LoadTextFile("%s\\%s", "C:", "t.sec", c.sizeGiven ? &size : nullptr, false);
    ASSERT_NE(nullptr, buffer);
    EXPECT_EQ(c.bufferSize + 1, win::GlobalSize(win::GlobalHandle(buffer)));
    if (c.sizeGiven) {
        EXPECT_EQ(static_cast<int32_t>(c.bufferSize), size);
    }
    EXPECT_EQ(std::min(c.fileLength, c.bufferSize), std::strlen(buffer));
    FreeGlobalBuffer(buffer);
}

// No size adds 5000 bytes. With -1 the slack is a quarter of the file, 80000 growing to 100000,
// though an empty file still gets 12000. Another negative value is the slack itself, so -300 turns
// 100 into 400. Zero means no slack, and a positive value is the whole buffer, cutting a longer
// file.
INSTANTIATE_TEST_SUITE_P(Table, PrepLoadSizes,
                         ::testing::Values(SizeCase{"EmptyNoSize", 0, false, 0, 5000},
                                           SizeCase{"EmptyQuarter", 0, true, -1, 12000},
                                           SizeCase{"QuarterOfALongFile", 80000, true, -1, 100000},
                                           SizeCase{"NegatedSlack", 100, true, -300, 400},
                                           SizeCase{"NoSlack", 100, true, 0, 100},
                                           SizeCase{"SizeCutsTheFile", 6000, true, 5000, 5000}),
                         [](const auto& info) { return std::string(info.param.name); });

// A file the job will load whole is read whole by a head load and kept: the whole load then
// takes the kept bytes once, so a change made meanwhile is seen by the next load only.
TEST_F(PrepTaggedFiles, AHeadLoadKeepsAFileTheJobLoadsWholeForItsNextWholeLoad) {
    // The cut at 5000 is made in file bytes before the conversion: 4990 a's and the six of <BRK/>
    // leave room for four b's, so the converted head ends in "\x14bbbb".
    const std::string text = std::string(4990, 'a') + "<BRK/>" + std::string(100, 'b');
    Put("C:\\a.sec", text);
    Put("C:\\other.sec", "other");
    // The list names the file in capitals and the loads use small letters, so the match must
    // ignore case.
    BeginReadAhead({"C:\\A.SEC"});
    int32_t head = 5000;
    EXPECT_EQ(std::string(4990, 'a') + "\x14" + "bbbb", Loaded("C:\\a.sec", &head, true));
    // The load writes its result into the size argument, so the wanted head length is set again
    // before the next call.
    head = 5000;
    EXPECT_EQ("other", Loaded("C:\\other.sec", &head, true));
    Put("C:\\a.sec", "changed");
    Put("C:\\other.sec", "changed");
    // The kept bytes are the file's raw ones, since this load still converts the break tag. It
    // also uses them up, so the next load goes to the disk and sees the change. other.sec was not
    // on the list and is read afresh at once.
    EXPECT_EQ(std::string(4990, 'a') + "\x14" + std::string(100, 'b'), Loaded("C:\\a.sec", nullptr, true));
    EXPECT_EQ("changed", Loaded("C:\\a.sec", nullptr, true));
    EXPECT_EQ("changed", Loaded("C:\\other.sec", nullptr, true));
    EndReadAhead();
}

struct ReadAheadCase {
    const char* name;
    std::size_t fileLength;
    bool stopped;  // the heads are read after StopReadingAhead
    bool ended;    // EndReadAhead before the whole load
    bool kept;
};

class PrepReadAhead : public PrepTaggedFiles, public ::testing::WithParamInterface<ReadAheadCase> {};

// The file is changed between the head load and the whole load, so the text that comes back tells
// whether it was kept or read again.
TEST_P(PrepReadAhead, OnlyAFileThatFitsTheBudgetIsKeptWhileReadingAhead) {
    const ReadAheadCase& c = GetParam();
    Put("C:\\a.sec", std::string(c.fileLength, 'a'));
    BeginReadAhead({"C:\\a.sec"});
    if (c.stopped) StopReadingAhead();
    int32_t head = 10;
    EXPECT_EQ(std::string(10, 'a'), Loaded("C:\\a.sec", &head, false));
    if (c.ended) EndReadAhead();
    Put("C:\\a.sec", "changed");
    EXPECT_EQ(c.kept ? std::string(c.fileLength, 'a') : "changed", Loaded("C:\\a.sec", nullptr, false));
    // In the row that already ended the read-ahead this is a second call, which must do no harm;
    // in the others it drops what is left for the next test.
    EndReadAhead();
}

// The budget is inclusive: a file of exactly kReadAheadBudget bytes is kept and one byte more is
// not. Stopping prevents new files from being kept, and ending drops those already held.
INSTANTIATE_TEST_SUITE_P(Table, PrepReadAhead,
                         ::testing::Values(ReadAheadCase{"FitsTheBudget", kReadAheadBudget, false, false, true},
                                           ReadAheadCase{"OverTheBudget", kReadAheadBudget + 1, false, false, false},
                                           ReadAheadCase{"ReadAfterTheStop", 100, true, false, false},
                                           ReadAheadCase{"DroppedAtTheEnd", 100, false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// A failed load gives null and not an empty buffer, so callers can tell it from an empty file. A
// null path is refused in the same way.
TEST_F(PrepTaggedFiles, AMissingFileOrABadFormatLoadsNothing) {
    EXPECT_EQ(nullptr, LoadTextFile(nullptr, "C:\\none.sec", nullptr, nullptr, false));
    EXPECT_EQ(nullptr, LoadTextFile("%d", "C:\\none.sec", nullptr, nullptr, false));
    EXPECT_EQ(nullptr, LoadTextFile(nullptr, nullptr, nullptr, nullptr, false));
}

// The second tag lacks its ">" and therefore stays as text.
TEST_F(PrepTaggedFiles, BreakTagsBecomeMarkersWhenConverting) {
    Put("C:\\b.sec", "a<BRK/>b<BRK/");
    EXPECT_EQ(
        "a\x14"
        "b<BRK/",
        Loaded("C:\\b.sec", nullptr, true));
    EXPECT_EQ("a<BRK/>b<BRK/", Loaded("C:\\b.sec", nullptr, false));
}

// Whatever the settings say (a first start writes CONVERTHEX14FORXML=0): a raw marker
// would not be well-formed XML.
TEST_F(PrepTaggedFiles, TheXmlFormAlwaysWritesMarkersAsBreakTags) {
    const std::string xml =
        "<?xml version=\"1.0\"?><SEC>a\x14"
        "b</SEC>";
    // The empty string stands for the first pass, in which the key has not been set by the test.
    for (const char* setting : {"", "0", "1"}) {
        if (*setting != '\0') SetSetting("CONVERTHEX14FORXML", setting);
        ASSERT_EQ(1, SaveTextFile(xml.c_str(), nullptr, "C:\\x.sec", nullptr, false));
        EXPECT_EQ("<?xml version=\"1.0\"?><SEC>a<BRK/>b</SEC>", Read("C:\\x.sec")) << setting;
    }
    const std::string sgml =
        "<SEC>a\x14"
        "b</SEC>";
    ASSERT_EQ(1, SaveTextFile(sgml.c_str(), nullptr, "C:\\s.sec", nullptr, false));
    EXPECT_EQ(sgml, Read("C:\\s.sec"));
}

// A table's workbook block holds "<BRK/>" in the SGML form too: loaded with the conversion
// and saved again, the block is as it was and the text around it keeps its markers.
TEST_F(PrepTaggedFiles, AnSgmlSectionsTableBlockKeepsItsBreakTags) {
    // The section has raw markers outside the workbook block and a break tag inside it. A save
    // that treated them alike would change one or the other, so the file must come back byte for
    // byte.
    const std::string sgml = "<SEC>a\x14<TAB><WBK><DTA>one<BRK/>two</DTA></WBK>\x05</TAB>b\x14</SEC>\r\n";
    Put("C:\\t.sec", sgml);
    char* text = LoadTextFile(nullptr, "C:\\t.sec", nullptr, nullptr, true);
    ASSERT_NE(nullptr, text);
    ASSERT_EQ(1, SaveTextFile(text, nullptr, "C:\\t.sec", nullptr, false));
    FreeGlobalBuffer(text);
    EXPECT_EQ(sgml, Read("C:\\t.sec"));
}

// The declaration starts at offset 30 and runs past the 35th character, so the text is treated as
// SGML and its marker stays raw even with the conversion setting on.
TEST_F(PrepTaggedFiles, AnXmlDeclarationBeyondTheFirst35CharactersIsNotTheXmlForm) {
    SetSetting("CONVERTHEX14FORXML", "1");
    const std::string text = std::string(30, ' ') + "<?xml version=\"1.0\"?>\x14";
    ASSERT_EQ(1, SaveTextFile(text.c_str(), nullptr, "C:\\x.sec", nullptr, false));
    EXPECT_EQ(text, Read("C:\\x.sec"));
}

// A line end is kept if it directly follows </SEC>, in whichever form it has; in the third text
// other characters come first, so the cut is right behind the tag. The lone \n also shows that
// saving does not translate line ends.
TEST_F(PrepTaggedFiles, NothingBehindTheEndOfTheSectionButItsLineEndIsWritten) {
    ASSERT_EQ(1, SaveTextFile("<SEC>body</SEC>\r\ntrailer", nullptr, "C:\\c.sec", nullptr, false));
    EXPECT_EQ("<SEC>body</SEC>\r\n", Read("C:\\c.sec"));
    ASSERT_EQ(1, SaveTextFile("<SEC>body</SEC>\ntrailer", nullptr, "C:\\c.sec", nullptr, false));
    EXPECT_EQ("<SEC>body</SEC>\n", Read("C:\\c.sec"));
    ASSERT_EQ(1, SaveTextFile("<SEC>body</SEC>trailer\r\n", nullptr, "C:\\c.sec", nullptr, false));
    EXPECT_EQ("<SEC>body</SEC>", Read("C:\\c.sec"));
}

// Everything up to the end of the opening <SEC ...> tag is skipped, so several sections can follow
// one head in the same print file. Text without a section tag is appended whole.
TEST_F(PrepTaggedFiles, AppendingLeavesOutTheHeadAndTheOpeningSectionTag) {
    Put("C:\\j.prn", "<HEAD>");
    ASSERT_EQ(1,
              SaveTextFile("<!DOCTYPE x><SEC ID=\"1\" TYPE=\"a\">\r\ntext</SEC>more", "%s\\%s", "C:", "j.prn", true));
    EXPECT_EQ("<HEAD>\r\ntext</SEC>", Read("C:\\j.prn"));
    ASSERT_EQ(1, SaveTextFile("no section", "%s\\%s", "C:", "j.prn", true));
    EXPECT_EQ("<HEAD>\r\ntext</SEC>no section", Read("C:\\j.prn"));
}

TEST_F(PrepTaggedFiles, AReadOnlyDriveRefusesTheWriteAndTheOldFileStays) {
    // The old file is put on the drive before it is made read-only. Both overwriting and appending
    // then have to return 0 without touching it.
    sandbox_.AddDrive('R', {});
    Put("R:\\a.sec", "old");
    sandbox_.SetDrive('R', testkit::DriveSpec{.readOnly = true});
    EXPECT_EQ(0, SaveTextFile("<SEC>new</SEC>", nullptr, "R:\\a.sec", nullptr, false));
    EXPECT_EQ(0, SaveTextFile("<SEC>new</SEC>", nullptr, "R:\\a.sec", nullptr, true));
    EXPECT_EQ("old", Read("R:\\a.sec"));
}

TEST_F(PrepTaggedFiles, TheSupplementalListComesFromTheStoredPathElseTheFallbackFolder) {
    Put("C:\\WINDOWS\\SUPP.REF", "fallback<BRK/>");
    char* list = ReadSuppRefPath("C:\\WINDOWS");
    ASSERT_NE(nullptr, list);
    EXPECT_STREQ("fallback\x14", list);
    // The block is measured by the file's 14 bytes plus 5000 of slack and the terminator, although
    // the converted text has just 9 characters.
    EXPECT_EQ(5000 + std::strlen("fallback<BRK/>") + 1, win::GlobalSize(win::GlobalHandle(list)));
    FreeGlobalBuffer(list);

    testkit::Library taglib("QmTagLib");
    ASSERT_EQ(1, QM_BIND(taglib, WriteRegistryString)("FrontEnd", "Settings", "Supp Ref Path", "C:\\refs\\my.ref"));
    Put("C:\\refs\\my.ref", "<REF><ORG>A</ORG></REF>");
    list = ReadSuppRefPath("C:\\WINDOWS");
    EXPECT_STREQ("<REF><ORG>A</ORG></REF>", list);
    FreeGlobalBuffer(list);

    ASSERT_EQ(1, QM_BIND(taglib, WriteRegistryString)("FrontEnd", "Settings", "Supp Ref Path", "C:\\refs\\gone.ref"));
    list = ReadSuppRefPath("C:\\WINDOWS");
    EXPECT_STREQ("fallback\x14", list);
    FreeGlobalBuffer(list);
    EXPECT_EQ(nullptr, ReadSuppRefPath("C:\\nowhere"));
}

TEST_F(PrepTaggedFiles, StreamsAtAFormattedPathAreTextStreams) {
    // In contrast to SaveTextFile, a stream opened with "w" turns \n into \r\n on its way to the
    // disk.
    std::FILE* stream = OpenFileAt("w", "%s\\%s.RPT", "C:", "SECTVER");
    ASSERT_NE(nullptr, stream);
    std::fputs("line\n", stream);
    std::fclose(stream);
    EXPECT_EQ("line\r\n", Read("C:\\SECTVER.RPT"));
    DeleteFileAt("%s\\%s.RPT", "C:", "SECTVER");
    EXPECT_EQ(nullptr, OpenFileAt("r", "%s\\%s.RPT", "C:", "SECTVER"));
}

// Markers in the format are replaced before the values are filled in, so the \x14 inside "v\x14"
// survives. The result counts characters before line ends are translated: two tags of 6, two line
// feeds and the 4 of the filled-in values give 18. A null stream gives -1.
TEST_F(PrepTaggedFiles, TheWriterConvertsTheFormatsMarkersButNotTheValues) {
    std::FILE* stream = qmcommon::FOpen("C:\\w.rpt", "w");
    ASSERT_NE(nullptr, stream);
    Flags().convertBreaks = 1;
    EXPECT_EQ(18, WriteTagged(stream, "\x14\n%s %d\x14\n", "v\x14", 7));
    Flags().convertBreaks = 0;
    EXPECT_EQ(6, WriteTagged(stream, "%s %d\x14\n", "v\x14", 8));
    std::fclose(stream);
    EXPECT_EQ("<BRK/>\r\nv\x14 7<BRK/>\r\nv\x14 8\x14\r\n", Read("C:\\w.rpt"));
    EXPECT_EQ(-1, WriteTagged(nullptr, "x"));
}

// A long line is followed by short ones so that leftovers from it would show in the file. The
// results are plain lengths: 300 letters, the marker and the line feed make 302, and "42<BRK/>\n"
// makes 9.
TEST_F(PrepTaggedFiles, EachLineIsWrittenAloneWhateverTheLinesBeforeIt) {
    std::FILE* stream = qmcommon::FOpen("C:\\w.rpt", "w");
    ASSERT_NE(nullptr, stream);
    const std::string longText(300, 'L');
    EXPECT_EQ(302, WriteTagged(stream, "%s\x14\n", longText.c_str()));
    Flags().convertBreaks = 1;
    EXPECT_EQ(9, WriteTagged(stream, "%d\x14\n", 42));
    EXPECT_EQ(2, WriteTagged(stream, "%%\n"));
    Flags().convertBreaks = 0;
    EXPECT_EQ(0, WriteTagged(stream, ""));
    std::fclose(stream);
    EXPECT_EQ(longText + "\x14\r\n42<BRK/>\r\n%\r\n", Read("C:\\w.rpt"));
}

TEST_F(PrepTaggedFiles, TheFlagsFollowTheXmlSetting) {
    // Values that no setting gives, so the zeros below prove that both flags were really
    // overwritten.
    Flags() = {5, 5};
    ReadFormFlags();
    EXPECT_EQ(0, Flags().xmlForm);
    EXPECT_EQ(0, Flags().convertBreaks);
    // Turning on the XML form also turns on the conversion of breaks, until its own key set to 0
    // switches that off alone.
    SetSetting("USEXMLFORMAT", "1");
    ReadFormFlags();
    EXPECT_EQ(1, Flags().xmlForm);
    EXPECT_EQ(1, Flags().convertBreaks);
    SetSetting("CONVERTHEX14FORXML", "0");
    ReadFormFlags();
    EXPECT_EQ(0, Flags().convertBreaks);
    EXPECT_EQ(1, ReadSetting(Setting::XmlUseXsl));
}

}  // namespace
