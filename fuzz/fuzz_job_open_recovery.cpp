// Any bytes as the records an interrupted job leaves, finished when the job is opened: the
// first byte chooses which are there (ADDSECS.PND, WJOBSET.PND with the staged files of a
// properties OK) and where the rest is split between them. Afterwards neither record is
// left, nothing staged is left, each of the four properties files is the new one exactly
// when the record names it, and no file outside the job's folder changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "explorer/addsections/AddExecute.h"
#include "explorer/projects/JobFileSet.h"
#include "fuzz/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetFiles[] = {"wjob.hdr", "wjob.drv", "Wjob2.hdr", "wjob.dft"};

std::map<fs::path, std::string> Outside(const fs::path& root, const fs::path& job) {
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file() && !qmfuzz::Inside(entry.path(), job))
            files[entry.path()] = qmfuzz::ReadHost(entry.path());
    return files;
}

bool Listed(const std::vector<std::string>& names, const std::string& name) {
    for (const std::string& listed : names)
        if (listed == name) return true;
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        qmfuzz::KeepTagLibraryLoaded();
        return true;
    }();
    (void)ready;
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const bool adding = (input->pick & 1) != 0;
    const bool setMarker = (input->pick & 2) != 0;
    const std::size_t cut = input->rest.size() * (input->pick >> 2) / 64;
    const std::string addRecord = input->rest.substr(0, cut);
    const std::string setRecord = input->rest.substr(cut);

    const fs::path drive = qmfuzz::DriveC();
    const fs::path job = drive / "j";
    const fs::path pulldata = job / "pulldata";
    qmfuzz::EmptyFolder(drive);
    qmfuzz::WriteHost(pulldata / "pull.tbl", "");
    qmfuzz::WriteHost(pulldata / "01010.sec", "<SEC><NUM>01010</NUM><TTL>Summary</TTL></SEC>\r\n");
    for (const char* name : kSetFiles) {
        qmfuzz::WriteHost(pulldata / name, std::string("old ") + name);
        qmfuzz::WriteHost(pulldata / FileIO::StagedName(name), std::string("new ") + name);
    }
    if (adding) qmfuzz::WriteHost(job / "ADDSECS.PND", addRecord);
    if (setMarker) qmfuzz::WriteHost(pulldata / FileIO::kJobFileSetMarker, setRecord);
    qmfuzz::WriteHost(drive / "keep" / "wjob.hdr", "kept");
    const auto before = Outside(drive, job);

    const ProjRec proj{.Name = "J", .PType = 1, .path = "C:\\j"};
    FileIO::FinishJobFileSet(proj);
    AddSecs::RecoverInterruptedAdd(proj);

    if (fs::exists(job / "ADDSECS.PND")) qmfuzz::Finding("ADDSECS.PND is left after the recovery", addRecord);
    if (fs::exists(pulldata / FileIO::kJobFileSetMarker))
        qmfuzz::Finding("WJOBSET.PND is left after the recovery", setRecord);
    const std::vector<std::string> named =
        setMarker ? FileIO::ParseJobFileSetMarker(setRecord) : std::vector<std::string>{};
    for (const char* name : kSetFiles) {
        if (fs::exists(pulldata / FileIO::StagedName(name))) qmfuzz::Finding("a staged file is left", name);
        const std::string expected = std::string(Listed(named, name) ? "new " : "old ") + name;
        if (qmfuzz::ReadHost(pulldata / name) != expected)
            qmfuzz::Finding("a properties file is not the one the record names", setRecord);
    }
    if (Outside(drive, job) != before) qmfuzz::Finding("a file outside the job's folder changed", "");
    return 0;
}
