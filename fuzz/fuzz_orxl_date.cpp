// Any bytes as the host's ORXLDate.txt (up to a first NUL; after it, the local date file)
// through the editor's agencies' list check, the first byte choosing the answer to its
// question and whether "Don't ask again" is ticked; the archive and its extraction are
// stand-ins. A new list is installed only after Yes to a date newer than the local one;
// otherwise the list and the local date stay as they were. No work file is left, and no
// file outside the list's folder and the settings changes.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/shell/orxl_update.h"
#include "editor/shell/web_addresses.h"
#include "fuzz/scratch.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace {

namespace fs = std::filesystem;
using editor::shell::CQMExtendCalls;

constexpr const char* kList = "C:\\orxl\\orxl.ref";
constexpr const char* kLocalDate = "C:\\orxl\\locORXLDate.txt";
constexpr std::string_view kOldList = "OLD LIST\r\n";
constexpr std::string_view kSettings = "[QMEditor]\r\n";
constexpr std::string_view kKept = "KEPT\r\n";

// Serves the date file and an archive from memory; the archive extracts to a new list.
// Both are written through the platform's file calls, as the library's download and
// extraction write them.
class ServedExtend : public CQMExtendCalls {
public:
    explicit ServedExtend(const editor::LibraryBinding& lib) : CQMExtendCalls(lib) {}
    int DownloadURLToFileDialog(const char* url, const char* file) override {
        const std::string address = url;
        Serve(file, address.find("ORXLDate.txt") != std::string::npos ? date : "PK");
        return 1;
    }
    int ExtractZipFile(const char*, const char* folder, int) override {
        Serve(std::string(folder) + "\\orxl.ref", "NEW LIST\r\n");
        return 1;
    }
    std::string date;

private:
    static void Serve(const std::string& file, std::string_view bytes) {
        if (!win::ReplaceFileBytes(file, bytes)) qmfuzz::Finding("set-up", "a served file cannot be written: " + file);
    }
};

std::string FirstLine(const std::string& bytes) {
    return bytes.substr(0, std::min<std::size_t>(bytes.find_first_of("\r\n"), 100));
}

std::map<fs::path, std::string> Files(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
        if (entry.is_regular_file()) files[entry.path()] = qmfuzz::ReadHost(entry.path());
    return files;
}

// Puts the drive back as each input finds it: the list, the settings file and the kept file
// as the first input made them, the local date file as the input gives it, no saved old
// list. Only what the last input changed is written, and names are made and removed through
// the platform, so its folder listings stay current and it keeps them.
void ResetDrive(const fs::path& drive, const std::string* localDate) {
    static const bool made = [&] {
        qmfuzz::HoldOnly(
            drive, {{"orxl/orxl.ref", kOldList}, {"settings/quillsgml.ini", kSettings}, {"keep/orxl.ref", kKept}});
        return true;
    }();
    (void)made;
    const fs::path folder = drive / "orxl";
    if (qmfuzz::ReadHost(folder / "orxl.ref") != kOldList) qmfuzz::WriteHost(folder / "orxl.ref", kOldList);
    if (qmfuzz::ReadHost(drive / "settings" / "quillsgml.ini") != kSettings)
        qmfuzz::WriteHost(drive / "settings" / "quillsgml.ini", kSettings);
    if (fs::exists(folder / "orxlOld.ref")) win::DeleteFile("C:\\orxl\\orxlOld.ref");
    const bool hasLocal = fs::exists(folder / "locORXLDate.txt");
    if (localDate != nullptr && hasLocal) qmfuzz::WriteHost(folder / "locORXLDate.txt", *localDate);
    else if (localDate != nullptr) win::ReplaceFileBytes(kLocalDate, *localDate);
    else if (hasLocal) win::DeleteFile(kLocalDate);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static editor::LibraryBinding none("QmNoLibrary.dll", nullptr);
    static const bool ready = [] {
        qmfuzz::DropDriveCapacity();
        editor::CQMEditorApp::SetIniFolder("C:\\settings");
        return true;
    }();
    (void)ready;
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::size_t nul = input->rest.find('\0');
    const std::string hostDate = input->rest.substr(0, nul);
    const std::string localDate = nul == std::string::npos ? std::string() : input->rest.substr(nul + 1);
    const bool yes = (input->pick & 1) != 0;
    const bool dontAsk = (input->pick & 2) != 0;
    const bool hasLocal = (input->pick & 4) != 0;

    const fs::path drive = qmfuzz::DriveC();
    const fs::path folder = drive / "orxl";
    ResetDrive(drive, hasLocal ? &localDate : nullptr);
    static const auto outside = Files(drive / "keep");

    ServedExtend extend(none);
    extend.date = hostDate;
    editor::EditorOptions options;
    editor::shell::WebAddresses addresses;
    addresses.orxlDate = "https://host.example/orxl/ORXLDate.txt";
    addresses.orxlArchive = "https://host.example/orxl/orxl.zip";
    bool asked = false;
    const bool installed = editor::shell::CheckOrxlUpdate(kList, extend, options, addresses, [&](bool& tick) {
        asked = true;
        tick = dontAsk;
        return yes ? win::IDYES : win::IDNO;
    });

    const std::string newest = FirstLine(hostDate);
    const std::string local = hasLocal ? FirstLine(localDate) : std::string();
    const bool newer = !newest.empty() && (local.empty() || local < newest);
    if (asked != newer) qmfuzz::Finding("asked about a date that is not newer, or not about one that is", hostDate);
    if (installed != (newer && yes)) qmfuzz::Finding("installed without Yes to a newer date", hostDate);
    const std::string list = qmfuzz::ReadHost(folder / "orxl.ref");
    if (list != (installed ? "NEW LIST\r\n" : kOldList)) qmfuzz::Finding("the list is not the one expected", list);
    if (installed && qmfuzz::ReadHost(folder / "locORXLDate.txt") != hostDate)
        qmfuzz::Finding("the local date is not the host's after an install", hostDate);
    if (!installed && hasLocal && qmfuzz::ReadHost(folder / "locORXLDate.txt") != localDate)
        qmfuzz::Finding("the local date changed without an install", localDate);
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name != "orxl.ref" && name != "orxlOld.ref" && name != "locORXLDate.txt")
            qmfuzz::Finding("a work file was left beside the list", name);
    }
    if (Files(drive / "keep") != outside) qmfuzz::Finding("a file outside the list's folder changed", "");
    return 0;
}
