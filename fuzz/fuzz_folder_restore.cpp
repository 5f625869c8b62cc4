// Any bytes as the disks of a folder ("Normal Format") backup of job ABC, restored over a
// scratch job, overwriting it or merged into it section by section. The first byte picks
// the way; the rest is files, each "<name>\n<bytes>" ended by a NUL, a name "*" starting the
// next disk (given when the restore asks for it) and a name starting with "@" making a link
// to a private file or folder outside the backup. Afterwards nothing outside the job and the
// backup has changed, no private byte reached the job, nothing of the restore stays beside
// the job, and the job is unchanged unless the restore reports success.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "explorer/base/CommonForms.h"
#include "explorer/base/StartupGlobals.h"
#include "explorer/projects/CnMasters.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "fuzz/restore_job.h"
#include "fuzz/scratch.h"
#include "platform/folder_cache.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "platform/ui_forwarding.h"

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrivate = "PRIVATE-8d1f";
constexpr std::size_t kMaxDisks = 4;

const std::map<std::string, std::string> kJobFiles = {
    {"pulldata/01 10 00.sec", "<SEC><STL>One</STL><PRT>1</PRT></SEC>\r\n"},
    {"pulldata/pull.tbl", "01 10 00^One\r\n*****\r\n"},
    {"pulldata/job.otl", "01 10 00\r\n"},
    {"pulldata/wjob.hdr", "old header"},
    {"prntdata/print.ps", "%!PS"},
};

struct DiskFile {
    std::string name;  // "/" between folders
    std::string bytes;
    bool link = false;
};

using Disk = std::vector<DiskFile>;

const fs::path& JobFolder() {
    static const fs::path job = qmfuzz::DriveC() / "QM" / "Jobs" / "ABC";
    return job;
}
const fs::path& BackupFolder() {
    static const fs::path backup = qmfuzz::DriveC() / "bk";
    return backup;
}
const fs::path& PrivateFolder() {
    static const fs::path folder = qmfuzz::Root() / "home" / "private";
    return folder;
}

// A name that stays inside the backup folder on the host.
bool UsableName(const std::string& name) {
    if (name.empty() || name.size() > 80 || name.front() == '/' || name.back() == '/') return false;
    std::size_t from = 0;
    for (std::size_t slash; from <= name.size(); from = slash + 1) {
        slash = std::min(name.find('/', from), name.size());
        const std::string part = name.substr(from, slash - from);
        if (part.empty() || part == "." || part == ".." || part.find('\0') != std::string::npos) return false;
    }
    return true;
}

std::vector<Disk> DisksOf(const std::string& text) {
    std::vector<Disk> disks(1);
    std::size_t at = 0;
    while (at < text.size() && disks.size() <= kMaxDisks) {
        const std::size_t end = std::min(text.find('\0', at), text.size());
        const std::string entry = text.substr(at, end - at);
        at = end + 1;
        const std::size_t line = entry.find('\n');
        std::string name = entry.substr(0, line);
        const std::string bytes = line == std::string::npos ? std::string() : entry.substr(line + 1);
        if (name == "*") {
            disks.emplace_back();
            continue;
        }
        const bool link = !name.empty() && name.front() == '@';
        if (link) name.erase(0, 1);
        if (UsableName(name)) disks.back().push_back({name, bytes, link});
    }
    return disks;
}

