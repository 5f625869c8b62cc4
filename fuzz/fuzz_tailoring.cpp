// Any bytes as the body of a section of either form, through the tailoring markup and the
// rewrite: the section's options gathered, some of them dropped as the first byte picks,
// and the section rewritten. The section never grows, and no file outside its folder
// appears or changes.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "explorer/base/SortCollection.h"
#include "explorer/tailoring/TaiMarkup.h"
#include "explorer/tailoring/TailorRewrite.h"
#include "fuzz/scratch.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kSgmlHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">\r\n<SEC>";
constexpr const char* kXmlHead = "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n<SEC>";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fs::path drive = qmfuzz::DriveC();
    const fs::path folder = drive / "m";
    // Only the section is written again: a run that leaves another file in its folder or
    // changes anything outside it stops at the checks below, so the rest of the drive stays
    // as it was before the first run, and is taken once.
    static const auto before = [&] {
        qmfuzz::DropDriveCapacity();
        qmfuzz::KeepTagLibraryLoaded();
        qmfuzz::WriteHost(qmfuzz::DriveC() / "keep" / "02 20 00.sec", std::string(kSgmlHead) + "</SEC>\r\n");
        return qmfuzz::FilesOutside(drive, {folder});
    }();
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::string text = ((input->pick & 1) != 0 ? kXmlHead : kSgmlHead) + input->rest;
    qmfuzz::WriteHost(folder / "01 10 00.sec", text);

    const std::string path = "C:\\m\\01 10 00.sec";
    SortCollection options;
    Tailoring::GetTailorOptions(path, options);
    // Option k is dropped when bit k % 7 + 1 of the first byte is set.
    int k = 0;
    for (const SortObjectRef& record : options) {
        if (auto option = std::dynamic_pointer_cast<SOTaiOptRec>(record))
            option->Remove(((input->pick >> (k % 7 + 1)) & 1) != 0);
        ++k;
    }
    Tailoring::ProcessSectionForTailorOptions(path, options);

    const std::string after = qmfuzz::ReadHost(folder / "01 10 00.sec");
    if (after.size() > text.size())
        qmfuzz::Finding("the rewrite made the section longer",
                        std::to_string(text.size()) + " -> " + std::to_string(after.size()));
    std::size_t files = 0;
    qmfuzz::ForEachEntry(folder.native(), [&](const std::string&, std::string_view, const struct stat&) { ++files; });
    if (files != 1) qmfuzz::Finding("the rewrite left a file beside the section", std::to_string(files));
    if (qmfuzz::FilesOutside(drive, {folder}) != before)
        qmfuzz::Finding("a file outside the section's folder changed", "");
    return 0;
}
