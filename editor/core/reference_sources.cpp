/*
 * Works out where reference lists lie and fetches the loaded ones from the frame's cache. Paths
 * come from the tag library or its user settings, names and switches from the frame's options. The
 * tag library, the frame and the cache can each be absent, and the functions then give an empty
 * result or null.
 */
#include "editor/core/reference_sources.h"

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/memory.h"

#include <algorithm>

namespace editor {

// The separators on both sides are part of the test: "C:\Jobs\a.sec" matches, "C:\Jobs2\a.sec"
// does not.
bool IsInJobFolder(const std::string& path) { return win::LowerCase(path).find("\\jobs\\") != std::string::npos; }

std::string SupplementalListPath() {
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr) return {};
    char path[261] = {};
    // A negative result means failure, and the buffer is then ignored.
    return tags->GetSupRefPath(path, sizeof path) < 0 ? std::string() : std::string(path);
}

namespace {

bool FileExists(const std::string& path) {
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

constexpr std::size_t kMaxPath = 260;

}  // namespace

std::vector<ReferenceSource> MasterReferenceLists() {
    std::vector<ReferenceSource> lists;
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    char* block = tags != nullptr ? tags->QMGetUserSettings("FrontEnd", "Masters") : nullptr;
    if (block == nullptr) return lists;
    // "name|data|name|data|...": the data up to its first comma is the master's folder.
    std::vector<std::string> fields;
    // A bar at the very end leaves `rest` empty and adds no further field, while two bars in a row
    // give an empty one, so names and data stay paired.
    for (std::string_view rest(block); !rest.empty();) {
        const std::size_t bar = rest.find('|');
        fields.emplace_back(rest.substr(0, bar));
        rest = bar == std::string_view::npos ? std::string_view() : rest.substr(bar + 1);
    }
    // The fields are copies, so the block can be freed here; no view into it may be used
    // afterwards.
    win::GlobalFree(block);
    // Fields are taken in pairs, and a last name without data is dropped.
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (win::EqualNoCase(fields[i], "Default Master")) continue;
        // Data of "D:\Refs\One,1" gives the folder "d:\refs\one"; without a comma the whole field
        // is the folder.
        const std::string folder = win::LowerCase(fields[i + 1].substr(0, fields[i + 1].find(',')));
        const std::string path = folder + "\\master.ref";
        if (path.size() <= kMaxPath && FileExists(path)) lists.push_back({fields[i], folder, path});
    }
    std::sort(lists.begin(), lists.end(),
              [](const ReferenceSource& a, const ReferenceSource& b) { return a.name < b.name; });
    return lists;
}

std::string OrxlListPath() {
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr) return {};
    char path[261] = {};
    return tags->GetORXLPath(path, sizeof path) < 0 ? std::string() : std::string(path);
}

std::string CheckingListName() { return MainFrame() != nullptr ? MainFrame()->options.masterReferenceFile : ""; }

QmRef* CheckingList(bool wait) {
    RefListCache* cache = FrameRefLists();
    const EditorOptions* options = MainFrame() != nullptr ? &MainFrame()->options : nullptr;
    // The switch is tested before the cache is asked, so no list is requested while reference
    // checking is off.
    if (cache == nullptr || options == nullptr || options->preloadReferenceFile == 0) return nullptr;
    return options->referenceFilePath.empty() ? nullptr : cache->GetList(options->referenceFilePath, wait);
}

QmRef* SupplementalListFor(const std::string& documentPath, bool wait) {
    RefListCache* cache = FrameRefLists();
    const EditorOptions* options = MainFrame() != nullptr ? &MainFrame()->options : nullptr;
    if (cache == nullptr || !IsInJobFolder(documentPath)) return nullptr;
    // This keeps the same list from being consulted twice, once as the checking list and once as
    // the supplement. Without a frame there is no name to compare, and the lookup goes on.
    if (options != nullptr && win::EqualNoCase(options->masterReferenceFile, kSupplementalListName)) return nullptr;
    const std::string path = SupplementalListPath();
    return path.empty() ? nullptr : cache->GetList(path, wait);
}

}  // namespace editor
