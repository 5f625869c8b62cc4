// The options dialog's logic without a window: what it shows at load, what OK stores (the
// options, the editor's switches, the specifier list, the reset groups) and where it moves
// the support files; Cancel and a failed write store nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "explorer/base/MainWindowSettings.h"
#include "explorer/projects/Lib_SupportLocations.h"
#include "explorer/support/OptionsDialog.h"
#include "explorer/support/tests/support_fixture.h"
#include "platform/fault.h"
#include "testkit/row_name.h"

namespace {

using Support::OptionsForm;

// Drives an options form with no window: a test seeds the settings store, the ini file and the
// in-memory main window settings, loads a form, changes its public state and calls its click
// handlers, then reads those same places back. Seeding has to come before Load(), since the form
// takes its values there, and scripted answers have to be queued before the click that asks. Two
// derived fixtures run tables of rows, one for where a box is stored and one for which groups a
// reset deletes.
constexpr const char* kIni = "C:\\INI\\quillsgml.ini";

class SupportOptions : public support_test::SupportTest {
protected:
    // The in-memory settings are global to the process, so they go back to their defaults here;
    // otherwise a flag set by one test would show up in the next form loaded. The three stored
    // paths are what the form's path boxes start from.
    void SetUp() override {
        SupportTest::SetUp();
        Startup::Globals().sIniFolder = "C:\\INI";
        Startup::Globals().sWindowsFolder = "C:\\WINDOWS";
        MakeFolder("C:\\INI");
        Set("Settings", "Supp Ref Path", "C:\\REF\\supp.ref");
        Set("Settings", "Ini Files Path", "C:\\INI");
        Set("Settings", "ORXL Path", "C:\\ORXL\\orxl.ref");
        MainWindow::Settings() = {};
        // The lambda reads browsed_ when the form browses, not when it is installed, so a test can
        // choose the folder after Load().
        previousBrowser_ = Lib::SetDirBrowser([this](const Lib::DirBrowseRequest&) { return browsed_; });
    }
    // The installed browser holds a pointer to this fixture, so the previous one has to be back
    // before the fixture is destroyed.
    void TearDown() override {
        Lib::SetDirBrowser(previousBrowser_);
        SupportTest::TearDown();
    }
    // The marker returned for a missing key lets a test tell "never stored" or "deleted" from a
    // stored empty value.
    static std::string Get(const std::string& section, const std::string& key) {
        return Tools::QMGetSetting(Tools::kAppName, section, key, "<unset>");
    }
    std::unique_ptr<OptionsForm> Load() { return Support::NewOptions(); }

