// The submittal register report over a generated job: 700 XML-form sections with a
// SUBMITTALS article of ten items each, processed by the print-preparation library under the
// export's print format into BEXO4710.TXT; the report written as a page and a workbook
// coloured by section with bold lines between sections, against writing the same rows'
// values with libxlsxwriter directly (one call per cell, no formats) in the same run.
// Prints "rows:", "report ms:", "page ms:", "anchor ms:", "ratio:" (report over anchor)
// and "peak RSS MiB:".
#include <sys/resource.h>

#include <xlsxwriter.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/xmllint_anchor.h"
#include "explorer/reports/SubmittalRegisterReport.h"
#include "libs/abi/QmPrep32.h"
#include "platform/modules.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kSections = 700;
constexpr int kItems = 10;
constexpr const char* kJob = "C:\\QM\\Jobs\\BENCH";

// The job's sections and pull table, then ProcessJob as the export runs it; false when the
// library cannot be bound or the run fails.
bool ProcessTheJob(const fs::path& job) {
    const fs::path pullData = job / "pulldata";
    fs::create_directories(pullData);
    fs::create_directories(job / "prntdata");
    std::ofstream pull(pullData / "PULL.TBL", std::ios::binary);
    for (int s = 0; s < kSections; ++s) {
        const std::string number = tools::SectionNumber(s);
        const std::string title = "GENERATED SECTION " + std::to_string(s);
        pull << number << "^ " << title << "\r\n";
        std::ofstream(pullData / (number + ".SEC"), std::ios::binary)
            << tools::GeneratedXmlSection(title, bench::kSectionBytes, kItems);
    }
    pull << "*****\r\n";
    pull.close();
    auto* processJob = win::ProcAs<decltype(&ProcessJob)>(win::LoadLibrary("QmPrep32.dll"), "ProcessJob");
    if (processJob == nullptr) return false;
    bench::UseXmlSettings();
    PrintFormat record{};
    record.SizeOf = sizeof record;
    record.Type = 1;
    record.Option = 0xA00102;
    record.Format = 0x100;
    std::strcpy(record.path, kJob);
    std::strcpy(record.Name, "BENCH");
    const std::string list = bench::SectionList(kSections);
    const std::string templates(1, '\0');
    return processJob(0, &record, nullptr, list.c_str(), templates.c_str()) == 1;
}

std::vector<std::string> Lines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file, std::ios::binary);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

// The fields of a data line, quotes taken off.
std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (char ch : line) {
        if (ch == '"') quoted = !quoted;
        else if (ch == ',' && !quoted) fields.emplace_back();
        else fields.back() += ch;
    }
    return fields;
}

double AnchorMs(const std::vector<std::string>& lines, const fs::path& file) {
    const auto start = Clock::now();
    lxw_workbook* book = workbook_new(file.c_str());
    lxw_worksheet* sheet = workbook_add_worksheet(book, "Submittal Register");
    lxw_row_t row = 8;
    for (const std::string& line : lines) {
        lxw_col_t col = 0;
        for (const std::string& field : Fields(line)) worksheet_write_string(sheet, row, col++, field.c_str(), nullptr);
        ++row;
    }
    const bool saved = workbook_close(book) == LXW_NO_ERROR;
    return saved ? bench::Milliseconds(Clock::now() - start) : -1;
}

double ReportMs(const Reports::RegisterChoices& choices, bool& ok) {
    Reports::clsWebExcel writer;
    const auto start = Clock::now();
    ok = Reports::Create_HTM_and_XLS_Files(writer, kJob, choices, {"Generated Job", "Test Site", "C-1"}, 0) && ok;
    return bench::Milliseconds(Clock::now() - start);
}

}  // namespace

int main() {
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    const fs::path job = world.DriveC() / "QM" / "Jobs" / "BENCH";
    if (!ProcessTheJob(job)) {
        std::fprintf(stderr, "report_bench: ProcessJob failed\n");
        return 1;
    }
    const std::vector<std::string> lines = Lines(job / "prntdata" / "BEXO4710.TXT");
    const double anchor = AnchorMs(lines, world.DriveC() / "anchor.xlsx");

    Reports::RegisterChoices both;
    both.CreateWebFile_chk = both.CreateExcelFile_chk = 1;
    both.WebUseColor_chk = both.ExcelUseColor_chk = 1;
    both.WebDoNotColorRows_rad = both.ExcelDoNotColorRows_rad = false;
    both.WebBySelectionNumber_rad = both.ExcelBySelectionNumber_rad = true;
    both.ExcelBoldLinesBetweenSections_chk = 1;
    Reports::RegisterChoices page = both;
    page.CreateExcelFile_chk = 0;
    bool ok = true;
    const double report = ReportMs(both, ok);
    const double pageOnly = ReportMs(page, ok);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double peak = static_cast<double>(usage.ru_maxrss) / 1024.0;
    const double ratio = anchor > 0 ? report / anchor : 0.0;
    std::printf("rows: %zu\n", lines.size());
    std::printf("report ms: %.1f\n", report);
    std::printf("page ms: %.1f\n", pageOnly);
    std::printf("anchor ms: %.1f\n", anchor);
    std::printf("ratio: %.2f\n", ratio);
    std::printf("peak RSS MiB: %.1f\n", peak);
    bench::PrintGoal("ratio", ratio, 3.0);
    bench::PrintGoal("peak RSS MiB", peak, 256.0);
    return ok && anchor >= 0 && !lines.empty() ? 0 : 1;
}
