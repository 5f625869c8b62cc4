// The wizard's lists worked with the mouse and keys: the item list's pop-up menu (scope, the
// whole section in the editor, a QM document), header clicks that sort the division, item
// and template lists, the masters a job preselects, the Browse page's drives that cannot be
// read or that fail, and the wizard's keys and underlined letters.
#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include <chrono>
#include <optional>
#include <thread>

#include "explorer/addsections/forms/frmAdd.h"
#include "explorer/addsections/tests/addsections_fixture.h"
#include "explorer/common/forms/VbFileLists.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/sections/forms/SectionNumberEdit.h"
#include "platform/fault.h"
#include "platform/paths.h"
#include "testkit/menu_driver.h"
#include "testkit/program_runner.h"
#include "testkit/row_name.h"
#include "testkit/scoped_env.h"

namespace {

using addsections_test::AddSectionsTest;
namespace fs = std::filesystem;

class WizardLists : public AddSectionsTest {
protected:
    void SetUp() override {
        AddSectionsTest::SetUp();
        Lay(sections_test::kMasterPath, {{"01100", "SUMMARY"}, {"01200", "PRICES"}, {"03300", "CONCRETE"}});
        Connect();
        Projects::CurProj() = job_;
        program_.emplace(sandbox_.Root() / "editor-program");
        program_->Put("QMEditor", testkit::TestProgramFolder() / "editor" / "fake_editor");
        Startup::Globals().sProgramFolder = win::WindowsPath(program_->Path());
        env_.Set("QM_FAKE_EDITOR_RECORD", (sandbox_.Root() / "editor.txt").string());
    }
    void TearDown() override {
        form.reset();
        program_.reset();
        AddSectionsTest::TearDown();
    }
    void Open(bool sections = true) {
        form = std::make_unique<frmAdd>();
        (sections ? form->AddingSections : form->AddingOthDocs) = true;
        form->Form_Load();
        form->show();
        QApplication::processEvents();
    }
    static void ClickRow(QTreeWidget* list, int row, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers,
                          list->visualItemRect(list->topLevelItem(row)).center());
    }
    static void ClickHeader(QTreeWidget* list, int column) {
        QHeaderView* header = list->header();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
    }
    static std::vector<std::string> Column(const QTreeWidget* list, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts.push_back(list->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    // From the Masters page with MAST1 chosen, on to its sections: all divisions chosen.
    void ToSections() {
        form->btnNext->click();
        form->btnSelect->click();
        form->btnNext->click();
        QApplication::processEvents();
    }
    // The Jobs page lists every job but the one being filled: the master is filled from the job.
    void FillTheMasterFromTheJob() {
        Put(std::string(sections_test::kJobSections) + "\\wjob.hdr", std::string(16, '\0'));
        Projects::CurProj() = master_;
    }
    testkit::PopupResult RightClickItem(int row, const std::string& choice) {
        QTreeWidget* list = form->lvAdd[2];
        return testkit::RightClickAndChoose(list->viewport(), list->visualItemRect(list->topLevelItem(row)).center(),
                                            choice);
    }
    // The drive list clicked (so it has the focus, its list closed again) and the drive
    // reached by the arrow keys, one drive a key.
    void ChooseDrive(const std::string& text) {
        DriveListBox* drives = form->driveBrowse;
        QTest::mouseClick(drives, Qt::LeftButton);
        drives->hidePopup();
        const int target = drives->findText(QString::fromStdString(text));
        ASSERT_GE(target, 0) << text;
        const int start = drives->currentIndex();
        for (int i = 0; i < std::abs(target - start); ++i)
            QTest::keyClick(drives, target > start ? Qt::Key_Down : Qt::Key_Up);
        QApplication::processEvents();
    }
    std::string EditorCommandLine() const {
        const fs::path record = sandbox_.Root() / "editor.txt";
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!fs::exists(record) && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const std::string text = testkit::Sandbox::ReadHost(record);
        return text.substr(0, text.find('\n'));
    }

    std::unique_ptr<frmAdd> form;
    std::optional<testkit::OwnProgramFolder> program_;
    ScopedEnv env_;
};

TEST_F(WizardLists, TheItemListsPopUpShowsTheScopeAndOpensTheSection) {
    Put(std::string(sections_test::kMasterPath) + "\\01200.sec",
        "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC><SCN>01200</SCN><STL>PRICES</STL>\r\n"
        "<NTE><NPR>NOTE: This specification covers <SCP>unit prices and allowances</SCP>.</NPR></NTE>"
        "<PRT>1</PRT></SEC>\r\n");
    Open();
    ToSections();
    ASSERT_EQ(Column(form->lvAdd[2], 1), (std::vector<std::string>{"01100", "01200", "03300"}));
    ClickRow(form->lvAdd[2], 0);
    Answer(win::IDOK, "MAST1 01100 covers:\r\n\r\nNo Scope information found.");
    const testkit::PopupResult scope = RightClickItem(0, "mnuViewScope");
    EXPECT_EQ(scope.offered,
              (std::vector<std::string>{"mnuViewScope", "mnuViewOutline", "mnuViewSection", "mnuRight_lvAdd_Cancel"}));
    EXPECT_TRUE(scope.chosen);
    ClickRow(form->lvAdd[2], 1);
    Answer(win::IDOK, "MAST1 01200 covers:\r\n\r\nunit prices and allowances");
    EXPECT_TRUE(RightClickItem(1, "mnuViewScope").chosen);
    const ui::Prompt& box = sandbox_.Ui().Prompts().back();
    EXPECT_EQ(box.type, static_cast<win::UINT>(win::MB_OK));
    EXPECT_TRUE(RightClickItem(1, "mnuViewSection").chosen);
    // The row holds the master's folder as its key, in capitals.
    EXPECT_EQ(EditorCommandLine(), "C:\\QM\\MASTERS\\MAST1\\01200.sec /nu");
    EXPECT_TRUE(sandbox_.Ui().Done());
}

// For QM documents the pop-up offers the document alone, and opens the document file itself.
TEST_F(WizardLists, TheDocumentListsPopUpViewsTheDocument) {
    Put(std::string(sections_test::kJobSections) + "\\LETTER.tpl",
        "<!DOCTYPE DOC SYSTEM \"DOCUMENT.INI\">\r\n<DOC><STL>A LETTER</STL></DOC>\r\n");
    FillTheMasterFromTheJob();
    Open(false);
    ASSERT_EQ(form->tabAdd->currentIndex(), frmAdd::kJobs);
    ASSERT_EQ(Column(form->lvAdd[0], 0), (std::vector<std::string>{"HOSPITAL"}));
    ASSERT_TRUE(form->btnNext->isEnabled());
    form->btnNext->click();
    QApplication::processEvents();
    ASSERT_EQ(Column(form->lvAdd[2], 1), (std::vector<std::string>{"LETTER"}));
    ClickRow(form->lvAdd[2], 0);
    const testkit::PopupResult shown = RightClickItem(0, "mnuViewSection");
    EXPECT_EQ(shown.offered, (std::vector<std::string>{"mnuViewSection", "mnuRight_lvAdd_Cancel"}));
    EXPECT_EQ(form->mnuViewSection->text().toStdString(), "View Document");
    EXPECT_TRUE(shown.chosen);
    EXPECT_EQ(EditorCommandLine(), "C:\\QM\\JOBS\\HOSPITAL\\PULLDATA\\LETTER.tpl /nu");
    EXPECT_TRUE(sandbox_.Ui().Done());
}

TEST_F(WizardLists, HeaderClicksSortTheDivisionAndItemListsAndTurnTheTemplateListRound) {
    Lay(sections_test::kMasterPath, {{"03300", "CONCRETE"}, {"01100", "SUMMARY"}, {"01200", "PRICES"}});
    Open();
    form->btnNext->click();
    ASSERT_EQ(Column(form->lvAdd[1], 1), (std::vector<std::string>{"03", "01"}));
    ClickHeader(form->lvAdd[1], 1);
    EXPECT_EQ(Column(form->lvAdd[1], 1), (std::vector<std::string>{"01", "03"}));
    ClickHeader(form->lvAdd[1], 1);
    EXPECT_EQ(Column(form->lvAdd[1], 1), (std::vector<std::string>{"03", "01"}));
    form->btnSelect->click();
    form->btnNext->click();
    ASSERT_EQ(Column(form->lvAdd[2], 3), (std::vector<std::string>{"CONCRETE", "SUMMARY", "PRICES"}));
    ClickHeader(form->lvAdd[2], 3);
    EXPECT_EQ(Column(form->lvAdd[2], 3), (std::vector<std::string>{"CONCRETE", "PRICES", "SUMMARY"}));
    // The item list's rows still lead to their own sections once sorted.
    ClickRow(form->lvAdd[2], 1);
    Answer(win::IDOK, "MAST1 01200 covers:");
    EXPECT_TRUE(RightClickItem(1, "mnuViewScope").chosen);

    for (const char* name : {"BETA", "ALPHA", "GAMMA"})
        Put(std::string("C:\\QM\\Template\\wSection\\") + name + ".tpl", Sec("01010", std::string(name) + " TEMPLATE"));
    form->tabAdd->setCurrentIndex(frmAdd::kTemplates);
    QApplication::processEvents();
    ASSERT_EQ(form->lvTemplates->topLevelItemCount(), 3);
    ClickHeader(form->lvTemplates, 0);
    EXPECT_EQ(Column(form->lvTemplates, 0), (std::vector<std::string>{"GAMMA", "BETA", "ALPHA"}));
    ClickHeader(form->lvTemplates, 1);
    EXPECT_EQ(Column(form->lvTemplates, 0), (std::vector<std::string>{"ALPHA", "BETA", "GAMMA"}));
}

struct MissingMasterCase {
    const char* label;
    const char* primary;
    const char* defaultMaster;
    std::vector<const char*> boxes;
    const char* chosen;  // "" for none
};

class MissingMasters : public WizardLists, public ::testing::WithParamInterface<MissingMasterCase> {};

TEST_P(MissingMasters, AreSaidAndTheNextOneIsChosen) {
    const MissingMasterCase& row = GetParam();
    JobDrvInfo drv{};
    std::memcpy(drv.DefMaster, row.primary, std::strlen(row.primary));
    ASSERT_TRUE(FileIO::SetJobDrvInfo(job_, drv));
    Projects::sDefMaster() = row.defaultMaster;
    for (const char* box : row.boxes) Answer(win::IDOK, box);
    Open();
    EXPECT_TRUE(sandbox_.Ui().Done());
    const QTreeWidgetItem* chosen = form->lvAdd[0]->currentItem();
    EXPECT_EQ(chosen != nullptr && chosen->isSelected() ? chosen->text(0).toStdString() : "", row.chosen);
    EXPECT_EQ(form->btnNext->isEnabled(), std::string(row.chosen) != "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingMasters,
    ::testing::Values(MissingMasterCase{"PrimaryThere", "MAST1", "MAST2", {}, "MAST1"},
                      MissingMasterCase{"PrimaryMissingDefaultChosen",
                                        "GONE",
                                        "MAST2",
                                        {"The Primary Master for this job, \"GONE\", is not currently available."},
                                        "MAST2"},
                      MissingMasterCase{"BothMissing",
                                        "GONE",
                                        "LOST",
                                        {"The Primary Master for this job, \"GONE\", is not currently available.",
                                         "The Default Master for Quillmark, \"LOST\", is not currently available."},
                                        ""},
                      MissingMasterCase{"NoPrimaryTheDefault", "", "MAST2", {}, "MAST2"}),
    testkit::RowName());

struct DriveCase {
    const char* label;
    const char* type;
    std::vector<int> answers;  // to "Drive not ready.", in order
};

class UnreadableDrives : public WizardLists, public ::testing::WithParamInterface<DriveCase> {};

// A drive chosen from the keyboard whose disk is missing (its folder gone): the box, and
// the list back on the drive that could be read; the wizard and its choices stay.
TEST_P(UnreadableDrives, SayDriveNotReadyAndGoBack) {
    const DriveCase& row = GetParam();
    const fs::path folder = sandbox_.AddDrive('R', {.type = row.type, .label = "DISK"});
    fs::remove_all(folder);
    Open();
    form->tabAdd->setCurrentIndex(frmAdd::kBrowse);
    QApplication::processEvents();
    const std::string before = form->driveBrowse->Drive();
    const std::string pathBefore = form->dirBrowse->Path();
    for (const int answer : row.answers)
        Answer(answer, "Drive not ready.\r\n\r\nPut a floppy disk in the drive and close the door.");
    ChooseDrive("r: [DISK]");
    EXPECT_TRUE(sandbox_.Ui().Done());
    EXPECT_EQ(form->driveBrowse->Drive(), before);
    EXPECT_EQ(form->dirBrowse->Path(), pathBefore);
    EXPECT_TRUE(form->isVisible());
    const ui::Prompt& box = sandbox_.Ui().Prompts().back();
    EXPECT_EQ(box.type, static_cast<win::UINT>(win::MB_OKCANCEL | win::MB_ICONEXCLAMATION));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnreadableDrives,
                         ::testing::Values(DriveCase{"RemovableCancelled", "removable", {win::IDCANCEL}},
                                           DriveCase{
                                               "CdRomTriedAgainThenCancelled", "cdrom", {win::IDOK, win::IDCANCEL}}),
                         testkit::RowName());

// A drive whose device fails as it is read: said not available with the error, and the
// list back on the drive that could be read.
TEST_F(WizardLists, AFailingDeviceIsSaidNotAvailable) {
    sandbox_.AddDrive('R', {.type = "removable", .label = "DISK"});
    Open();
    form->tabAdd->setCurrentIndex(frmAdd::kBrowse);
    QApplication::processEvents();
    const std::string before = form->driveBrowse->Drive();
    Answer(win::IDOK, "This device is not available.\r\n\r\n57  Device I/O error");
    win::fault::Arm("volume.read");
    ChooseDrive("r: [DISK]");
    win::fault::Clear();
    EXPECT_TRUE(sandbox_.Ui().Done());
    EXPECT_EQ(form->driveBrowse->Drive(), before);
    EXPECT_TRUE(form->isVisible());
    const ui::Prompt& box = sandbox_.Ui().Prompts().back();
    EXPECT_EQ(box.type, static_cast<win::UINT>(win::MB_OK | win::MB_ICONSTOP));
}

// A disk put in while the box shows: OK reads the drive.
TEST_F(WizardLists, OkReadsTheDriveOnceItsDiskIsIn) {
    const fs::path folder = sandbox_.AddDrive('R', {.type = "removable", .label = "DISK"});
    fs::remove_all(folder);
    Open();
    form->tabAdd->setCurrentIndex(frmAdd::kBrowse);
    sandbox_.Ui().AnswerMessageAfter(win::IDOK, "Drive not ready.", [&] { fs::create_directories(folder / "Specs"); });
    ChooseDrive("r: [DISK]");
    EXPECT_TRUE(sandbox_.Ui().Done());
    EXPECT_EQ(form->driveBrowse->Drive(), "r: [DISK]");
    EXPECT_EQ(form->dirBrowse->Path(), "R:\\");
}

// A key of the wizard pressed as a person presses it, on the page and step set up before it.
struct WizardKeyCase {
    const char* label;
    int page;
    int nexts;       // Next clicks first, all rows chosen before each but the first
    bool chooseAll;  // all rows of the list in front chosen before the key
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // What shows then: the page, the page's instruction, the Next caption, the control with
    // the focus and whether OK is enabled; "hidden" once the wizard closed.
    const char* shown;
};

class WizardKeys : public WizardLists, public ::testing::WithParamInterface<WizardKeyCase> {
protected:
    std::string Shown() const {
        if (!form->isVisible()) return "hidden";
        const int page = form->tabAdd->currentIndex();
        const QLabel* instruction = page == frmAdd::kJobs ? form->lblJTInstrc : form->lblMTInstrc;
        const QWidget* focused = QApplication::focusWidget();
        return std::to_string(page) + " | " + instruction->text().toStdString() + " | " +
               form->btnNext->text().toStdString() + " | " +
               (focused != nullptr ? focused->objectName().toStdString() : "") +
               (form->btnAdd->isEnabled() ? " | OK" : "");
    }
};

TEST_P(WizardKeys, DoWhatTheirCaptionsSay) {
    const WizardKeyCase& row = GetParam();
    if (row.page == frmAdd::kJobs) {
        Lay(sections_test::kJobSections, {{"01100", "SUMMARY"}});
        FillTheMasterFromTheJob();
    }
    Open();
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    form->tabAdd->setCurrentIndex(row.page);
    for (int i = 0; i < row.nexts; ++i) {
        if (i > 0) form->btnSelect->click();
        form->btnNext->click();
    }
    if (row.chooseAll) form->btnSelect->click();
    QApplication::processEvents();
    QWidget* focused = QApplication::focusWidget() != nullptr ? QApplication::focusWidget() : form.get();
    QTest::keyClick(focused, row.key, row.modifiers);
    // A button's letter presses it as a click does, released a moment later.
    QTest::qWait(250);
    EXPECT_EQ(Shown(), row.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WizardKeys,
    ::testing::Values(WizardKeyCase{"AltDGoesOnToTheDivisions", frmAdd::kMasters, 0, false, Qt::Key_D, Qt::AltModifier,
                                    "0 | Choose Division(s) from list | &Sections >>> | lvAdd(1)"},
                      WizardKeyCase{"AltMGoesBackToTheMasters", frmAdd::kMasters, 1, false, Qt::Key_M, Qt::AltModifier,
                                    "0 | Choose Masters(s) from list | &Divisions >>> | lvAdd(0)"},
                      WizardKeyCase{"AltSListsTheSections", frmAdd::kMasters, 1, true, Qt::Key_S, Qt::AltModifier,
                                    "0 | Choose Section(s) from list | Add &Sections > | lvAdd(2)"},
                      WizardKeyCase{"AltDGoesBackToTheDivisions", frmAdd::kMasters, 2, false, Qt::Key_D,
                                    Qt::AltModifier, "0 | Choose Division(s) from list | &Sections >>> | lvAdd(1)"},
                      WizardKeyCase{"AltSAddsTheChosenSections", frmAdd::kMasters, 2, true, Qt::Key_S, Qt::AltModifier,
                                    "0 | Choose Section(s) from list | Add &Sections > | lvAdd(2) | OK"},
                      WizardKeyCase{"AltDGoesOnToAJobsDivisions", frmAdd::kJobs, 0, false, Qt::Key_D, Qt::AltModifier,
                                    "1 | Choose Division(s) from list | &Sections >>> | lvAdd(1)"},
                      WizardKeyCase{"AltJGoesBackToTheJobs", frmAdd::kJobs, 1, false, Qt::Key_J, Qt::AltModifier,
                                    "1 | Choose Job(s) from list | &Divisions >>> | lvAdd(0)"},
                      WizardKeyCase{"AltDTakesTheDriveList", frmAdd::kBrowse, 0, false, Qt::Key_D, Qt::AltModifier,
                                    "3 | Choose Master(s) from list | Add &Sections > | driveBrowse"},
                      WizardKeyCase{"AltITakesTheFolderList", frmAdd::kBrowse, 0, false, Qt::Key_I, Qt::AltModifier,
                                    "3 | Choose Master(s) from list | Add &Sections > | dirBrowse"},
                      WizardKeyCase{"CtrlTabGoesToTheJobs", frmAdd::kMasters, 0, false, Qt::Key_Tab,
                                    Qt::ControlModifier, "1 | Choose Job(s) from list | &Divisions >>> | lvAdd(0)"},
                      WizardKeyCase{"CtrlShiftTabGoesRoundToBrowse", frmAdd::kMasters, 0, false, Qt::Key_Backtab,
                                    Qt::ControlModifier | Qt::ShiftModifier,
                                    "3 | Choose Master(s) from list | Add &Sections > | qt_tabwidget_tabbar"},
                      WizardKeyCase{"EscapeCancels", frmAdd::kMasters, 1, false, Qt::Key_Escape, Qt::NoModifier,
                                    "hidden"}),
    testkit::RowName());

// A master's Templates page has two buttons on T, "Add &Template >" and "Modify &Templates...":
// while Add Template waits for a number and a template, Alt+T opens the template manager;
// once both are enabled the letter is shared, and each Alt+T moves the focus to the next of
// them without pressing either, as a shared letter does in any dialog.
class TemplateLetters : public WizardLists {
protected:
    void SetUp() override {
        WizardLists::SetUp();
        Put("C:\\QM\\Template\\wSection\\ALPHA.tpl", Sec("01010", "ALPHA TEMPLATE"));
        Projects::CurProj() = master_;
        Open();
        form->calls.templates = [this](int kind) { managerKinds.push_back(kind); };
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        QTabBar* tabs = form->tabAdd->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(frmAdd::kTemplates).center());
        QApplication::processEvents();
        ASSERT_EQ(form->tabAdd->currentIndex(), frmAdd::kTemplates);
    }
    // Closed before it ends, as its modal loop closes it: the number box loses the focus
    // while the wizard is whole.
    void TearDown() override {
        form->hide();
        WizardLists::TearDown();
    }
    // Alt+T pressed on the control that has the focus, the press given time to end.
    void PressAltT() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_T, Qt::AltModifier);
        QTest::qWait(250);
    }
    static std::string Focused() {
        const QWidget* focused = QApplication::focusWidget();
        return focused != nullptr ? focused->objectName().toStdString() : "";
    }

    std::vector<int> managerKinds;
};

TEST_F(TemplateLetters, AltTOpensTheTemplateManagerWhileAddTemplateWaits) {
    EXPECT_EQ(form->btnNext->text().toStdString(), "Add &Template >");
    EXPECT_EQ(form->btnTemps->text().toStdString(), "Modify &Templates...");
    ASSERT_TRUE(form->btnTemps->isVisible());
    ASSERT_FALSE(form->btnNext->isEnabled());
    PressAltT();
    EXPECT_EQ(managerKinds, std::vector<int>{1});
    EXPECT_EQ(form->tabAdd->currentIndex(), frmAdd::kTemplates);
}

TEST_F(TemplateLetters, AltTMovesTheFocusBetweenItsTwoButtonsOnceBothAreEnabled) {
    QTest::mouseClick(form->txtSection, Qt::LeftButton);
    QTest::keyClicks(form->txtSection, "01020");
    QTreeWidget* list = form->lvTemplates;
    ASSERT_EQ(list->topLevelItemCount(), 1);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->topLevelItem(0)).center());
    ASSERT_TRUE(form->btnNext->isEnabled());
    const int outline = form->lvOutline->topLevelItemCount();
    std::vector<std::string> focused;
    for (int i = 0; i < 3; ++i) {
        PressAltT();
        focused.push_back(Focused());
    }
    EXPECT_EQ(focused, (std::vector<std::string>{"btnTemps", "btnNext", "btnTemps"}));
    EXPECT_EQ(managerKinds, std::vector<int>{});
    EXPECT_EQ(form->lvOutline->topLevelItemCount(), outline);
    EXPECT_TRUE(sandbox_.Ui().Done());
}

// The item list's pop-up menu chosen by its underlined letters.
TEST_F(WizardLists, TheItemListsPopUpTakesItsLetters) {
    Open();
    ToSections();
    ClickRow(form->lvAdd[2], 0);
    Answer(win::IDOK, "MAST1 01100 covers:\r\n\r\nNo Scope information found.");
    QTreeWidget* list = form->lvAdd[2];
    const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
    EXPECT_TRUE(testkit::RightClickAndWork(list->viewport(), at, [](QMenu* menu) {
                    return testkit::PressMnemonic(menu, 'c');
                }).chosen);
    EXPECT_TRUE(testkit::RightClickAndWork(list->viewport(), at, [](QMenu* menu) {
                    return testkit::PressMnemonic(menu, 's');
                }).chosen);
    EXPECT_EQ(EditorCommandLine(), "C:\\QM\\MASTERS\\MAST1\\01100.sec /nu");
    EXPECT_TRUE(sandbox_.Ui().Done());
}

}  // namespace
