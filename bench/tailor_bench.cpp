// Tailoring a generated master of 700 XML-form sections: the dialog's load of their options,
// then "Option A" unchecked in every section and the sections rewritten, against reading
// and writing the same files back unchanged through the atomic writer in the same run.
// Prints "sections:", "load ms:", "rewrite ms:", "anchor ms:", "ratio:" (rewrite/anchor) and
// the goal of at most 3.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/xmllint_anchor.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/tailoring/TailorProjectDialog.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSections = 700;
// Size asked for per generated section; 700 sections at 20,000 bytes come to about 14 MB that the
// anchor reads and writes back.
constexpr std::size_t kSectionBytes = 20000;

using Clock = std::chrono::steady_clock;

// Each file is replaced with the bytes just read from it, so the dialog later loads the same text
// the generator wrote.
double AnchorMs(const std::vector<std::string>& paths) {
    const auto start = Clock::now();
    for (const std::string& path : paths) win::ReplaceFileBytes(path, win::ReadFileBytes(path).value_or(""));
    return bench::Milliseconds(Clock::now() - start);
}

}  // namespace

int main() {
    // The final 0 keeps a QM_PROGRAM_DIR already set in the environment. This stays ahead of the
    // world, since the program folder is taken once, at its first use.
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    Startup::Globals().sProgramFolder = win::WindowsPath(QM_BUILT_PROGRAM_DIR);
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    const fs::path workDir = world.DriveC() / "qm";
    tools::MakeMasters(workDir, 1, kSections);
    std::vector<std::string> paths;
    for (int s = 0; s < kSections; ++s) {
        const std::string number = tools::SectionNumber(s);
        // The temporary stream closes at the end of the statement, so each section is complete on
        // disk before the anchor reads it.
        std::ofstream(workDir / "Masters" / "M001" / (number + ".sec"), std::ios::binary)
            << tools::GeneratedXmlSection("GENERATED SECTION " + std::to_string(s), kSectionBytes);
        paths.push_back("C:\\qm\\Masters\\M001\\" + number + ".sec");
    }
    Projects::CurProj() = {.Name = "M001", .PType = Projects::kMaster, .path = "C:\\qm\\Masters\\M001"};
    const double anchor = AnchorMs(paths);

    Tailoring::TailorProjectDialog dialog;
    // The same SectionNumber values name the files above, so the dialog's list and the files on
    // disk must use the same range.
    for (int s = 0; s < kSections; ++s) dialog.Sections.Add(tools::SectionNumber(s), 0);
    auto start = Clock::now();
    dialog.Form_Load();
    const double load = bench::Milliseconds(Clock::now() - start);
    dialog.cbApplyAll = true;
    // IsOptionLine is tested first, so OptionNameOf sees only option lines. The search stops at
    // the first "Option A"; cbApplyAll is already set when it is unchecked.
    for (std::size_t line = 0; line < dialog.lbxOptions.size(); ++line)
        if (Tailoring::IsOptionLine(dialog.lbxOptions[line].text) &&
            Tailoring::OptionNameOf(dialog.lbxOptions[line].text) == "Option A") {
            dialog.SetChecked(line, false);
            break;
        }
    // The clock restarts here, which leaves finding and unchecking the option out of the rewrite
    // time.
    start = Clock::now();
    const std::int32_t rewritten = dialog.ProcessTailorOptions(true);
    const double rewrite = bench::Milliseconds(Clock::now() - start);
    std::printf("sections: %d (%d rewritten)\n", dialog.loadCount, rewritten);
    std::printf("load ms: %.1f\n", load);
    std::printf("rewrite ms: %.1f\n", rewrite);
    std::printf("anchor ms: %.1f\n", anchor);
    // A rewrite of 500 ms over an anchor of 200 ms gives 2.50, within the goal of 3; an anchor of
    // zero gives 0 instead of a division by zero.
    const double ratio = anchor > 0 ? rewrite / anchor : 0.0;
    std::printf("ratio: %.2f\n", ratio);
    bench::PrintGoal("ratio", ratio, 3.0);
    // The exit status depends on the count of rewritten sections alone; a ratio over the goal does
    // not change it.
    return rewritten == kSections ? 0 : 1;
}
