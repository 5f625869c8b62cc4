// Processing a job of generated XML sections through the print-preparation library's
// ProcessJob, against xmllint --noout over the same section files in the same run.
//   prep_job_bench [sections] [option]   700 sections and the check bits when not given
// Prints the peak resident size after half the job, the whole job and repeated runs (it
// should not grow with sections or runs). Last line:
// "process: <MB/s> MB/s (<ms> ms), xmllint: <ms> ms, ratio <r>".
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_world.h"
#include "bench/xmllint_anchor.h"
#include "libs/abi/QmPrep32.h"
#include "libs/abi/QmTagLib.h"
#include "platform/modules.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"
#include "tools/MasterGenerator.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kJobPath = "C:\\JOBS\\BENCH";
constexpr std::size_t kSectionBytes = 20 * 1024;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Writes the sections and the pull table; returns the host files written.
std::vector<std::string> WriteJob(const fs::path& pullData, int sections) {
    fs::create_directories(pullData);
    std::ofstream pull(pullData / "PULL.TBL", std::ios::binary);
    std::vector<std::string> files;
    for (int s = 0; s < sections; ++s) {
        const std::string number = tools::SectionNumber(s);
        const std::string title = "GENERATED SECTION " + std::to_string(s);
        pull << number << "^ " << title << "\r\n";
        const fs::path file = pullData / (number + ".SEC");
        std::ofstream(file, std::ios::binary) << tools::GeneratedXmlSection(title, kSectionBytes);
        files.push_back(file.string());
    }
    return files;
}

// The names of the first n sections, each ended by a NUL, the list by one more.
std::string SectionList(int n) {
    std::string list;
    for (int s = 0; s < n; ++s) list += tools::SectionNumber(s) + '\0';
    return list + '\0';
}

}  // namespace

int main(int argc, char** argv) {
    const int sections = argc > 1 ? std::atoi(argv[1]) : 700;
    const uint32_t option = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0)) : 0x1C1B;
    if (sections < 2) return 2;
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    const std::vector<std::string> files = WriteJob(world.DriveC() / "JOBS" / "BENCH" / "PULLDATA", sections);
    fs::create_directories(world.DriveC() / "JOBS" / "BENCH" / "PRNTDATA");

    const win::HMODULE lib = win::LoadLibrary("QmPrep32.dll");
    auto* processJob = win::ProcAs<decltype(&ProcessJob)>(lib, "ProcessJob");
    if (processJob == nullptr) {
        std::fprintf(stderr, "prep_job_bench: QmPrep32 has no ProcessJob\n");
        return 1;
    }
    char settings[261] = {};
    auto* getIniPath = win::ProcAs<decltype(&GetIniPath)>(win::LoadLibrary("QmTagLib.dll"), "GetIniPath");
    if (getIniPath != nullptr) getIniPath("QUILLSGML.INI", settings, sizeof settings);
    win::WritePrivateProfileString("QMEditor", "USEXMLFORMAT", "1", settings);
    win::WritePrivateProfileString("QMEditor", "CONVERTHEX14FORXML", "1", settings);

    PrintFormat record{};
    record.SizeOf = sizeof record;
    record.Type = 1;
    record.Option = option;
    std::strcpy(record.path, kJobPath);
    std::strcpy(record.Name, "BENCH");
    const auto run = [&](int n) {
        const std::string list = SectionList(n);
        const std::string templates(1, '\0');
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = processJob(0, &record, nullptr, list.c_str(), templates.c_str());
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        return result == 1 ? ms : -1.0;
    };

    if (run(sections / 2) < 0) {
        std::fprintf(stderr, "prep_job_bench: ProcessJob failed\n");
        return 1;
    }
    const long halfPeak = PeakKilobytes();
    double best = run(sections);
    const long wholePeak = PeakKilobytes();
    for (int again = 0; again < 2; ++again) {
        const double ms = run(sections);
        if (ms >= 0 && (best < 0 || ms < best)) best = ms;
    }
    const long repeatedPeak = PeakKilobytes();
    if (best < 0) {
        std::fprintf(stderr, "prep_job_bench: ProcessJob failed\n");
        return 1;
    }
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) bytes += fs::file_size(file);
    const double lint = bench::XmllintMs(files);
    std::printf("sections: %d, %ju bytes, option 0x%X\n", sections, bytes, option);
    std::printf("peak RSS: %ld KiB after %d sections, %ld KiB after %d, %ld KiB after three runs\n", halfPeak,
                sections / 2, wholePeak, sections, repeatedPeak);
    std::printf("process: %.1f MB/s (%.1f ms), xmllint: %.1f ms, ratio %.2f\n", bytes / best / 1000.0, best, lint,
                lint > 0 ? best / lint : 0.0);
    return 0;
}
