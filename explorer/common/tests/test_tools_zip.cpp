/*
 * Tests the zip helpers against real control objects working in a sandbox file system. MakeBackup
 * writes an archive with the zip control, UnZIPFiles extracts it, and the files or the control's
 * properties are then compared. RecordingUnzip takes a snapshot of the properties at the start of
 * an action, which shows the settings an extraction really ran with. The reset tests fill a
 * control with odd values, reset it and compare it with a newly built one.
 */
#include "explorer/common/Tools_Zip.h"

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/vb_error.h"
#include "testkit/row_name.h"
#include "testkit/sandbox.h"

namespace {

namespace fs = std::filesystem;
using win::zip::DispId;
using win::zip::UnzipControl;
using win::zip::ZipControl;

using Snapshot = std::map<DispId, win::zip::Value>;

// Every property of a control as it reads now.
Snapshot Properties(const win::zip::Control& control) {
    Snapshot values;
    // Identifiers are probed from 0 to 60; one without a property throws and is skipped.
    for (DispId id = 0; id <= 60; ++id) {
        try {
            // The right side is evaluated before values[id], so a Get that throws leaves no empty
            // entry in the map.
            values[id] = control.Get(id);
        } catch (const vb::Error&) {
            // no property of that identifier
        }
    }
    return values;
}

// An unzip control that notes its properties each time an action starts.
class RecordingUnzip : public UnzipControl {
public:
    std::vector<std::pair<std::int16_t, Snapshot>> actions;

protected:
    std::int16_t Run(std::int16_t action) override {
        // The snapshot comes before the base class does the work, so it holds what the caller set
        // and not what the action changed.
        actions.emplace_back(action, Properties(*this));
        return UnzipControl::Run(action);
    }
};

class ToolsZip : public ::testing::Test {
protected:
    void TearDown() override { EXPECT_TRUE(box.Ui().Done()); }
    fs::path Host(const std::string& winPath) const { return box.HostOf(winPath); }
    void Write(const std::string& winPath, const std::string& bytes) const {
        fs::create_directories(Host(winPath).parent_path());
        testkit::Sandbox::WriteHost(Host(winPath), bytes);
    }
    // Maps the path of a file, relative to the folder and with forward slashes, to its contents. A
    // folder that does not exist gives an empty map, because the error code makes the iterator
    // start at its end instead of throwing.
    std::map<std::string, std::string> FilesBelow(const std::string& winFolder) const {
        std::map<std::string, std::string> files;
        std::error_code ec;
        const fs::path folder = Host(winFolder);
        for (auto it = fs::recursive_directory_iterator(folder, ec); it != fs::recursive_directory_iterator(); ++it)
            if (it->is_regular_file())
                files[fs::relative(it->path(), folder).string()] = testkit::Sandbox::ReadHost(it->path());
        return files;
    }

    // A job backup as the backup writes it: the folder zipped after the zip control's reset.
    void MakeBackup(const std::string& archive) {
        // Three files on two levels: one directly in the zipped folder and two in pulldata, so
        // that recursion and stored folder names both matter to the result.
        Write("C:\\qmtemp\\ABC_J.QMB", "<BACKUP NAME=\"ABC\"/>\r\n");
        Write("C:\\qmtemp\\pulldata\\01 10 00.sec", "section");
        Write("C:\\qmtemp\\pulldata\\pull.tbl", "table");
        fs::create_directories(Host(archive).parent_path());
        // The reset has to come first, as it would undo the options put below.
        Tools::initZIPCmdStruct(zipper);
        zipper.Put(ZipControl::ZIPFile, archive);
        zipper.Put(ZipControl::ItemList, "C:\\qmtemp\\*.*");
        zipper.Put(ZipControl::NoDirectoryNamesFlag, false);
        zipper.Put(ZipControl::RecurseFlag, true);
        zipper.Put(ZipControl::MinorStatusFlag, true);
        zipper.Put(ZipControl::ZipSubOptions, std::int16_t{3});
        zipper.Put(ZipControl::CompressionFactor, std::int16_t{9});
        zipper.Put(ZipControl::MessageCallbackFlag, true);
        // Putting the action starts the work, so it follows all the other properties.
        zipper.Put(ZipControl::ActionDZ, ZipControl::kAdd);
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(zipper.GetShort(ZipControl::ErrorCode), 0);
    }

