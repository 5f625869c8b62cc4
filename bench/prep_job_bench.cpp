// Processing a job of generated XML sections through the print-preparation library's
// ProcessJob, against xmllint --noout over the same section files in the same run.
//   prep_job_bench [sections] [option]   700 sections and the check bits when not given
// Prints the peak resident size after half the job, the whole job and repeated runs (it
// should not grow with sections or runs), then for the check bits and for them with the
// reference, submittal and address checks:
// "process 0x<bits>: <MB/s> MB/s (<ms> ms), xmllint: <ms> ms, ratio <r>", the system calls
// per section of one more run of each under strace, and the goals with their figures.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bench_job.h"
#include "bench/bench_world.h"
#include "bench/goal.h"
#include "bench/syscall_count.h"
#include "bench/xmllint_anchor.h"
#include "libs/abi/QmPrep32.h"
#include "platform/modules.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;

// The reference, submittal, address and list checks, measured in a second figure.
constexpr uint32_t kMoreChecks = 0x20 | 0x40 | 0x80 | 0x100 | 0x200 | 0x2000 | 0x4000 | 0x8000 | 0x200000;

long PeakKilobytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    const int sections = argc > 1 ? std::atoi(argv[1]) : 700;
    const uint32_t option = argc > 2 ? static_cast<uint32_t>(std::strtoul(argv[2], nullptr, 0)) : 0x1C1B;
    if (sections < 2) return 2;
    setenv("QM_PROGRAM_DIR", QM_BUILT_PROGRAM_DIR, 0);
    bench::World world;
    ui::SetHandler(ui::MakeBatchHandler());
    const std::vector<std::string> files = bench::WriteJob(world.DriveC() / "JOBS" / "BENCH" / "PULLDATA", sections);
    fs::create_directories(world.DriveC() / "JOBS" / "BENCH" / "PRNTDATA");

    const win::HMODULE lib = win::LoadLibrary("QmPrep32.dll");
    auto* processJob = win::ProcAs<decltype(&ProcessJob)>(lib, "ProcessJob");
    if (processJob == nullptr) {
        std::fprintf(stderr, "prep_job_bench: QmPrep32 has no ProcessJob\n");
        return 1;
    }
    bench::UseXmlSettings();

    PrintFormat record{};
    record.SizeOf = sizeof record;
    record.Type = 1;
    record.Option = option;
    std::strcpy(record.path, bench::kJobPath);
    std::strcpy(record.Name, "BENCH");
    const auto run = [&](int n) {
        const std::string list = bench::SectionList(n);
        const std::string templates(1, '\0');
        const auto start = std::chrono::steady_clock::now();
        const int32_t result = processJob(0, &record, nullptr, list.c_str(), templates.c_str());
        const double ms = bench::Milliseconds(std::chrono::steady_clock::now() - start);
        return result == 1 ? ms : -1.0;
    };
    // The best of `runs` runs of the whole job; -1 when one failed.
    const auto best = [&](int runs) {
        double fastest = -1;
        for (int i = 0; i < runs; ++i) {
            const double ms = run(sections);
            if (ms < 0) return -1.0;
            if (fastest < 0 || ms < fastest) fastest = ms;
        }
        return fastest;
    };

    if (run(sections / 2) < 0) {
        std::fprintf(stderr, "prep_job_bench: ProcessJob failed\n");
        return 1;
    }
    const long halfPeak = PeakKilobytes();
    const double first = run(sections);
    const long wholePeak = PeakKilobytes();
    const double again = best(2);
    const long repeatedPeak = PeakKilobytes();
    record.Option = option | kMoreChecks;
    const double more = best(3);
    if (first < 0 || again < 0 || more < 0) {
        std::fprintf(stderr, "prep_job_bench: ProcessJob failed\n");
        return 1;
    }
    std::uintmax_t bytes = 0;
    for (const std::string& file : files) bytes += fs::file_size(file);
    const double lint = bench::XmllintMs(files);
    const auto figure = [&](uint32_t bits, double ms) {
        std::printf("process 0x%X: %.1f MB/s (%.1f ms), xmllint: %.1f ms, ratio %.2f\n", bits, bytes / ms / 1000.0, ms,
                    lint, lint > 0 ? ms / lint : 0.0);
    };
    std::printf("sections: %d, %ju bytes\n", sections, bytes);
    std::printf("peak RSS: %ld KiB after %d sections, %ld KiB after %d, %ld KiB after three runs\n", halfPeak,
                sections / 2, wholePeak, sections, repeatedPeak);
    const double fastest = std::min(first, again);
    figure(option, fastest);
    figure(option | kMoreChecks, more);
    // The calls of one more run of each: what the job costs on any machine.
    const auto counted = [&](uint32_t bits) -> std::optional<bench::SyscallCounts> {
        record.Option = bits;
        const auto counts = bench::CountSyscalls([&] { run(sections); });
        return counts ? std::optional(bench::Per(*counts, sections)) : std::nullopt;
    };
    const auto plain = counted(option), checked = counted(option | kMoreChecks);
    char label[64];
    for (const auto& [bits, counts] : {std::pair{option, plain}, std::pair{option | kMoreChecks, checked}}) {
        std::snprintf(label, sizeof label, "process 0x%X", bits);
        bench::PrintCounts(label, counts);
        if (!counts) continue;
        bench::PrintGoal(std::string(label) + " stat-type calls per section", counts->stats, 10);
        bench::PrintGoal(std::string(label) + " opens per section", counts->opens, 4);
    }
    if (lint > 0) {
        std::snprintf(label, sizeof label, "process 0x%X to xmllint", option);
        bench::PrintGoal(label, fastest / lint, 2);
        std::snprintf(label, sizeof label, "process 0x%X to xmllint", option | kMoreChecks);
        bench::PrintGoal(label, more / lint, 3);
    }
    bench::PrintGoal("peak RSS MiB", repeatedPeak / 1024.0, 25);
    return 0;
}
