// Any bytes as the records an interrupted job leaves, finished when the job is opened: the
// first byte chooses which are there (ADDSECS.PND, WJOBSET.PND with the staged files of a
// properties OK) and where the rest is split between them. Afterwards neither record is
// left, nothing staged is left, each of the four properties files is the new one exactly
// when the record names it, and no file outside the job's folder changes.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "explorer/addsections/AddExecute.h"
#include "explorer/projects/JobFileSet.h"
#include "fuzz/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSetFiles[] = {"wjob.hdr", "wjob.drv", "Wjob2.hdr", "wjob.dft"};

// The regular files below the host folder that lie outside the job, with their bytes; links
// are not entered and the job's own files are not walked.
void FilesOutside(const std::string& folder, const std::string& job, std::map<fs::path, std::string>& files) {
    qmfuzz::ForEachEntry(folder, [&](const std::string& path, std::string_view, const struct stat& st) {
        const bool link = S_ISLNK(st.st_mode);
        if (link ? qmfuzz::Inside(path, job) : path == job || path.starts_with(job + "/")) return;
        struct stat target {};
        if (S_ISDIR(st.st_mode)) FilesOutside(path, job, files);
        else if (S_ISREG(st.st_mode) || (link && ::stat(path.c_str(), &target) == 0 && S_ISREG(target.st_mode)))
            files[path] = qmfuzz::ReadHost(path);
    });
}

std::map<fs::path, std::string> Outside(const fs::path& root, const fs::path& job) {
    std::map<fs::path, std::string> files;
    FilesOutside(root.native(), job.native(), files);
    return files;
}

// Each properties file with its old bytes and those of its staged new version.
struct SetFile {
    std::string name, old, staged;
};

const std::vector<SetFile>& SetFiles() {
    static const std::vector<SetFile> files = [] {
        std::vector<SetFile> made;
        for (const char* name : kSetFiles)
            made.push_back({name, std::string("old ") + name, std::string("new ") + name});
        return made;
    }();
    return files;
}

// The files of the drive every input starts from, by their paths in it, with their bytes.
std::vector<std::pair<fs::path, std::string_view>> LaidOutFiles() {
    std::vector<std::pair<fs::path, std::string_view>> files = {
        {"j/pulldata/pull.tbl", ""},
        {"j/pulldata/01010.sec", "<SEC><NUM>01010</NUM><TTL>Summary</TTL></SEC>\r\n"},
        {"keep/wjob.hdr", "kept"}};
    for (const SetFile& set : SetFiles()) {
        files.emplace_back(fs::path("j/pulldata") / set.name, set.old);
        files.emplace_back(fs::path("j/pulldata") / FileIO::StagedName(set.name), set.staged);
    }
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
        // The records and the properties files are no larger than the input: drive C: needs
        // no capacity, whose check adds up the whole drive at every write.
        qmfuzz::DropDriveCapacity();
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
    // The drive holds exactly the job's files and records and one file outside the job;
    // files left from the last input are rewritten where they are. The names are made once
    // for the run: the records follow the files every input holds.
    static std::vector<std::pair<fs::path, std::string_view>> files = LaidOutFiles();
    static const std::size_t laidOut = files.size();
    static const fs::path addPath = "j/ADDSECS.PND";
    static const fs::path setPath = fs::path("j/pulldata") / FileIO::kJobFileSetMarker;
    if (adding) files.emplace_back(addPath, addRecord);
    if (setMarker) files.emplace_back(setPath, setRecord);
    qmfuzz::HoldOnly(drive, files);
    // What this input added goes within it: an input that ends holding more than it began
    // with is run once more to look for a leak.
    files.erase(files.begin() + static_cast<std::ptrdiff_t>(laidOut), files.end());
    // What lies outside the job is laid out the same for every input.
    static const auto before = Outside(drive, job);

    const ProjRec proj{.Name = "J", .PType = 1, .path = "C:\\j"};
    FileIO::FinishJobFileSet(proj);
    AddSecs::RecoverInterruptedAdd(proj);

    if (fs::exists(job / "ADDSECS.PND")) qmfuzz::Finding("ADDSECS.PND is left after the recovery", addRecord);
    if (fs::exists(pulldata / FileIO::kJobFileSetMarker))
        qmfuzz::Finding("WJOBSET.PND is left after the recovery", setRecord);
    const std::vector<std::string> named =
        setMarker ? FileIO::ParseJobFileSetMarker(setRecord) : std::vector<std::string>{};
    for (const SetFile& set : SetFiles()) {
        if (fs::exists(pulldata / FileIO::StagedName(set.name))) qmfuzz::Finding("a staged file is left", set.name);
        const std::string& expected = Listed(named, set.name) ? set.staged : set.old;
        if (qmfuzz::ReadHost(pulldata / set.name) != expected)
            qmfuzz::Finding("a properties file is not the one the record names", setRecord);
    }
    if (Outside(drive, job) != before) qmfuzz::Finding("a file outside the job's folder changed", "");
    return 0;
}