    std::optional<std::string> browsed_;
    Lib::DirBrowser previousBrowser_;
};

// Values come from three places: flags in memory, the settings store and the ini file.
// chkDisUnusedDivs shows the opposite of its flag: bNoSpecsForUnusedDivs is false here and the box
// is checked.
TEST_F(SupportOptions, LoadShowsTheOptionsWhereTheyAreKept) {
    MainWindow::Settings().bForceSource = true;
    MainWindow::Settings().bNoSpecsForUnusedDivs = false;
    Set("Settings", "Check For New RVDM", "0");
    Set("Specifiers", "Specifier0", "Ada Brook");
    Set("Specifiers", "Specifier1", "Cy Dunmore");
    Write(kIni, "[QMEditor]\r\nCHECKFORNEWORXL=0\r\n");
    auto form = Load();
    EXPECT_EQ(form->currentPage, Support::kGeneral);
    EXPECT_TRUE(form->checked.at("Check1"));
    EXPECT_TRUE(form->checked.at("Check6"));
    EXPECT_TRUE(form->checked.at("chkDisUnusedDivs"));
    EXPECT_TRUE(form->checked.at("chkUpdates"));
    EXPECT_FALSE(form->checked.at("chkRVDM"));
    EXPECT_FALSE(form->checked.at("chkORXL"));
    EXPECT_FALSE(form->checked.at("chkIcoCol"));
    EXPECT_EQ(form->lstSpecifiers, (std::vector<std::string>{"Ada Brook", "Cy Dunmore"}));
    // The boxes show the paths in lower case, although they were stored with capitals.
    EXPECT_EQ(form->paths, (std::array<std::string, 3>{"c:\\ref\\supp.ref", "c:\\ini", "c:\\orxl\\orxl.ref"}));
    // A missing mail switch is stored at once, so Cancel keeps it.
    form->cmdCancel_Click();
    EXPECT_EQ(Get("Mail", "Enabled"), "1");
    // Unlike the mail switch, a missing option is only shown with its default; loading does not
    // store it.
    EXPECT_EQ(Get("Settings", "Re-Open Last"), "<unset>");
}

// Two notations are kept side by side: some options are stored as True or False, others as 1 or 0,
// and a reader of a key depends on which one it gets.
TEST_F(SupportOptions, OkWithoutChangesRewritesEveryOptionAndMovesNothing) {
    Write("C:\\REF\\supp.ref", "refs");
    Set("Mail", "Enabled", "0");
    auto form = Load();
    EXPECT_FALSE(form->checked.at("chkEnableEmail"));
    form->cmdOK_Click();
    for (const char* key : {"Re-Open Last", "Post Files", "Allow Drag", "Keep16Current", "EnableSaveAll",
                            "ConfirmFileOps", "NoSpecsForUnusedDivs"})
        EXPECT_EQ(Get("Settings", key), "True") << key;
    EXPECT_EQ(Get("Settings", "ForceSource"), "False");
    EXPECT_EQ(Get("Settings", "Wizards"), "False");
    EXPECT_EQ(Get("Settings", "Check For New Software"), "1");
    EXPECT_EQ(Get("Settings", "Check For New RVDM"), "1");
    EXPECT_EQ(Get("Mail", "Enabled"), "0");
    // The box showed this path in lower case, but an untouched box leaves the stored spelling
    // alone.
    EXPECT_EQ(Get("Settings", "Supp Ref Path"), "C:\\REF\\supp.ref");
    // No ini file existed before OK, so comparing the whole text also fixes the order of the keys
    // and the line ends.
    EXPECT_EQ(Read(kIni), "[QMEditor]\r\nUSEXMLFORMAT=1\r\nCONVERTHEX14FORXML=1\r\nCHECKFORNEWORXL=1\r\n");
    EXPECT_EQ(Read("C:\\REF\\supp.ref"), "refs");
    EXPECT_EQ(form->optResetting, 0);
}

// A section of QMEditor stands for the ini file instead of the settings store. The key is then
// empty and unused, and stored is a piece of text to find in the file.
struct BoxRow {
    const char* name;
    const char* box;
    std::string section, key, stored;
};

class SupportOptionsBox : public SupportOptions, public ::testing::WithParamInterface<BoxRow> {};

// Each box turned from its default to the other state, and where OK puts it.
TEST_P(SupportOptionsBox, OkStoresTheBoxWhereItIsKept) {
    const BoxRow& row = GetParam();
    auto form = Load();
    // at() throws for a name the form does not have, so a misspelt row fails here instead of
    // adding a new box. For ReOpenLast, Check1 loads as true, becomes false and is stored as
    // "False".
    form->checked[row.box] = !form->checked.at(row.box);
    form->cmdOK_Click();
    if (row.section == "QMEditor") {
        EXPECT_NE(Read(kIni).find(row.stored), std::string::npos) << Read(kIni);
    } else {
        EXPECT_EQ(Get(row.section, row.key), row.stored);
    }
}

// The NoXml row looks for two adjacent lines because that one box writes both keys.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportOptionsBox,
    ::testing::Values(BoxRow{"ReOpenLast", "Check1", "Settings", "Re-Open Last", "False"},
                      BoxRow{"ForceSource", "Check6", "Settings", "ForceSource", "True"},
                      BoxRow{"AllowUnusedDivisions", "chkDisUnusedDivs", "Settings", "NoSpecsForUnusedDivs", "False"},
                      BoxRow{"NoXml", "chkUseXMLFormat", "QMEditor", "", "USEXMLFORMAT=0\r\nCONVERTHEX14FORXML=0\r\n"},
                      BoxRow{"NoOrxlCheck", "chkORXL", "QMEditor", "", "CHECKFORNEWORXL=0\r\n"},
                      BoxRow{"NoUpdates", "chkUpdates", "Settings", "Check For New Software", "0"},
                      BoxRow{"NoRvdm", "chkRVDM", "Settings", "Check For New RVDM", "0"},
                      BoxRow{"NoMail", "chkEnableEmail", "Mail", "Enabled", "0"}),
    testkit::RowName());

