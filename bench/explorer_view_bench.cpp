// Measures the explorer's views on many large masters: every master of --working-dir
// <host folder> is connected (else 50 generated masters of 700 sections each), the main
// window is built offscreen, and the medians of five runs are printed: the tree refresh,
// the click on "Masters", the click on a master (its sections with the default columns),
// and as anchor the same pull tables and file dates read without any view.
#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/goal.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/mainwindow/MainExplorer.h"
#include "explorer/mainwindow/forms/frmMain.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Masters.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/PullTable.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;

// An odd count gives the median a real middle element: with 5 sorted times, index 5 / 2 = 2 has
// two times below it and two above. An even count would pick the upper of the two middle ones.
constexpr int kRuns = 5;

// Runs the step on whatever state the previous run left, so a first run that is slower than the
// rest moves to the end of the sorted times and doesn't set the figure.
double MedianMs(const std::function<void()>& step) {
    std::vector<double> times;
    for (int i = 0; i < kRuns; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[kRuns / 2];
}

// Connects every master of the working directory's Masters folder.
std::vector<std::string> ConnectMasters(const fs::path& workDir, const std::string& winWorkDir) {
    std::vector<std::string> folders;
    for (const auto& entry : fs::directory_iterator(workDir / "Masters")) {
        // A folder counts as a master only when it holds pull.tbl; other entries are passed over.
        if (!fs::exists(entry.path() / "pull.tbl")) continue;
        // The setting's name is folded, while the folder in its value keeps the case it has on the
        // disk.
        const std::string name = win::FoldCase(entry.path().filename().string());
        const std::string folder = winWorkDir + "\\Masters\\" + entry.path().filename().string();
        Tools::QMSaveSetting(Tools::kAppName, "Masters", name, folder + ",n,n,n");
        folders.push_back(folder);
    }
    // directory_iterator gives no fixed order. Sorting makes folders.front() the same master each
    // time, and both the sections click and the anchor rely on it.
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path workDir;
    // Stopping at i + 1 < argc ignores a trailing --working-dir that has no value; if the option
    // is repeated, the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--working-dir") == 0) workDir = argv[i + 1];
    // The last argument 0 keeps a value the caller has already set. The platform must be chosen
    // before QApplication is constructed, which reads it.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    QApplication app(argc, argv);
    ui::SetHandler(ui::MakeBatchHandler());
    std::string winWorkDir;
    if (workDir.empty()) {
        // The host path and "C:\\BENCH" name the same folder, so the two must change together.
        workDir = world.DriveC() / "BENCH";
        tools::MakeMasters(workDir, 50, 700);
        winWorkDir = "C:\\BENCH";
    } else {
        winWorkDir = win::WindowsPath(fs::absolute(workDir));
    }
    Projects::gWorkDirs() = {win::LowerCase(winWorkDir)};
    const std::vector<std::string> folders = ConnectMasters(workDir, winWorkDir);
    // folders.front() is used below, so an empty list has to end the run here.
    if (folders.empty()) {
        std::printf("no masters in %s\n", workDir.c_str());
        return 1;
    }
    LoadData::ReadMasters();
    LoadData::BuildReviewStatusList();
    frmMain window;
    window.show();
    MainWindow::ExplorerState& state = MainWindow::Explorer();
    const double refresh = MedianMs([&] { MainWindow::mnuViewRefresh_Click(state, window); });
    auto click = [&](const std::string& key) {
        // Cleared before each click, so that all five runs on the same key start alike.
        state.lastClicked = nullptr;
        // The result of Find is dereferenced directly, so the key must belong to a node already in
        // the tree.
        MainWindow::tvProjects_NodeClick(state, window, *state.tree.Find(key));
    };
    const double masters = MedianMs([&] { click("Masters"); });
    // The master's node is looked up by its folder path in folded case, whereas folders holds the
    // path in disk case.
    const std::string first = win::FoldCase(folders.front());
    const double sections = MedianMs([&] { click(first); });
    const double anchor = MedianMs([&] {
        std::vector<PullTblEntry> entries;
        for (const std::string& folder : folders) FileIO::ReadPullTable(folder, entries, nullptr);
        // Reads the first master's table again as the counterpart of the sections click; the date
        // loop then walks the entries left by this last read.
        FileIO::ReadPullTable(folders.front(), entries, nullptr);
        for (const PullTblEntry& entry : entries)
            Lib::MyDateTime(folders.front() + "\\" + Print::MyTrim(entry.Section) + ".sec");
    });
    std::printf("masters connected: %zu, sections of the clicked master: %zu\n", folders.size(),
                state.list.rows.size());
    std::printf("refresh: %.0f ms\nmasters: %.0f ms\nsections: %.0f ms\nanchor: %.0f ms\n", refresh, masters, sections,
                anchor);
    const double total = refresh + masters + sections;
    // For example, 600 ms for the three steps against an anchor of 400 ms gives 1.5, which meets
    // the limit of 2.0. A missed goal is only printed and leaves the exit code at 0.
    const double ratio = anchor > 0 ? total / anchor : 0.0;
    std::printf("first three together: %.0f ms (goal at most 1000 ms), ratio to anchor %.1f\n", total, ratio);
    bench::PrintGoal("ratio to anchor", ratio, 2.0);
    return 0;
}