    testkit::Sandbox box;
    ZipControl zipper;
    RecordingUnzip unzip;
};

TEST_F(ToolsZip, AnArchiveWrittenAndReadBack) {
    MakeBackup("C:\\backups\\ABC_J.zip");
    EXPECT_EQ(Tools::UnZIPFiles(unzip, "C:\\backups\\ABC_J.zip", "C:\\jobs\\ABC", "*.*", true, true, false), 0);
    EXPECT_EQ(FilesBelow("C:\\jobs\\ABC"),
              (std::map<std::string, std::string>{{"ABC_J.QMB", "<BACKUP NAME=\"ABC\"/>\r\n"},
                                                  {"pulldata/01 10 00.sec", "section"},
                                                  {"pulldata/pull.tbl", "table"}}));
}

TEST_F(ToolsZip, AFilterExtractsOnlyTheMatchingMembers) {
    MakeBackup("C:\\backups\\ABC_J.zip");
    // "*.qmb" finds ABC_J.QMB, so the filter ignores case; the two files in pulldata do not match.
    EXPECT_EQ(Tools::UnZIPFiles(unzip, "C:\\backups\\ABC_J.zip", "C:\\tmp1", "*.qmb", false, false, true), 0);
    EXPECT_EQ(FilesBelow("C:\\tmp1"),
              (std::map<std::string, std::string>{{"ABC_J.QMB", "<BACKUP NAME=\"ABC\"/>\r\n"}}));
}

TEST_F(ToolsZip, AnArchiveThatFailsTheCheckReturnsItsCodeAndExtractsNothing) {
    Write("C:\\backups\\bad.zip", "PK\x03\x04 but nothing after it");
    const std::int16_t code = Tools::UnZIPFiles(unzip, "C:\\backups\\bad.zip", "C:\\dest", "*.*", false, false, true);
    EXPECT_NE(code, 0);
    // One recorded action means that UnZIPFiles stopped after the check and never started
    // extracting, so the destination folder was not made either.
    ASSERT_EQ(unzip.actions.size(), 1u);
    EXPECT_EQ(unzip.actions[0].first, UnzipControl::kCheck);
    EXPECT_EQ(code, unzip.GetShort(UnzipControl::ErrorCode));
    EXPECT_FALSE(fs::exists(Host("C:\\dest")));
}

struct OptionRow {
    const char* name;
    bool questions, progress, overwrite;
    // In the rows below, 3 goes with progress shown and 1 with progress off.
    std::int16_t subOptions;
};

class ExtractionOptions : public ToolsZip, public ::testing::WithParamInterface<OptionRow> {};

TEST_P(ExtractionOptions, ReachTheControlWhenTheExtractionStarts) {
    MakeBackup("C:\\backups\\ABC_J.zip");
    const OptionRow& row = GetParam();
    // No file in the backup matches "*.tpl". That does not matter here: the extraction still
    // starts, and its settings are what is compared.
    Tools::UnZIPFiles(unzip, "C:\\backups\\ABC_J.zip", "C:\\dest", "*.tpl", row.questions, row.progress, row.overwrite);
    // Stops the test before the indexing below could run past the end of the list.
    ASSERT_EQ(unzip.actions.size(), 2u);
    EXPECT_EQ(unzip.actions[0].first, UnzipControl::kCheck);
    EXPECT_EQ(unzip.actions[0].second.at(UnzipControl::ZIPFile),
              win::zip::Value(std::string("C:\\backups\\ABC_J.zip")));
    EXPECT_EQ(unzip.actions[1].first, UnzipControl::kExtract);
    // Index 1 is the extraction; index 0 was the check, made on the same control just before.
    const Snapshot& at = unzip.actions[1].second;
    EXPECT_EQ(at.at(UnzipControl::UnZipSubOptions), win::zip::Value(row.subOptions));
    EXPECT_EQ(at.at(UnzipControl::MessageCallbackFlag), win::zip::Value(row.questions));
    EXPECT_EQ(at.at(UnzipControl::MinorStatusFlag), win::zip::Value(row.progress));
    EXPECT_EQ(at.at(UnzipControl::OverwriteFlag), win::zip::Value(row.overwrite));
    EXPECT_EQ(at.at(UnzipControl::NoDirectoryNamesFlag), win::zip::Value(false));
    EXPECT_EQ(at.at(UnzipControl::Filespec), win::zip::Value(std::string("*.tpl")));
    EXPECT_EQ(at.at(UnzipControl::Destination), win::zip::Value(std::string("C:\\dest")));
}

INSTANTIATE_TEST_SUITE_P(CallerChoices, ExtractionOptions,
                         ::testing::Values(OptionRow{"JobRestore", true, true, false, 3},
                                           OptionRow{"TemplateRestore", false, true, true, 3},
                                           OptionRow{"InformationFile", false, false, true, 1}),
                         testkit::RowName());

TEST_F(ToolsZip, TwoExtractionsInARowStartFromTheSameValues) {
    MakeBackup("C:\\backups\\ABC_J.zip");
    // A second control, never used before, provides the values that the used one has to match.
    RecordingUnzip fresh;
    Tools::UnZIPFiles(fresh, "C:\\backups\\ABC_J.zip", "C:\\one", "*.qmb", false, false, true);

    Tools::UnZIPFiles(unzip, "C:\\backups\\ABC_J.zip", "C:\\two", "*.*", true, true, false);
    // Whatever the first one left behind, and more.
    for (DispId id : {5, 19, 20, 18, 8, 6, 11, 12, 9, 35}) unzip.Put(id, true);
    for (DispId id : {21, 17, 31, 32, 42}) unzip.Put(id, "left over");
    for (DispId id : {16, 33, 28, 29, 30, 27, 25, 26, 50, 49, 3}) unzip.Put(id, std::int16_t{7});
    // Drops the records of the first extraction, so that indexes 0 and 1 belong to the next call.
    unzip.actions.clear();
    // Takes the same arguments as the call on the fresh control, since archive, filter and
    // destination are part of the compared snapshots.
    Tools::UnZIPFiles(unzip, "C:\\backups\\ABC_J.zip", "C:\\one", "*.qmb", false, false, true);

    ASSERT_EQ(unzip.actions.size(), 2u);
    ASSERT_EQ(fresh.actions.size(), 2u);
    EXPECT_EQ(unzip.actions[0].second, fresh.actions[0].second);
    EXPECT_EQ(unzip.actions[1].second, fresh.actions[1].second);
    EXPECT_EQ(unzip.actions[1].second.at(UnzipControl::UnZIPIndex), win::zip::Value(std::int16_t{-1}));
    EXPECT_EQ(unzip.actions[1].second.at(UnzipControl::RecurseFlag), win::zip::Value(true));
    EXPECT_EQ(unzip.actions[1].second.at(UnzipControl::NoDirectoryItemsFlag), win::zip::Value(true));
}

// Gives every property but those kept a value no reset writes.
void Scramble(win::zip::Control& control, std::initializer_list<DispId> kept) {
    // Properties returns a copy, so changing the control inside the loop does not disturb the
    // iteration.
    for (const auto& [id, value] : Properties(control)) {
        if (std::find(kept.begin(), kept.end(), id) != kept.end()) continue;
        if (std::holds_alternative<bool>(value)) control.Put(id, true);
        if (std::holds_alternative<std::int16_t>(value)) control.Put(id, std::int16_t{-32768});
        if (std::holds_alternative<std::string>(value)) control.Put(id, "left over");
    }
}

TEST_F(ToolsZip, TheZipResetPutsEveryPropertyBack) {
    const Snapshot fresh = Properties(ZipControl());
    // ActionDZ is kept because putting it would start an action. ErrorCode is left alone too, so
    // this test says nothing about what the reset does to it.
    Scramble(zipper, {ZipControl::ActionDZ, ZipControl::ErrorCode});
    Tools::initZIPCmdStruct(zipper);
    Snapshot expected = fresh;
    // The compression factor is stated separately: the reset sets it to 5, whatever a new control
    // holds.
    expected[ZipControl::CompressionFactor] = std::int16_t{5};
    EXPECT_EQ(Properties(zipper), expected);
}

TEST_F(ToolsZip, TheUnzipResetPutsEveryPropertyBack) {
    Snapshot expected = Properties(UnzipControl());
    Scramble(unzip, {UnzipControl::ActionDZ});
    Tools::initUNZIPCmdStruct(unzip);
    // These three flags and the index of -1 are the values the unzip reset sets on its own; the
    // rest must read as on a new control.
    for (DispId id : {15, 13, 14}) expected[id] = true;
    expected[UnzipControl::UnZIPIndex] = std::int16_t{-1};
    EXPECT_EQ(Properties(unzip), expected);
    // The reset may only put properties; an entry here would mean that it had started an action.
    EXPECT_TRUE(unzip.actions.empty());
}

}  // namespace
