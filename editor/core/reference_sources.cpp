#include "editor/core/reference_sources.h"

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "platform/cp1252.h"

namespace editor {

bool IsInJobFolder(const std::string& path) { return win::LowerCase(path).find("\\jobs\\") != std::string::npos; }

std::string SupplementalListPath() {
    CQmTagLibDll* tags = CQMEditorApp::TagLib();
    if (tags == nullptr) return {};
    char path[261] = {};
    return tags->GetSupRefPath(path, sizeof path) < 0 ? std::string() : std::string(path);
}

std::string CheckingListName() { return MainFrame() != nullptr ? MainFrame()->options.masterReferenceFile : ""; }

QmRef* CheckingList(bool wait) {
    RefListCache* cache = FrameRefLists();
    const EditorOptions* options = MainFrame() != nullptr ? &MainFrame()->options : nullptr;
    if (cache == nullptr || options == nullptr || options->preloadReferenceFile == 0) return nullptr;
    return options->referenceFilePath.empty() ? nullptr : cache->GetList(options->referenceFilePath, wait);
}

QmRef* SupplementalListFor(const std::string& documentPath, bool wait) {
    RefListCache* cache = FrameRefLists();
    const EditorOptions* options = MainFrame() != nullptr ? &MainFrame()->options : nullptr;
    if (cache == nullptr || !IsInJobFolder(documentPath)) return nullptr;
    if (options != nullptr && win::EqualNoCase(options->masterReferenceFile, kSupplementalListName)) return nullptr;
    const std::string path = SupplementalListPath();
    return path.empty() ? nullptr : cache->GetList(path, wait);
}

}  // namespace editor
