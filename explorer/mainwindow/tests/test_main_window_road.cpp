// Commands of the main window chosen as a person chooses them, through the pop-up menus of
// the tree and the file list: the masters shown cut back to the connected ones, and a Word
// document opened in the desktop's program for Word documents (a recording program, and
// once the word processor the machine has).
#include <gtest/gtest.h>

#include <sys/prctl.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <fstream>
#include <thread>

#include "explorer/mainwindow/tests/main_window_fixture.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "platform/desktop_default.h"
#include "platform/processes.h"
#include "testkit/desktop_programs.h"
#include "testkit/program_runner.h"
#include "testkit/scoped_env.h"

namespace {

namespace fs = std::filesystem;

bool Offers(const testkit::PopupResult& popup, const std::string& item) {
    return std::find(popup.offered.begin(), popup.offered.end(), item) != popup.offered.end();
}

std::vector<std::string> MastersShown(const frmMain& window) {
    std::vector<std::string> names;
    for (int i = 0; i < window.tvProjects->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* root = window.tvProjects->topLevelItem(i);
        if (root->text(0) != QStringLiteral("Masters")) continue;
        for (int j = 0; j < root->childCount(); ++j) names.push_back(root->child(j)->text(0).toStdString());
    }
    return names;
}

TEST_F(MainWindowRoad, ShowConnectedMastersOnlyTakesTheOtherMastersAwayUntilTheEnd) {
    StartWindow();
    ASSERT_EQ(MastersShown(*window), (std::vector<std::string>{"DEMO", "OTHER"}));
    ClickNode("Masters/OTHER");
    const testkit::PopupResult popup = RightClickNode("Masters/OTHER", "mnuProjectsRightShow");
    ASSERT_TRUE(popup.shown);
    ASSERT_TRUE(popup.chosen) << "offered: " << ::testing::PrintToString(popup.offered);
    QApplication::processEvents();
    EXPECT_TRUE(MainWindow::Settings().bConnectedMastersOnly);
    EXPECT_EQ(MastersShown(*window), (std::vector<std::string>{"DEMO"}));
    // OTHER was current and is no longer listed: the "Masters" node is chosen.
    ASSERT_NE(window->tvProjects->currentItem(), nullptr);
    EXPECT_EQ(window->tvProjects->currentItem()->text(0).toStdString(), "Masters");
    EXPECT_EQ(window->focusWidget(), window->tvProjects);
    // Connected masters only from now on: the pop-up no longer offers the item.
    EXPECT_FALSE(Offers(RightClickNode("Masters/DEMO", ""), "mnuProjectsRightShow"));
    window->close();
    QApplication::processEvents();
    EXPECT_EQ(GetSetting("Settings", "Connected Masters Only"), "True");
}

TEST_F(MainWindowRoad, ShowConnectedMastersOnlyKeepsTheCurrentConnectedMaster) {
    StartWindow();
    ClickNode("Masters/DEMO");
    ASSERT_TRUE(RightClickNode("Masters/DEMO", "mnuProjectsRightShow").chosen);
    QApplication::processEvents();
    EXPECT_EQ(MastersShown(*window), (std::vector<std::string>{"DEMO"}));
    EXPECT_EQ(window->tvProjects->currentItem()->text(0).toStdString(), "DEMO");
    EXPECT_EQ(window->lvDetails->topLevelItemCount(), 16);  // its sections, clicked again
}

class WordDocuments : public MainWindowRoad {
protected:
    void SetUp() override {
        MainWindowRoad::SetUp();
        word_ = Lib::QmWQUILLDir(ProjRec{.Name = "HOSPITAL", .PType = Projects::kJob, .path = kJob});
        Write(word_ + "01010.docx", "not really a document");
    }
    // The Word document's row of the job's "Word Files" list chosen with the mouse.
    int ChooseDocument() {
        ClickNode("Jobs/HOSPITAL/Word Files");
        EXPECT_EQ(window->lvDetails->topLevelItemCount(), 1) << window->SnapshotText();
        const int row = window->lvDetails->topLevelItemCount() == 1 ? 0 : -1;
        if (row >= 0) ClickRow(row);
        return row;
    }