// Clearing the XML box clears the hex flag in memory too. The choice for added sections reaches
// memory only: its key stays unset after OK.
TEST_F(SupportOptions, OkSetsTheMainWindowsOptions) {
    auto form = Load();
    form->checked["chkUseXMLFormat"] = false;
    form->checked["chkTailorAddedSecs"] = false;
    form->checked["chkDisUnusedDivs"] = true;
    form->cmdOK_Click();
    const MainWindow::MainWindowSettings& memory = MainWindow::Settings();
    EXPECT_FALSE(memory.bUseXMLFormat);
    EXPECT_FALSE(memory.bConvertHex14ForXML);
    EXPECT_FALSE(memory.bTailorAddedSecs);
    EXPECT_FALSE(memory.bNoSpecsForUnusedDivs);
    EXPECT_EQ(Get("Settings", "TailorAddedSecs"), "<unset>");
}

TEST_F(SupportOptions, SpecifiersAreAddedEditedAndRemovedInTheList) {
    Set("Specifiers", "Specifier0", "Ada Brook");
    Set("Specifiers", "Specifier1", "Cy Dunmore");
    Set("Specifiers", "Specifier2", "Eli Fenwick");
    auto form = Load();
    // The typed name is trimmed and compared without regard to case, so "  ada brook " matches
    // "Ada Brook"; the list stays as it was and does not count as changed.
    box.Ui().AnswerInput("  ada brook ", "Add the name of the specifier");
    box.Ui().AnswerMessage(win::IDOK, "That specifier is already listed.");
    form->btnAdd_Click();
    EXPECT_FALSE(form->SpecifiersChanged());
    form->btnEdit_Click();  // nothing selected
    // Index 2 turns Eli Fenwick into a second Cy Dunmore, then removing index 0 drops Ada Brook,
    // which leaves two equal entries before Gus Hale is added without his leading space.
    form->listIndex = 2;
    box.Ui().AnswerInput("Cy Dunmore", "Edit the name of the specifier.");
    form->btnEdit_Click();
    form->listIndex = 0;
    form->btnRemove_Click();
    box.Ui().AnswerInput(" Gus Hale", "Add the name");
    form->btnAdd_Click();
    EXPECT_EQ(form->lstSpecifiers, (std::vector<std::string>{"Cy Dunmore", "Cy Dunmore", "Gus Hale"}));
    form->cmdOK_Click();
    const auto section = Tools::QMGetAllSettings(Tools::kAppName, "Specifiers");
    ASSERT_TRUE(section.has_value());
    EXPECT_EQ(*section, (Tools::SettingsTable{
                            {"Specifier0", "Cy Dunmore"}, {"Specifier1", "Cy Dunmore"}, {"Specifier2", "Gus Hale"}}));
    // Prompts are recorded in order: 0 is the input box of the first add, 1 the message about the
    // listed name.
    EXPECT_EQ(box.Ui().Prompts().at(1).title, "Add New Specifier");
}

