// Opening a section file in the editor's model, from its head to its tailoring options,
// against xmllint --noout on the same file in the same run.
//   editor_open_bench [file]   a generated 2 MB XML section when no file is given
// Last line: "open: <ms> ms, xmllint: <ms> ms, ratio <r>".
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "editor/core/editor_app.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/paths.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

std::string GeneratedSection(std::size_t bytes) {
    std::string text =
        "<?xml version=\"1.0\" encoding=\"windows-1252\"?><SEC "
        "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
        "xsi:noNamespaceSchemaLocation=\"http://www.quillmark.com/qmdownloads/xml/quillmarkSEC.xsd\">"
        "<STL>GENERATED</STL>\r\n";
    for (int part = 1; text.size() < bytes; ++part) {
        text += "<PRT><TTL>PART " + std::to_string(part) + "   PART</TTL>\r\n";
        for (int sub = 1; sub <= 20 && text.size() < bytes; ++sub) {
            text += "<SPT><TTL>" + std::to_string(part) + "." + std::to_string(sub) + "   TITLE</TTL>\r\n";
            text += "<TXT>Provide materials &amp; labour as specified in <SRF>01 10 00</SRF>, with "
                    "&lt;care&gt;.<BRK/>\r\nSecond line of the paragraph.</TXT>\r\n"
                    "<TAI OPT=\"Option A,Option B\"><TXT>Tailored text for option A.</TXT></TAI>\r\n"
                    "<TXT STYLE=\"BOLD\">Bold paragraph <HL1>underlined</HL1> text.</TXT>\r\n</SPT>\r\n";
        }
        text += "</PRT>\r\n";
    }
    return text + "</SEC>\r\n";
}

double Milliseconds(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double XmllintMs(const std::string& file) {
    const char* argv[] = {"xmllint", "--noout", file.c_str(), nullptr};
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xmllint", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return Milliseconds(std::chrono::steady_clock::now() - start);
}

}  // namespace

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
    if (argc <= 1) std::ofstream(file, std::ios::binary) << GeneratedSection(2 * 1024 * 1024);
    const std::string winPath = win::WindowsPath(file);

    double best = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        editor::CQMEditorDoc doc;
        if (doc.OpenFile(winPath.c_str()) != 1) {
            std::fprintf(stderr, "editor_open_bench: %s does not open\n", file.c_str());
            return 1;
        }
        double ms = Milliseconds(std::chrono::steady_clock::now() - start);
        if (run == 0 || ms < best) best = ms;
    }
    double lint = XmllintMs(file.string());
    for (int run = 0; run < 2; ++run) {
        double again = XmllintMs(file.string());
        if (again >= 0 && again < lint) lint = again;
    }
    std::printf("file: %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("open: %.1f ms, xmllint: %.1f ms, ratio %.2f\n", best, lint, lint > 0 ? best / lint : 0.0);
    fs::remove_all(root);
    return 0;
}