// The disk in the drive: the backup folder holding its files and links, nothing else, as
// making them in turn leaves it: a name made already, or one below a file or a link, is
// skipped. Files of the last disk are rewritten where they are.
void Insert(const Disk& disk) {
    std::set<std::string> taken;
    std::set<std::string> folders;
    std::vector<std::pair<fs::path, std::string_view>> files;
    std::vector<const DiskFile*> links;
    for (const DiskFile& file : disk) {
        if (taken.contains(file.name) || folders.contains(file.name)) continue;
        bool below = false;
        for (std::size_t slash = file.name.find('/'); !below && slash != std::string::npos;
             slash = file.name.find('/', slash + 1))
            below = taken.contains(file.name.substr(0, slash));
        if (below) continue;
        taken.insert(file.name);
        for (std::size_t slash = file.name.find('/'); slash != std::string::npos;
             slash = file.name.find('/', slash + 1))
            folders.insert(file.name.substr(0, slash));
        if (file.link) links.push_back(&file);
        else files.emplace_back(file.name, file.bytes);
    }
    qmfuzz::HoldOnly(BackupFolder(), files);
    std::error_code ec;
    for (const DiskFile* link : links) {
        const fs::path path = BackupFolder() / link->name;
        fs::create_directories(path.parent_path(), ec);
        const bool toFolder = link->bytes.empty() || (link->bytes[0] & 1) != 0;
        fs::create_symlink(toFolder ? PrivateFolder() : PrivateFolder() / "secret.sec", path, ec);
    }
}

// Every regular file below the host folder (links not followed) but those in the folders
// left out, by its path relative to the folder after the prefix, with its bytes.
void FilesBelow(const std::string& folder, const std::string& prefix, const std::set<std::string>& leftOut,
                std::map<std::string, std::string>& files) {
    qmfuzz::ForEachEntry(folder, [&](const std::string& path, std::string_view name, const struct stat& st) {
        if (leftOut.contains(path)) return;
        if (S_ISDIR(st.st_mode)) FilesBelow(path, prefix + std::string(name) + "/", leftOut, files);
        else if (S_ISREG(st.st_mode)) files.emplace(prefix + std::string(name), qmfuzz::ReadHost(path));
    });
}

// Every regular file under the folder (links not followed), by its path relative to it,
// with its bytes.
std::map<std::string, std::string> FilesUnder(const fs::path& folder) {
    std::map<std::string, std::string> files;
    FilesBelow(folder.native(), "", {}, files);
    return files;
}

// What drive C: holds outside the job, the backup and the Windows folder, and the private
// files. The scratch root holds no links but those of the backup, which are not followed.
std::map<std::string, std::string> Outside() {
    static const std::set<std::string> leftOut = {JobFolder().native(), BackupFolder().native(),
                                                  (qmfuzz::DriveC() / "WINDOWS").native()};
    std::map<std::string, std::string> files = FilesUnder(PrivateFolder());
    FilesBelow(qmfuzz::DriveC().native(), "C/", leftOut, files);
    return files;
}

void MakeJob() {
    std::vector<std::pair<fs::path, std::string_view>> files;
    for (const auto& [name, bytes] : kJobFiles) files.emplace_back(name, bytes);
    qmfuzz::HoldOnly(JobFolder(), files);
}

// The section overwrite form, never shown: its answer is the input's.
class UnshownConfirm : public CommonForms::ConfirmOverwriteForm {
public:
    std::string FormName() const override { return "dlgConfirmOverwrite"; }
    std::string FormTitle() const override { return "Confirm Overwrite"; }
    int RunModal() override { return answer; }
    void Fill(const CommonForms::ConfirmOverwriteTexts&) override {}
    static inline int answer = 0;
};

// Message boxes get their default button without a log line, except the next disk's: while
// the input holds one more, it goes into the drive and OK is the answer; then Cancel.
class DiskChanger : public ui::ForwardingHandler {
public:
    std::vector<Disk> disks;
    std::size_t inDrive = 0;

    int MessageBox(const ui::Prompt& prompt) override {
        if (prompt.title != "Insert Next Disk") return ui::DefaultAnswer(prompt.type);
        if (inDrive + 1 >= disks.size()) return win::IDCANCEL;
        Insert(disks[++inDrive]);
        // The disk changed beside the layer, maybe within the clock tick of its last listing.
        win::ForgetFolders();
        return win::IDOK;
    }
    int ShowModal(ui::ModalForm& form) override { return form.RunModal(); }
    void PumpEvents() override {}
};

std::shared_ptr<DiskChanger>& Changer() {
    static std::shared_ptr<DiskChanger> changer = std::make_shared<DiskChanger>();
    return changer;
}

