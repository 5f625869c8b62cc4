// A section of any bytes through the submittal steps: the standard definitions read from
// it as the procedures section, its SUB texts scanned into the verification, project,
// register and data lines of one edition, the reports closed, and the unused definitions
// taken out of it as the procedures print file. The first byte picks the edition, the
// unified format, the units, the form and whether the section is the procedures section
// or a master's.
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "fuzz/scratch.h"
#include "libs/prep/job_tables.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/region_mask.h"
#include "libs/prep/reports.h"
#include "libs/prep/section_outline.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/submittals.h"
#include "libs/prep/subpart_index.h"
#include "libs/prep/text_pool.h"
#include "platform/read_cache.h"

namespace {

constexpr const char* kFolder = "C:\\PRNT";
constexpr uint32_t kReports = 0x2 | 0x40 | 0x100 | 0x4000 | 0x8000 | 0x10000;
constexpr std::array<uint32_t, 4> kEditions{0x0, 0x100000, 0x200000, 0x400000};
constexpr std::array<uint32_t, 3> kUnits{0x0, 0x2, 0x4};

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
    const std::string bytes = qmfuzz::UpToNul(input->rest);
    const qmfuzz::fs::path folder = qmfuzz::DriveC() / "PRNT";
    // The folder stays from one input to the next, its other entries removed, so the
    // platform's listing of it is checked rather than made anew.
    qmfuzz::HoldOnly(folder, {{"01330.SEC", bytes}, {"01330.PRN", bytes}});
    if (!qmprep::CreateJobPools()) return 0;
    // As the explorer runs a job: each settings file and folder checked once in the run.
    const win::ReadRun reads;

    PrintFormat record{};
    record.Type = (pick & 0x40) != 0 ? 0 : 1;
    record.Option = kReports | kEditions[pick % kEditions.size()];
    record.Format = ((pick & 4) != 0 ? 0x100u : 0u) | kUnits[((pick >> 3) & 3) % kUnits.size()];
    qmprep::Flags().xmlForm = (pick & 0x20) != 0 ? 1 : 0;
    qmprep::Flags().convertBreaks = qmprep::Flags().xmlForm;
    qmprep::LoadSubmittalTable(kFolder, record.Format);
    qmprep::InitReports(kFolder, record.Option, record.Type == 1);

    qmprep::SectionBuffer section;
    section.size = static_cast<int32_t>(bytes.size());
    section.text = qmprep::AllocGlobalBuffer(bytes.size() + 1);
    if (section.text != nullptr) {
        std::memcpy(section.text, bytes.c_str(), bytes.size() + 1);
        qmprep::ClearRegionMasks();
        qmprep::MaskRegion(section.text, "<DEL>", "</DEL>");
        qmprep::BeginSectionNumbering(section.text, record.Option);
        qmprep::BuildIndex(section);
        qmprep::ProcessSubmittals(section.text, "01330", qmprep::CurrentIndex(), qmprep::Index(), record,
                                  (pick & 0x80) != 0, kFolder);
        qmprep::FreeIndex();
        qmprep::FreeGlobalBuffer(section.text);
    }
    qmprep::ReconcileSubmittals(kFolder, record.Format);
    qmprep::CloseReports(record.Option, record.Type == 1);
    qmprep::ClearJobTables();
    qmprep::FreeJobPools();
    qmprep::Flags() = {};
    return 0;
}
