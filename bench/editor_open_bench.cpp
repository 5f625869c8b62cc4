// Opening a section file in the editor's model, from its head to its tailoring options,
// against xmllint --noout on the same file in the same run.
//   editor_open_bench [file]   a generated 2 MB XML section when no file is given
// Last line: "open: <ms> ms, xmllint: <ms> ms, ratio <r>".
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/xmllint_anchor.h"
#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/paths.h"
#include "tools/MasterGenerator.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    // A private world: settings and drive folders in a temporary folder, nothing of the home.
    const fs::path root = fs::temp_directory_path() / ("qm_open_bench_" + std::to_string(getpid()));
    fs::create_directories(root / "settings");
    setenv("XDG_DATA_HOME", (root / "data").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    for (const char* name : editor::kTagFiles) {
        fs::copy_file(fs::path(QM_SOURCE_TREE) / "data" / "IniFiles" / name, root / "settings" / name);
    }
    editor::CQMEditorApp::SetIniFolder(win::WindowsPath(root / "settings"));
    editor::MainFrameValues frame;
    frame.batch = true;
    editor::SetMainFrame(&frame);

    fs::path file = argc > 1 ? fs::absolute(argv[1]) : root / "generated.sec";
    if (argc <= 1) std::ofstream(file, std::ios::binary) << tools::GeneratedXmlSection("GENERATED", 2 * 1024 * 1024);
    const std::string winPath = win::WindowsPath(file);

    double best = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        editor::CQMEditorDoc doc;
        if (doc.OpenFile(winPath.c_str()) != 1) {
            std::fprintf(stderr, "editor_open_bench: %s does not open\n", file.c_str());
            return 1;
        }
        double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (run == 0 || ms < best) best = ms;
    }
    const double lint = bench::XmllintMs({file.string()});
    std::printf("file: %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("open: %.1f ms, xmllint: %.1f ms, ratio %.2f\n", best, lint, lint > 0 ? best / lint : 0.0);
    fs::remove_all(root);
    return 0;
}
