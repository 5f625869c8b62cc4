// Opening a section file in the editor's model, from its head to its tailoring options,
// against xmllint --noout on the same file in the same run.
//   editor_open_bench [file]   a generated 2 MB XML section when no file is given
// Prints "open: <ms> ms, xmllint: <ms> ms, ratio <r>", the system calls of one more open
// under strace, and the goal against xmllint with its figure.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/editor_bench.h"
#include "bench/goal.h"
#include "bench/syscall_count.h"
#include "editor/core/qm_editor_doc.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    bench::EditorWorld world("qm_open_bench");
    fs::path file = argc > 1 ? fs::absolute(argv[1]) : world.Root() / "generated.sec";
    if (argc <= 1) std::ofstream(file, std::ios::binary) << bench::GeneratedSection(2 * 1024 * 1024);
    const std::string winPath = win::WindowsPath(file);

    const auto open = [&] {
        editor::CQMEditorDoc doc;
        return doc.OpenFile(winPath.c_str()) == 1;
    };
    double best = 0;
    for (int run = 0; run < 3; ++run) {
        auto start = std::chrono::steady_clock::now();
        if (!open()) {
            std::fprintf(stderr, "editor_open_bench: %s does not open\n", file.c_str());
            return 1;
        }
        double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (run == 0 || ms < best) best = ms;
    }
    const double lint = bench::BestXmllintMs(file.string());
    std::printf("file: %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("open: %.1f ms, xmllint: %.1f ms, ratio %.2f\n", best, lint, lint > 0 ? best / lint : 0.0);
    bench::PrintCounts("open", bench::CountSyscalls(open));
    if (lint > 0) bench::PrintGoal("open to xmllint", best / lint, 1.1);
    return 0;
}