    ScopedEnv env_;
    testkit::DesktopPrograms desktop_{box.Root(), env_};
    std::string word_;
};

TEST_F(WordDocuments, EditAsWordOpensTheDocumentInTheDesktopsProgram) {
    desktop_.AddRecordingDefault(std::string(win::kWordDocumentType));
    StartWindow();
    ASSERT_TRUE(Lib::TheWordState().bWordExists);
    const int row = ChooseDocument();
    ASSERT_GE(row, 0);
    EXPECT_EQ(window->menuItems.at("mnuSectionsRightEditAsWQuill")->text().toStdString(),
              "Edit " + window->lvDetails->topLevelItem(row)->text(0).toStdString() + " as &Word Document");
    const testkit::PopupResult popup = RightClickRow(row, "mnuSectionsRightEditAsWQuill");
    ASSERT_TRUE(popup.chosen) << ::testing::PrintToString(popup.offered);
    EXPECT_EQ(desktop_.RecordedArguments(), (std::vector<std::string>{"--file", Host(word_ + "01010.docx")}));
    EXPECT_EQ(window->tvProjects->currentItem()->text(0).toStdString(), "Word Files");
}

TEST_F(WordDocuments, WithoutADesktopProgramTheItemIsOff) {
    StartWindow();
    EXPECT_FALSE(Lib::TheWordState().bWordExists);
    const int row = ChooseDocument();
    ASSERT_GE(row, 0);
    const testkit::PopupResult popup = RightClickRow(row, "");
    ASSERT_TRUE(popup.shown);
    EXPECT_FALSE(Offers(popup, "mnuSectionsRightEditAsWQuill"));
}

// The processes below this one whose command line holds the text, by id.
std::vector<pid_t> DescendantsHolding(const std::string& text) {
    std::map<pid_t, pid_t> parents;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        std::getline(stat, line);
        const std::size_t close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        char state;
        pid_t parent = 0;
        rest >> state >> parent;
        parents[std::stoi(name)] = parent;
    }
    std::vector<pid_t> found;
    for (const auto& [pid, parent] : parents) {
        pid_t up = parent;
        while (up > 1 && up != getpid()) up = parents.count(up) ? parents[up] : 0;
        if (up != getpid()) continue;
        std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        const std::string args((std::istreambuf_iterator<char>(cmdline)), {});
        if (text.empty() || args.find(text) != std::string::npos) found.push_back(pid);
    }
    return found;
}

// The word processor of this machine as the desktop's program for Word documents, through
// a desktop entry as its package installs one: started on the document, then ended.
TEST_F(WordDocuments, EditAsWordStartsTheWordProcessorOnTheDocument) {
    if (win::FindHostProgram("libreoffice").empty()) GTEST_SKIP() << "no word processor on this machine";
    // Programs it leaves behind come back to this process, so that all of them are ended.
    prctl(PR_SET_CHILD_SUBREAPER, 1);
    desktop_.AddEntry("libreoffice-writer.desktop", "LibreOffice Writer", "libreoffice --writer %U",
                      {std::string(win::kWordDocumentType), "application/msword"});
    StartWindow();
    ASSERT_TRUE(Lib::TheWordState().bWordExists);
    EXPECT_EQ(fs::path(Lib::TheWordState().sWordPath.substr(Lib::TheWordState().sWordPath.rfind('\\') + 1)),
              "libreoffice");
    const int row = ChooseDocument();
    ASSERT_GE(row, 0);
    ASSERT_TRUE(RightClickRow(row, "mnuSectionsRightEditAsWQuill").chosen);
    const std::string document = Host(word_ + "01010.docx").string();
    std::vector<pid_t> started;
    for (int i = 0; i < 500 && started.empty(); ++i) {
        started = DescendantsHolding(document);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_FALSE(started.empty()) << "no program was started on " << document;
    for (const pid_t pid : started) {
        std::ifstream cmdline("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
        const std::string args((std::istreambuf_iterator<char>(cmdline)), {});
        EXPECT_NE(args.find("office"), std::string::npos) << args;
    }
    // Ends every program it started, by id, and collects them.
    for (int round = 0; round < 50; ++round) {
        const std::vector<pid_t> left = DescendantsHolding("");
        if (left.empty()) break;
        for (const pid_t pid : left) kill(pid, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        while (waitpid(-1, nullptr, WNOHANG) > 0) {
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 0);
    EXPECT_TRUE(DescendantsHolding("").empty());
}

}  // namespace

namespace {

// Find Files on the chosen project opens its folder in the desktop's file manager (the
// recording opener here).
TEST_F(WordDocuments, FindFilesOpensTheProjectsFolder) {
    desktop_.AddRecordingDefault("inode/directory");
    env_.Set("QM_OPENER", (testkit::TestProgramFolder() / "echo_args").string());
    StartWindow();
    ClickNode("Masters/DEMO");
    ASSERT_TRUE(testkit::OpenBarMenuAndChoose(window->menuBar(), "mnuTools", "mnuToolsFind").chosen);
    EXPECT_EQ(desktop_.RecordedArguments(5), (std::vector<std::string>{Host(kMaster).string()}));
}

}  // namespace