// The first file holding private bytes, or nothing.
std::optional<std::string> WithPrivateBytes(const std::map<std::string, std::string>& files) {
    for (const auto& [name, bytes] : files)
        if (bytes.find(kPrivate) != std::string::npos) return name;
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qmfuzz::KeepTagLibraryLoaded();
    // The job and the disks are laid out beside the layer, with the layer's listings forgotten.
    qmfuzz::TrustStampsAtOnce();
    // The backup's files are no larger than the input: C: needs no capacity, whose check
    // would add up the whole drive at every write.
    qmfuzz::WriteHost(qmfuzz::Root() / "config/Quillmark/drives.ini",
                      "[C]\nfolder=" + qmfuzz::DriveC().string() + "\n");
    win::ResetPlatformState();
    // The whole scratch root is the temporary folder: nothing written for an input waits
    // for the disk, which this target does not check.
    ::setenv("TMPDIR", qmfuzz::Root().c_str(), 1);
    Startup::BuildFileTexts(Startup::Globals(), Startup::kDefaultSchemaHost);
    Projects::gWorkDirs() = {"C:\\QM"};
    Projects::gJobs() = {ProjRec{}, ProjRec{.Name = "ABC", .PType = Projects::kJob, .path = "C:\\QM\\Jobs\\ABC"}};
    Projects::gCnMasters() = std::make_shared<CnMasters>();
    CommonForms::RegisterMakers({.dlgConfirmOverwrite = [] { return std::make_unique<UnshownConfirm>(); }});
    ui::SetHandler(Changer());
    fs::create_directories(qmfuzz::DriveC() / "QM" / "Masters");
    qmfuzz::WriteHost(PrivateFolder() / "secret.sec", std::string(kPrivate) + " <SEC><STL>Secret</STL></SEC>\r\n");
    qmfuzz::WriteHost(PrivateFolder() / "notes.txt", std::string(kPrivate));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const bool overwrite = (input->pick & 1) != 0;
    UnshownConfirm::answer = (input->pick >> 1) & 7;
    DiskChanger& changer = *Changer();
    changer.disks = DisksOf(input->rest);
    changer.inDrive = 0;
    Insert(changer.disks[0]);
    // The job is laid out again only after a restore that changed it: one that reports a
    // failure has been checked to leave it as it was.
    static bool jobAsLaidOut = false;
    if (!jobAsLaidOut) MakeJob();
    // What lies outside the job is checked to be the same after every input.
    static const std::map<std::string, std::string> outside = Outside();

    const std::int16_t result = qmfuzz::RestoreJobAbc("ABC_J.QMB", "Normal", overwrite);

    const std::map<std::string, std::string> after = FilesUnder(JobFolder());
    // Bytes the backup itself holds may read as private ones; only those from outside count.
    const bool ownBytes = input->rest.find(kPrivate) != std::string::npos;
    if (const auto leaked = WithPrivateBytes(after); leaked && !ownBytes)
        qmfuzz::Finding("a private file reached the job", *leaked);
    if (Outside() != outside) qmfuzz::Finding("a file outside the job changed", overwrite ? "overwrite" : "merge");
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(JobFolder().parent_path(), ec))
        if (entry.path() != JobFolder()) qmfuzz::Finding("left beside the job", entry.path().string());
    jobAsLaidOut = result == Backup::kNotRestored;
    if (jobAsLaidOut && after != kJobFiles)
        qmfuzz::Finding("job changed by a failed restore", overwrite ? "overwrite" : "merge");
    // Nothing of this input is held into the next.
    changer.disks = std::vector<Disk>();
    // The old jobs went to the Trash; it is emptied so that the run does not fill the disk,
    // after each restore that succeeded, which is the one that puts the old job there.
    static const fs::path trash = qmfuzz::Root() / "data" / "Trash";
    if (!jobAsLaidOut) qmfuzz::EmptyFolder(trash);
    // The folder listings this input's lookups kept go with it: an input that ends holding
    // more than it began with is run once more to look for a leak.
    win::ForgetFolders();
    return 0;
}
