// Replace All in the editor's view, headless (tags hidden, case ignored, no confirmation,
// revision marking off): a word of about 2,000 hits in a generated 2 MB section, or the
// given texts in the given file, against sed and a plain std::string replace-all over
// the same file in the same run.
//   editor_replace_bench [file search replacement]
// Last line: "replace all: <ms> ms, <n> hits; sed: <ms> ms; std::string: <ms> ms; ratio <r> to sed".
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "bench/editor_bench.h"
#include "bench/goal.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/view/qm_editor_view.h"
#include "platform/gdi/recording_surface.h"

extern char** environ;

namespace {

constexpr std::size_t kBytes = 2 * 1024 * 1024;
constexpr int kWantedHits = 2000;

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// The word of at least four letters whose count comes nearest the wanted hits.
std::string WordNear(const std::string& text, int wanted) {
    std::map<std::string, int> counts;
    std::string word;
    for (char c : text) {
        if (std::isalpha(static_cast<unsigned char>(c))) {
            word += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            continue;
        }
        if (word.size() >= 4) ++counts[word];
        word.clear();
    }
    std::string best;
    int distance = -1;
    for (const auto& [w, n] : counts) {
        const int d = n > wanted ? n - wanted : wanted - n;
        if (distance < 0 || d < distance) best = w, distance = d;
    }
    return best;
}

// The generated section repeats each word of its paragraphs thousands of times: every
// third "materials" becomes "coatings", a word of about 2,000 hits.
std::string WithAWordOfTheWantedHits(std::string section) {
    const std::string common = "materials";
    int seen = 0;
    for (std::size_t at = section.find(common); at != std::string::npos; at = section.find(common, at + 1)) {
        if (++seen % 3 == 0) section.replace(at, common.size(), "coatings");
    }
    return section;
}

// The best of three sed runs writing the replaced file to /dev/null; -1 without sed.
double SedMs(const std::string& file, const std::string& search, const std::string& replacement) {
    const std::string script = "s/" + search + "/" + replacement + "/gI";
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        std::vector<char*> argv{const_cast<char*>("sed"), const_cast<char*>("-e"), const_cast<char*>(script.c_str()),
                                const_cast<char*>(file.c_str()), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = 0;
        const int spawned = posix_spawnp(&pid, "sed", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

// A plain replace-all of the exact text, the best of three.
double StringMs(const std::string& text, const std::string& search, const std::string& replacement) {
    double best = -1;
    for (int run = 0; run < 3; ++run) {
        const auto start = std::chrono::steady_clock::now();
        std::string out;
        out.reserve(text.size());
        std::size_t from = 0;
        for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, from)) {
            out.append(text, from, at - from).append(replacement);
            from = at + search.size();
        }
        out.append(text, from, std::string::npos);
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        if (out.empty()) return -1;
        if (best < 0 || ms < best) best = ms;
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    bench::EditorWorld world("qm_replace_bench");
    const bool given = argc > 3;
    const fs::path file = given ? fs::absolute(argv[1]) : world.Root() / "generated.sec";
    if (!given) std::ofstream(file, std::ios::binary) << WithAWordOfTheWantedHits(bench::GeneratedSection(kBytes));
    const std::string bytes = ReadFile(file);
    const std::string search = given ? argv[2] : WordNear(bytes, kWantedHits);
    const std::string replacement = given ? argv[3] : search + "x";

    auto doc = std::make_unique<editor::CQMEditorDoc>();
    if (doc->OpenFile(win::WindowsPath(file).c_str()) != 1) {
        std::fprintf(stderr, "editor_replace_bench: %s does not open\n", file.c_str());
        return 1;
    }
    std::string sink;
    editor::view::BareViewHost host(win::gdi::MakeRecordingSurface(sink), 900, 700);
    editor::view::CQMEditorView view;
    if (!view.OnInitialUpdate(*doc, host)) return 1;
    doc->SetRevisionMarking(false);
    int hits = 0;
    for (int at = 0;;) {
        int end = 0;
        bool deleted = false;
        const int hit = doc->FindText(search, at, &end, editor::kFindAcrossTags | editor::kFindIgnoreCase, &deleted);
        if (hit <= 0) break;
        ++hits;
        at = end;
    }
    const auto start = std::chrono::steady_clock::now();
    view.ReplaceString(search, replacement, false, true, false, true, true, false);
    const double replace = bench::Milliseconds(std::chrono::steady_clock::now() - start);
    const double sed = SedMs(file.string(), search, replacement);
    const double plain = StringMs(bytes, search, replacement);
    std::printf("file: %s, %zu bytes; \"%s\" to \"%s\"\n", file.c_str(), bytes.size(), search.c_str(),
                replacement.c_str());
    if (sed > 0) bench::PrintGoal("replace all to sed", replace / sed, 5);
    std::printf("replace all: %.1f ms, %d hits; sed: %.1f ms; std::string: %.2f ms; ratio %.1f to sed\n", replace, hits,
                sed, plain, sed > 0 ? replace / sed : 0.0);
    return 0;
}