// Each value equals its original key, so the shift is visible: Specifier0 now holds "Specifier1".
// Comparing the whole table also proves that the old Specifier2 key is gone.
TEST_F(SupportOptions, RemovingTheFirstOfThreeLeavesTwoValuesWithoutGap) {
    for (const char* key : {"Specifier0", "Specifier1", "Specifier2"}) Set("Specifiers", key, key);
    auto form = Load();
    form->listIndex = 0;
    form->btnRemove_Click();
    form->cmdOK_Click();
    EXPECT_EQ(*Tools::QMGetAllSettings(Tools::kAppName, "Specifiers"),
              (Tools::SettingsTable{{"Specifier0", "Specifier1"}, {"Specifier1", "Specifier2"}}));
}

// The resetting value is a sum over the chosen boxes: chkIcoCol alone gives 1, with chkChgReq it
// is 17, and all six give 63. A declined question leaves it at 0. The answer is ignored when
// question is nullptr.
struct ResetRow {
    const char* name;
    std::vector<const char*> boxes;
    const char* question;  // nullptr: no question
    int answer;
    std::int16_t resetting;
    std::vector<const char*> deleted;
};

class SupportOptionsReset : public SupportOptions, public ::testing::WithParamInterface<ResetRow> {};

TEST_P(SupportOptionsReset, OkDeletesTheGroupsChosen) {
    const ResetRow& row = GetParam();
    const std::vector<const char*> sections = {"IconColors",     "Masters",      "Specifiers", "Working Directories",
                                               "Change Request", "Add Sections", "Columns"};
    // All seven sections get a value, so a row checks what must survive as well as what must go.
    for (const char* section : sections) Set(section, "Kept", "1");
    auto form = Load();
    for (const char* name : row.boxes) form->checked[name] = true;
    if (row.question != nullptr) box.Ui().AnswerMessage(row.answer, row.question);
    form->cmdOK_Click();
    EXPECT_EQ(form->optResetting, row.resetting);
    EXPECT_EQ(MainWindow::Settings().bRefreshAfterProps, row.resetting != 0);
    for (const char* section : sections) {
        // Wrapping the name in std::string makes find compare text; two const char pointers would
        // be compared by address.
        const bool deleted =
            std::find(row.deleted.begin(), row.deleted.end(), std::string(section)) != row.deleted.end();
        EXPECT_EQ(Get(section, "Kept"), deleted ? "<unset>" : "1") << section;
    }
    if (row.question != nullptr) {
        EXPECT_EQ(box.Ui().Prompts().back().title, "Reset User Settings?");
    }
}

constexpr const char* kAll =
    "WARNING: You have chosen to reset all of your user settings.  This may cancel out any other option settings that "
    "you have made.  Also, you may not have access to your Jobs and Masters until you restore the appropriate "
    "settings.  \r\n\r\nDo you wish to continue?";
constexpr const char* kMasters =
    "WARNING: You have chosen to reset some of your user settings.  This may cancel out any other option settings "
    "that you have made.  Also, you may not have access";
// Runs from "settings" straight to the closing question, so it matches only when the sentence
// about access to Jobs and Masters is left out.
constexpr const char* kSome =
    "reset some of your user settings.  This may cancel out any other option settings that "
    "you have made.  \r\n\r\nDo you wish";

// Six boxes clear seven sections in the All row. Icon colours and change request data go without a
// question, alone or together.
INSTANTIATE_TEST_SUITE_P(
    Rows, SupportOptionsReset,
    ::testing::Values(
        ResetRow{"IconColoursWithoutAsking", {"chkIcoCol"}, nullptr, 0, 1, {"IconColors"}},
        ResetRow{
            "ColoursAndPersonalData", {"chkIcoCol", "chkChgReq"}, nullptr, 0, 17, {"IconColors", "Change Request"}},
        ResetRow{"MastersAlone", {"chkMasters"}, kMasters, win::IDYES, 2, {"Masters"}},
        ResetRow{"SpecifiersDeclined", {"chkSpecifiers"}, kSome, win::IDNO, 0, {}},
        ResetRow{"All",
                 {"chkIcoCol", "chkMasters", "chkSpecifiers", "chkWorkDirs", "chkChgReq", "chkOthers"},
                 kAll,
                 win::IDYES,
                 63,
                 {"IconColors", "Masters", "Specifiers", "Working Directories", "Change Request", "Add Sections",
                  "Columns"}}),
    testkit::RowName());

