// The XML Spreadsheet reader on a workbook of generated styles, each a child of the one
// before (ss:Parent), and one styled cell per style, so every cell looks up a chain of
// styles. Printed: the load for n and 2n styles and their ratio (near 2 when each lookup
// costs the same whatever the number of styles), and the ratio to xmllint --noout over
// the same file, timed in the same run.
//   style_index_bench [styles]   (20,000 unless given; each size loaded nine times in turns, the best
//                                  of each kept)
// Each load runs in a process of its own, as a person's first load of a file does: loaded
// again in one process, the smaller file runs in memory the larger one left mapped while
// the larger one maps fresh pages each time (the allocator gives them back after it), so
// the ratio would count the kernel's page faults instead of the reader's work. The loads
// in this process are printed beside it.
// A small workbook is loaded first there, so what is done once per process is not timed.
//   style_index_bench --load FILE  (one load, its milliseconds on standard output)
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/xmllint_anchor.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "tables/grid_model.h"
#include "tables/xml_parser.h"

namespace {

// A workbook of `styles` styles, style k the child of style k - 1, and a sheet with one row
// per style whose one cell takes that style.
std::string Workbook(int styles) {
    std::string text =
        "<?xml version=\"1.0\"?>\r\n<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
        "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\r\n <Styles>\r\n";
    for (int k = 1; k <= styles; ++k) {
        text += "  <Style ss:ID=\"s" + std::to_string(k) + "\"";
        if (k > 1) text += " ss:Parent=\"s" + std::to_string(k - 1) + "\"";
        text += k % 2 == 0 ? "><Alignment ss:Horizontal=\"Right\"/></Style>\r\n"
                           : "><Interior ss:Color=\"#C0C0C0\"/></Style>\r\n";
    }
    text += " </Styles>\r\n <Worksheet ss:Name=\"Styled\">\r\n  <Table>\r\n";
    for (int k = 1; k <= styles; ++k)
        text += "   <Row><Cell ss:StyleID=\"s" + std::to_string(k) + "\"><Data ss:Type=\"String\">Row " +
                std::to_string(k) + "</Data></Cell></Row>\r\n";
    return text + "  </Table>\r\n </Worksheet>\r\n</Workbook>\r\n";
}

constexpr int kRounds = 9;
// The small workbook a process of its own loads before the timed one.
constexpr const char* kWarmUp = "C:\\in\\warm.xml";

// Milliseconds of one load of the file into a fresh grid; -1 when it fails.
double LoadMs(const std::string& file) {
    tables::GridModel grid;
    tables::QMCXMLParser reader;
    reader.SetGrid(&grid);
    const auto start = std::chrono::steady_clock::now();
    if (!reader.LoadSpreadsheet(file)) return -1;
    return bench::Milliseconds(std::chrono::steady_clock::now() - start);
}

// Milliseconds of one load in a process of its own (this program with --load); -1 when it
// fails.
double FreshLoadMs(const std::string& file) {
    int out[2];
    if (pipe(out) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>("style_index_bench"), const_cast<char*>("--load"),
                    const_cast<char*>(file.c_str()), nullptr};
    pid_t pid = 0;
    const bool started = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ) == 0;
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char chunk[64];
    for (ssize_t n; started && (n = read(out[0], chunk, sizeof chunk)) > 0;) text.append(chunk, std::size_t(n));
    close(out[0]);
    int status = 0;
    if (!started || waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return text.empty() ? -1 : std::atof(text.c_str());
}

// The best of kRounds loads of each file, taken in turns, so that a burst of load on the
// machine falls on both sizes alike and the ratio compares their quietest runs.
bool BestLoads(double (*load)(const std::string&), const std::string& single, const std::string& doubled, double& best,
               double& best2) {
    best = best2 = -1;
    for (int round = 0; round < kRounds; ++round) {
        const double ms = load(single);
        const double ms2 = load(doubled);
        if (ms < 0 || ms2 < 0) return false;
        if (best < 0 || ms < best) best = ms;
        if (best2 < 0 || ms2 < best2) best2 = ms2;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "--load") {
        const double ms = LoadMs(kWarmUp) < 0 ? -1 : LoadMs(argv[2]);
        std::printf("%.3f\n", ms);
        return ms < 0 ? 1 : 0;
    }
    const int styles = argc > 1 ? std::atoi(argv[1]) : 20000;
    if (styles < 10) return 2;
    bench::World world;
    std::filesystem::create_directories(world.DriveC() / "in");
    const std::string single = "C:\\in\\styles.xml";
    const std::string doubled = "C:\\in\\styles2.xml";
    if (!win::ReplaceFileBytes(single, Workbook(styles)) || !win::ReplaceFileBytes(doubled, Workbook(2 * styles)) ||
        !win::ReplaceFileBytes(kWarmUp, Workbook(10))) {
        std::fprintf(stderr, "style_index_bench: the workbooks could not be written\n");
        return 1;
    }
    double ours = 0, ours2 = 0, here = 0, here2 = 0;
    const bool loaded =
        BestLoads(FreshLoadMs, single, doubled, ours, ours2) && BestLoads(LoadMs, single, doubled, here, here2);
    const double xmllint = bench::XmllintMs({win::HostPath(single).string()});
    if (!loaded || ours <= 0 || ours2 <= 0 || here <= 0 || here2 <= 0 || xmllint <= 0) {
        std::fprintf(stderr, "style_index_bench: a run failed\n");
        return 1;
    }
    std::printf("styles: %d\n", styles);
    std::printf("load ms: %.1f\n", ours);
    std::printf("load ms at %d styles: %.1f\n", 2 * styles, ours2);
    std::printf("ratio of doubled styles: %.2f\n", ours2 / ours);
    std::printf("loaded again in one process: %.1f and %.1f ms, ratio %.2f\n", here, here2, here2 / here);
    std::printf("xmllint ms: %.1f\n", xmllint);
    std::printf("ratio to xmllint: %.2f\n", ours / xmllint);
    bench::PrintGoal("ratio of doubled styles", ours2 / ours, 3.0);
    return 0;
}
