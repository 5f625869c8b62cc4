// Loading a reference list through the editor's cache, against xmllint --noout on the
// same file in the same run.
//   reflist_bench [file]                  a generated XML-form list of 100,000 identifiers
//                                         when no file is given
//   reflist_bench --dump <file>           prints the loaded list in its sorted order
//   reflist_bench --stress <seconds> <file>...   the cache's stress rounds on the files
// Last lines: "organizations: <n>, identifiers: <m>", "preload: <ms> ms" (a load without
// waiting, until it returned) and "load: <ms> ms, xmllint: <ms> ms, ratio <r>".
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/editor_bench.h"
#include "editor/core/library_bindings.h"
#include "editor/core/ref_list_cache.h"
#include "editor/core/reference_dump.h"
#include "tools/ReferenceListStress.h"

namespace {

namespace fs = std::filesystem;

std::string WindowsPathOf(const char* file) { return win::WindowsPath(fs::absolute(file)); }

int Dump(const char* file) {
    const std::string text = editor::DumpReferenceList(editor::QmRef(WindowsPathOf(file), 300, true, 1));
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

int Stress(int argc, char** argv) {
    std::vector<std::string> lists;
    for (int i = 3; i < argc; ++i) lists.push_back(WindowsPathOf(argv[i]));
    const tools::StressOutcome outcome = tools::RunReferenceListStress(lists, {}, std::atof(argv[2]), 1);
    if (!outcome.mismatch.empty()) {
        std::fprintf(stderr, "stress: %s\n", outcome.mismatch.c_str());
        return 1;
    }
    std::printf("stress: %d rounds, lists equal\n", outcome.rounds);
    return 0;
}

int Measure(const fs::path& file) {
    const std::string path = win::WindowsPath(file);
    auto start = std::chrono::steady_clock::now();
    double preload = 0;
    {
        editor::RefListCache cache;
        cache.Load(path, 1, false, false);
        preload = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    }
    double best = 0;
    std::size_t organizations = 0;
    std::size_t identifiers = 0;
    for (int run = 0; run < 3; ++run) {
        editor::RefListCache cache;
        start = std::chrono::steady_clock::now();
        const editor::QmRef* list = cache.Load(path, 1, true, false);
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (list == nullptr) {
            std::fprintf(stderr, "reflist_bench: %s does not load\n", file.c_str());
            return 1;
        }
        if (run == 0 || ms < best) best = ms;
        organizations = list->Organizations().size();
        identifiers = 0;
        for (const editor::ORGRECORD& org : list->Organizations()) identifiers += org.keys.size();
    }
    const double lint = bench::BestXmllintMs(file.string());
    std::printf("file: %s, %ju bytes\n", file.c_str(), static_cast<std::uintmax_t>(fs::file_size(file)));
    std::printf("organizations: %zu, identifiers: %zu\n", organizations, identifiers);
    std::printf("preload: %.2f ms\n", preload);
    std::printf("load: %.1f ms, xmllint: %.1f ms, ratio %.2f\n", best, lint, lint > 0 ? best / lint : 0.0);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::EditorWorld world("qm_reflist_bench");
    editor::CQmPrep32Dll prep;
    editor::CQMEditorApp::SetPrep(&prep);
    int result = 0;
    if (argc == 3 && std::strcmp(argv[1], "--dump") == 0) {
        result = Dump(argv[2]);
    } else if (argc >= 4 && std::strcmp(argv[1], "--stress") == 0) {
        result = Stress(argc, argv);
    } else if (argc <= 2 && (argc == 1 || argv[1][0] != '-')) {
        fs::path file = argc > 1 ? fs::absolute(argv[1]) : world.Root() / "generated.ref";
        if (argc == 1) std::ofstream(file, std::ios::binary) << tools::GeneratedReferenceList(100000, 1);
        result = Measure(file);
    } else {
        std::fprintf(stderr, "usage: reflist_bench [file] | --dump <file> | --stress <seconds> <file>...\n");
        result = 2;
    }
    editor::CQMEditorApp::SetPrep(nullptr);
    return result;
}
