// The menu item identifiers of the main window's menus against the menu help id table: each
// command's item finds its command's help context id, and every item of the menus has one.
#include <gtest/gtest.h>

#include "explorer/common/Lib_Help.h"
#include "explorer/mainwindow/MainMenus.h"
#include "explorer/mainwindow/MenuHelpIds.h"
#include "testkit/row_name.h"

namespace {

// Fills the id table before the lookup, so a row does not depend on another test having filled it.
// The EXPECT checks record a failure without leaving the function. A negative index therefore
// gives -1 instead of being cast to a huge size_t, and an index past the end makes at() throw.
std::int32_t HelpIdOf(const std::string& item) {
    QMHelp::FillHelpIDArray();
    const int index = MainWindow::MenuHelpIndex(item);
    EXPECT_GE(index, 0) << item;
    EXPECT_LT(index, static_cast<int>(QMHelp::kHelpIdCount)) << item;
    return index < 0 ? -1 : QMHelp::State().helpIds.at(static_cast<std::size_t>(index));
}

struct HelpIdRow {
    const char* name;
    const char* item;
    std::int32_t helpId;
};

class MainWindowMenuHelpIds : public ::testing::TestWithParam<HelpIdRow> {};

TEST_P(MainWindowMenuHelpIds, TheItemFindsItsCommandsHelpId) {
    EXPECT_EQ(HelpIdOf(GetParam().item), GetParam().helpId);
}

// A popup item carries the id of the menu bar item for the same command: mnuProjectAddSec and
// mnuProjectsRightAddSec both give 2000, mnuProcRelease and mnuProjectsRightRelease both 7100. An
// id of 0 and kKeepHelpId are separate results, so rows for items without a topic must not be
// merged with rows that keep their id.
INSTANTIATE_TEST_SUITE_P(
    Items, MainWindowMenuHelpIds,
    ::testing::Values(
        HelpIdRow{"NewJob", "mnuProjectNewJob", 1225},
        HelpIdRow{"NewMasterKeepsTheId", "mnuProjectNewMaster", QMHelp::kKeepHelpId},
        HelpIdRow{"AddSections", "mnuProjectAddSec", 2000}, HelpIdRow{"PdfFolder", "mnuProjectPDFFolder", 3000},
        HelpIdRow{"WordFolder", "mnuProjectWQUILLFolder", 3100}, HelpIdRow{"ProcessAndPrint", "mnuProjectPrint", 4000},
        HelpIdRow{"Exit", "mnuFileClose", 1800}, HelpIdRow{"EditCommandsHaveNoTopic", "mnuEditPaste", 0},
        HelpIdRow{"SectionTailor", "mnuSectionsTailor", 3600}, HelpIdRow{"SectionRename", "mnuSectionsRename", 4500},
        HelpIdRow{"SectionEmail", "mnuSectionsEmail", 4900},
        HelpIdRow{"SectionProperties", "mnuSectionsProperties", 4600},
        HelpIdRow{"HiddenEditLogHasNoTopic", "mnuSectionsEditLogFile", 0},
        HelpIdRow{"SubmittalRegister", "mnuProcRegister", 7000}, HelpIdRow{"ReleaseProcessing", "mnuProcRelease", 7100},
        HelpIdRow{"ColumnHeaders", "mnuViewColumns", 7500}, HelpIdRow{"Refresh", "mnuViewRefresh", 7575},
        HelpIdRow{"ChangeRequestForm", "mnuToolsSWCreateNew", 8400}, HelpIdRow{"Find", "mnuToolsFind", 8825},
        HelpIdRow{"WorkingDirectories", "mnuSetupWorking", 9000}, HelpIdRow{"ConnectMasters", "mnuSetupMasters", 9300},
        HelpIdRow{"About", "mnuHelpAbout", 9675}, HelpIdRow{"PopupAddSections", "mnuProjectsRightAddSec", 2000},
        HelpIdRow{"PopupDeletePdfSubFolder", "mnuProjectsRightPDFDelSub", 3200},
        HelpIdRow{"PopupProjectRelease", "mnuProjectsRightRelease", 7100},
        HelpIdRow{"PopupProjectProperties", "mnuProjectsRightProjProps", 1775},
        HelpIdRow{"PopupSectionRenumber", "mnuSectionsRightRenumber", 4750},
        HelpIdRow{"PopupSectionPrint", "mnuSectionsRightPrint", 4000},
        HelpIdRow{"PopupSectionColumns", "mnuSectionsRightColHeaders", 7500},
        HelpIdRow{"PopupSectionColourKeepsTheId", "mnuSectionsRightSecClrRed", QMHelp::kKeepHelpId}),
    testkit::RowName());

TEST(MainWindowMenuHelpIdsAll, EveryNamedItemOfTheMenusHasAnIdentifierInTheTable) {
    for (const MainWindow::MenuDesign& item : MainWindow::MenuDesigns()) {
        // Entries of the design with an empty name cannot be looked up by name, so they are passed
        // over instead of being counted as missing.
        if (*item.name == '\0') continue;
        const int index = MainWindow::MenuHelpIndex(item.name);
        // One combined check per item, so a single run lists every item that lacks a table entry
        // instead of stopping at the first.
        EXPECT_TRUE(index >= 0 && index < static_cast<int>(QMHelp::kHelpIdCount)) << item.name;
    }
    // An unknown name must give -1. If it fell back to some valid index, the loop above could not
    // notice an item missing from the table.
    EXPECT_EQ(MainWindow::MenuHelpIndex("mnuNoSuchItem"), -1);
}

}  // namespace
