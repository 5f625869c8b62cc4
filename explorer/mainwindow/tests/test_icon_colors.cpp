// The icon colours: the job and master folder codes with their toolbar pictures, the file
// colour sub-menu's caption and check mark, and the two colour commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "explorer/mainwindow/IconColors.h"
#include "explorer/mainwindow/tests/recording_view.h"

namespace {

using MainWindow::IconColors;

// The toolbar picture follows from the code: 21 / 3 + 2 = 9. RecordingView keeps each call as a
// text, so comparing the whole list also proves that this setter alone asks for no refresh.
TEST(MainWindowIconColors, JobColorKeepsCodeAndSetsJobButton) {
    IconColors colors;
    RecordingView view;
    MainWindow::SetJobColor(colors, view, 21);
    EXPECT_EQ(colors.JobFolders, 21);
    EXPECT_EQ(view.calls, std::vector<std::string>{"Button 1 picture 9"});
}

TEST(MainWindowIconColors, MasterAndDisconnectedColors) {
    IconColors colors;
    RecordingView view;
    MainWindow::SetMasterColor(colors, view, 6);
    // Takes no view: the colour of disconnected masters has no toolbar button, so the only
    // recorded call comes from the master colour.
    MainWindow::SetDisMstColor(colors, 9);
    EXPECT_EQ(colors.MasterFolders, 6);
    EXPECT_EQ(colors.DisconnectedMasters, 9);
    EXPECT_EQ(view.calls, std::vector<std::string>{"Button 2 picture 4"});
}

TEST(MainWindowIconColors, ToolbarPicturesRunThreeToNine) {
    std::vector<std::int16_t> pictures;
    // The folder codes are the multiples of three from 3 to 21, and each gives picture code / 3 +
    // 2: 3 gives 3, 12 gives 6 and 21 gives 9.
    for (std::int16_t code = 3; code <= 21; code += 3) pictures.push_back(MainWindow::ToolbarPicture(code));
    EXPECT_EQ(pictures, (std::vector<std::int16_t>{3, 4, 5, 6, 7, 8, 9}));
}

struct MenuCase {
    const char* name;
    // Tag of the selected item, its kind of file as an extension with the dot.
    const char* itemTag;
    // Tag of the list the item stands in; it decides between the kinds for Word documents.
    const char* listTag;
    const char* caption;
    const char* checkedItem;
};

class MainWindowColorMenus : public ::testing::TestWithParam<MenuCase> {};

TEST_P(MainWindowColorMenus, CaptionAndCheckedItem) {
    IconColors colors;
    // Moved from its default of 28 to 31, so that the report row proves the check mark follows the
    // current colour and not the default.
    colors.Reports = 31;
    const MainWindow::ColorMenuState state = MainWindow::SetColorMenus(colors, GetParam().itemTag, GetParam().listTag);
    EXPECT_EQ(state.caption, GetParam().caption);
    EXPECT_EQ(state.checkedItem, GetParam().checkedItem);
}

// A ".doc" counts as a Word document only in the Word Files list and as a QM document elsewhere.
// Scope files share the caption and colour of tables of contents. The tag is compared with its
// case, so ".PRN" is not a print file and falls back to sections, as an item without a tag does.
INSTANTIATE_TEST_SUITE_P(
    Tags, MainWindowColorMenus,
    ::testing::Values(
        MenuCase{"Section", ".sec", "Sections", "Icon Color for Section Files", "mnuSectionsRightSecClrTur"},
        MenuCase{"Print", ".prn", "Processed Files", "Icon Color for Print Files", "mnuSectionsRightSecClrMag"},
        MenuCase{"ReportChangedToGreen", ".rpt", "Files", "Icon Color for Report Files", "mnuSectionsRightSecClrGre"},
        MenuCase{"Toc", ".toc", "Files", "Icon Color for Tables of Contents", "mnuSectionsRightSecClrBlu"},
        MenuCase{"Scope", ".scp", "Files", "Icon Color for Tables of Contents", "mnuSectionsRightSecClrBlu"},
        MenuCase{"Template", ".tpl", "Files", "Icon Color for QM Documents", "mnuSectionsRightSecClrYel"},
        MenuCase{"DocInWordFiles", ".doc", "Word Files", "Icon Color for Word Documents", "mnuSectionsRightSecClrGre"},
        MenuCase{"PublishedDocInWordFiles", ".docx", "Word Files", "Icon Color for Word Documents",
                 "mnuSectionsRightSecClrGre"},
        MenuCase{"DocElsewhere", ".doc", "Files", "Icon Color for QM Documents", "mnuSectionsRightSecClrYel"},
        MenuCase{"Pdf", ".pdf", "Files", "Icon Color for PDF Files", "mnuSectionsRightSecClrBla"},
        MenuCase{"UpperCaseTagIsASection", ".PRN", "Processed Files", "Icon Color for Section Files",
                 "mnuSectionsRightSecClrTur"},
        MenuCase{"NoSelection", "", "Sections", "Icon Color for Section Files", "mnuSectionsRightSecClrTur"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MainWindowIconColors, NoItemCheckedForAColourWithoutItem) {
    IconColors colors;
    // The rows above tie menu items to the codes 26, 27 and 29 to 32; 0 is none of these, so no
    // item may be checked.
    colors.Sections = 0;
    EXPECT_EQ(MainWindow::SetColorMenus(colors, ".sec", "Sections").checkedItem, "");
}

// The colours after a command: the thirteen values in the order of the settings.
std::vector<std::int16_t> Values(const IconColors& c) {
    return {c.Sections,   c.PrintFiles, c.Reports,      c.TableContents, c.OtherDocs,
            c.PDFFiles,   c.WordDocs,   c.JobFolders,   c.MasterFolders, c.DisconnectedMasters,
            c.PRNFolders, c.PDFFolders, c.WQUILLFolders};
}

struct FolderCase {
    const char* name;
    // Caption of the colour sub-menu, including its "&"; it alone tells the command which folder
    // is meant.
    const char* caption;
    // Chosen colour code; 0 asks for the default of that folder.
    std::int16_t n;
    // All thirteen colours after the command, in the order of Values, so a change to a wrong field
    // fails as well.
    std::vector<std::int16_t> values;
    std::vector<std::string> calls;
};

class MainWindowFolderColor : public ::testing::TestWithParam<FolderCase> {};

TEST_P(MainWindowFolderColor, StoresByCaptionAndRefreshes) {
    IconColors colors;
    RecordingView view;
    MainWindow::SetFolderColor(colors, view, GetParam().caption, GetParam().n);
    EXPECT_EQ(Values(colors), GetParam().values);
    EXPECT_EQ(view.calls, GetParam().calls);
}

// With 0, jobs fall back to 12, whose button picture is 12 / 3 + 2 = 6, and masters to 3 with
// picture 3. The processed, PDF and Word folders keep the 0 itself and have no button, so they
// only refresh. A caption that names no folder stores nothing but still refreshes.
INSTANTIATE_TEST_SUITE_P(
    Captions, MainWindowFolderColor,
    ::testing::Values(
        FolderCase{"JobsRed",
                   "Jobs &Icon Color",
                   6,
                   {26, 27, 28, 29, 30, 32, 31, 6, 3, 21, 0, 0, 0},
                   {"Button 1 picture 4", "Refresh"}},
        FolderCase{"JobsDefaultIsLightGreen",
                   "Jobs &Icon Color",
                   0,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 0},
                   {"Button 1 picture 6", "Refresh"}},
        FolderCase{"MastersDefaultIsBlue",
                   "Masters &Icon Color",
                   0,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 0},
                   {"Button 2 picture 3", "Refresh"}},
        FolderCase{"MastersPurple",
                   "Masters &Icon Color",
                   18,
                   {26, 27, 28, 29, 30, 32, 31, 12, 18, 21, 0, 0, 0},
                   {"Button 2 picture 8", "Refresh"}},
        FolderCase{"Processed",
                   "Processed Folder &Icon Color",
                   15,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 15, 0, 0},
                   {"Refresh"}},
        FolderCase{"Pdf", "PDF Folder &Icon Color", 9, {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 9, 0}, {"Refresh"}},
        FolderCase{"WordDefaultStoresZero",
                   "Word Folder &Icon Color",
                   0,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 0},
                   {"Refresh"}},
        FolderCase{"WordTurquoise",
                   "Word Folder &Icon Color",
                   21,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 21},
                   {"Refresh"}},
        FolderCase{"BeforeAnyNodeClickOnlyRefreshes",
                   "Icon Co&lors",
                   6,
                   {26, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 0},
                   {"Refresh"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileCase {
    const char* name;
    const char* itemTag;
    const char* listTag;
    // Chosen colour code; 0 asks for the default of that kind of file.
    std::int16_t n;
    std::vector<std::int16_t> values;
};

class MainWindowFileColor : public ::testing::TestWithParam<FileCase> {};

TEST_P(MainWindowFileColor, StoresForTheKindAndRefreshes) {
    IconColors colors;
    // Sections and PDF files start away from their defaults of 26 and 32, so the rows that choose
    // the default show a real change: 30 goes back to 26, and 27 to 32.
    colors.Sections = 30;
    colors.PDFFiles = 27;
    RecordingView view;
    MainWindow::SetIconColor(colors, view, GetParam().itemTag, GetParam().listTag, GetParam().n);
    EXPECT_EQ(Values(colors), GetParam().values);
    EXPECT_EQ(view.calls, std::vector<std::string>{"Refresh"});
}

// The first value is 30 and the sixth 27 wherever a row leaves them alone. The same ".doc" with 28
// changes the seventh value, WordDocs, in Word Files and the fifth, OtherDocs, elsewhere. Code 12
// is a folder colour below the file codes, so the scope row ends with the default of 29.
INSTANTIATE_TEST_SUITE_P(
    Kinds, MainWindowFileColor,
    ::testing::Values(
        FileCase{"SectionDefaultIsTurquoise", ".sec", "Sections", 0, {26, 27, 28, 29, 30, 27, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{"SectionTurquoise", ".sec", "Sections", 26, {26, 27, 28, 29, 30, 27, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{"DocInWordFilesChangesWordDocs",
                 ".doc",
                 "Word Files",
                 28,
                 {30, 27, 28, 29, 30, 27, 28, 12, 3, 21, 0, 0, 0}},
        FileCase{"PublishedDocInWordFilesChangesWordDocs",
                 ".docx",
                 "Word Files",
                 28,
                 {30, 27, 28, 29, 30, 27, 28, 12, 3, 21, 0, 0, 0}},
        FileCase{"DocElsewhereChangesOtherDocs", ".doc", "Files", 28, {30, 27, 28, 29, 28, 27, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{"PdfDefaultIsBlack", ".pdf", "Files", 0, {30, 27, 28, 29, 30, 32, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{"ReportBlack", ".rpt", "Files", 32, {30, 27, 32, 29, 30, 27, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{
            "ScopeBelowFileCodesTakesDefault", ".scp", "Files", 12, {30, 27, 28, 29, 30, 27, 31, 12, 3, 21, 0, 0, 0}},
        FileCase{"PrintGreen", ".prn", "Processed Files", 31, {30, 31, 28, 29, 30, 27, 31, 12, 3, 21, 0, 0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace

// The colour each picture of the tree and the lists shows, and the folder a toolbar picture
// shows, for the colour items of the two "Icon Colors" menus.
TEST(MainWindowIconColors, PicturesShowTheColoursTheMenusName) {
    struct Row {
        std::int16_t picture;
        std::int32_t colour;
    };
    // The value -1 means that a picture has no colour of its own, as at 0, 2, 24 and 33. The
    // others are red, green and blue bytes: 0x2a6fd6 has a hue of about 216 degrees, 0x7cc242
    // about 93 and 0x1fb5b0 about 178, which fit the hues expected of the drawn icons in the
    // window tests.
    for (const Row& row :
         {Row{0, -1}, Row{2, -1}, Row{3, 0x2a6fd6}, Row{7, 0xd12f2f}, Row{12, 0x7cc242}, Row{23, 0x1fb5b0}, Row{24, -1},
          Row{26, 0x1fb5b0}, Row{30, 0xe8c21a}, Row{32, 0x202020}, Row{33, -1}})
        EXPECT_EQ(row.colour, MainWindow::PictureColour(row.picture)) << row.picture;
    // The open folder comes right after the closed one of the same colour: 13 belongs to 12, and
    // its neighbours on both sides are not open folders.
    EXPECT_TRUE(MainWindow::IsOpenFolderPicture(13));
    EXPECT_FALSE(MainWindow::IsOpenFolderPicture(12));
    EXPECT_FALSE(MainWindow::IsOpenFolderPicture(14));
    // FolderOfToolbarPicture must undo ToolbarPicture for each folder code: 12 becomes picture 6
    // and then 12 again.
    for (std::int16_t code = 3; code <= 21; code += 3)
        EXPECT_EQ(code, MainWindow::FolderOfToolbarPicture(MainWindow::ToolbarPicture(code)));
}