TEST_F(SupportOptions, ResettingOtherSettingsDropsTheOptionsJustStored) {
    // The text differs from what OK writes, so a copy of this file over the user's ini file would
    // be noticed.
    Write("C:\\WINDOWS\\quillsgml.ini", "[QMEditor]\r\nFROM=WINDOWS\r\n");
    Write("C:\\REF\\supp.ref", "user refs");
    auto form = Load();
    form->checked["chkOthers"] = true;
    box.Ui().AnswerMessage(win::IDYES, "Do you wish to continue?");
    form->cmdOK_Click();
    // The groups are deleted after the options are stored, so even values written by this same OK
    // are gone.
    EXPECT_EQ(Get("Settings", "Re-Open Last"), "<unset>");
    EXPECT_EQ(Get("Mail", "Enabled"), "<unset>");
    // Boxes that still show their places move nothing over the user's files.
    EXPECT_EQ(Read(kIni), "[QMEditor]\r\nUSEXMLFORMAT=1\r\nCONVERTHEX14FORXML=1\r\nCHECKFORNEWORXL=1\r\n");
    EXPECT_EQ(Read("C:\\REF\\supp.ref"), "user refs");
}

// Only a folder is browsed for; the form appends the file name itself. In the first round there is
// no file at the old place, and OK just stores the new path.
TEST_F(SupportOptions, ANewSupplementalFolderTakesTheFileAlong) {
    auto form = Load();
    browsed_ = "C:\\NEWREF";
    form->btnChange_Click(Support::kSupRefPath);
    EXPECT_EQ(form->paths[Support::kSupRefPath], "C:\\NEWREF\\SUPP.REF");
    form->cmdOK_Click();
    EXPECT_EQ(Get("Settings", "Supp Ref Path"), "C:\\NEWREF\\SUPP.REF");

    // Now the file exists where the setting points, so OK has to move it: it appears in the new
    // folder and disappears from the old one.
    Write("C:\\NEWREF\\SUPP.REF", "refs");
    form = Load();
    browsed_ = "C:\\THIRD";
    MakeFolder("C:\\THIRD");
    form->btnChange_Click(Support::kSupRefPath);
    form->cmdOK_Click();
    EXPECT_EQ(Get("Settings", "Supp Ref Path"), "C:\\THIRD\\SUPP.REF");
    EXPECT_EQ(Read("C:\\THIRD\\SUPP.REF"), "refs");
    EXPECT_FALSE(Exists("C:\\NEWREF\\SUPP.REF"));
}

TEST_F(SupportOptions, CancelAndAFailedWriteStoreNothing) {
    Set("Settings", "Allow Drag", "True");
    auto form = Load();
    form->checked["Check3"] = false;
    form->cmdCancel_Click();
    EXPECT_EQ(Get("Settings", "Allow Drag"), "True");

    form = Load();
    form->checked["Check3"] = false;
    form->checked["chkIcoCol"] = true;
    Set("IconColors", "Sections", "5");
    // Armed only after the form is loaded and the section seeded, so that the write that fails is
    // one made by OK.
    win::fault::Arm("registry.write");
    box.Ui().AnswerMessage(win::IDOK, " while saving Quillmark options");
    form->cmdOK_Click();
    EXPECT_EQ(Get("Settings", "Allow Drag"), "True");
    // A failed save also stops the reset, although its box was checked.
    EXPECT_EQ(Get("IconColors", "Sections"), "5");
    EXPECT_EQ(Get("Settings", "Re-Open Last"), "<unset>");
}

}  // namespace
