// A section of any bytes through the print-preparation pipeline: a job (or a master) of
// that one section processed into a scratch print folder. The first byte picks the form
// (SGML or XML), the kind of run, the units and the processing options; every file the
// run writes must stay inside the print folder.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <system_error>

#include "fuzz/scratch.h"
#include "libs/prep/export_run.h"
#include "libs/prep/job_process.h"
#include "libs/prep/prep_settings.h"
#include "platform/profile.h"
#include "platform/read_cache.h"

namespace {

constexpr const char* kJobPath = "C:\\JOBS\\FUZZ";
constexpr const char* kWorkDir = "C:\\WORK";

// Print files, tables of contents, scope, renumbering, combined files and the checks.
constexpr std::array<uint32_t, 8> kOptions{0x1, 0x11, 0x80011, 0x1080011, 0x800001, 0x1C1B, 0x1001C1F, 0x8000001};
constexpr std::array<uint32_t, 4> kFormats{0x0, 0x2, 0x4, 0x10000000};

// The form changes from one input to the next; the conversion setting, written once, stays.
void WriteForm(bool xml) {
    static const std::string settings = [] {
        std::string file = qmprep::MainSettingsFile();
        win::WritePrivateProfileString("QMEditor", "CONVERTHEX14FORXML", "1", file.c_str());
        return file;
    }();
    static int written = -1;
    if (written == static_cast<int>(xml)) return;
    written = xml;
    win::WritePrivateProfileString("QMEditor", "USEXMLFORMAT", xml ? "1" : "0", settings.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::DropDriveCapacity();
    qmfuzz::TrustStampsAtOnce();
    qmfuzz::KeepTagLibraryLoaded();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::uint8_t pick = input->pick;
    const std::string& bytes = input->rest;
    const bool master = (pick & 2) != 0;
    using qmfuzz::fs::path;
    static const path jobs = qmfuzz::DriveC() / "JOBS";
    static const path work = qmfuzz::DriveC() / "WORK";
    static const path windows = qmfuzz::DriveC() / "WINDOWS";
    static const path programData = qmfuzz::DriveC() / "QMSGML";
    // The section's folder in the jobs folder: the master's own, or the job's pull folder.
    static const path masterSource = "FUZZ";
    static const path jobSource = path("FUZZ") / "PULLDATA";
    static const path masterPrint = work / "PRNTDATA";
    static const path jobPrint = jobs / "FUZZ" / "PRNTDATA";
    const path& source = master ? masterSource : jobSource;
    const path& print = master ? masterPrint : jobPrint;
    // The folders stay from one input to the next, their other entries removed, so the
    // platform's listings of them are checked rather than made anew.
    qmfuzz::HoldOnly(jobs,
                     {{source / "01 33 00.SEC", bytes}, {source / "PULL.TBL", "01 33 00^ SUBMITTAL PROCEDURES\r\n"}});
    qmfuzz::HoldOnly(work, {});
    std::error_code ec;
    qmfuzz::fs::create_directories(print, ec);
    WriteForm((pick & 1) != 0);

    PrintFormat record{};
    record.SizeOf = sizeof record;
    record.Type = master ? 2 : 1;
    record.Option = kOptions[(pick >> 2) % kOptions.size()];
    record.Format = kFormats[(pick >> 5) % kFormats.size()];
    std::strcpy(record.path, kJobPath);
    std::strcpy(record.Name, "FUZZ");
    const std::string sections = std::string("01 33 00") + '\0' + '\0';
    const std::string templates(1, '\0');
    // As the explorer runs a job through the library's export: each settings file and folder
    // checked once in the run.
    {
        const win::ReadRun reads;
        qmprep::RunExport(0, [&] {
            return qmprep::ProcessJob(0, record, master ? kWorkDir : nullptr, sections.c_str(), templates.c_str());
        });
    }

    const auto outside = qmfuzz::FilesOutside(qmfuzz::DriveC(), {print, jobs, windows, programData});
    if (!outside.empty()) qmfuzz::Finding("a file written outside the print folder", outside.front().path.string());
    return 0;
}
