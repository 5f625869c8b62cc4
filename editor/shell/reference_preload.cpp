/*
 * Checks that the chosen list's file exists before anything is loaded, then branches. When the
 * file is there, its path and possibly a second one go to the cache; when it is not, the user is
 * asked and the choice is cleared from the caller's options. Nothing happens while the preload
 * option is 0, which is also the state the missing-list branch leaves behind.
 */
#include "editor/shell/reference_preload.h"

#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"

namespace editor::shell {

namespace {

constexpr const char* kSupplementalName = "Supplemental Reference List";

bool ReferenceListExists(const std::string& path) {
    return !path.empty() && win::GetFileAttributes(path.c_str()) != win::INVALID_FILE_ATTRIBUTES;
}

// The list the start looked for: the chosen list's path, else (nothing chosen yet, as
// before the explorer ever ran) the agencies' list it looks for first.
std::string ListLookedFor(const EditorOptions& options, CQmTagLibDll& tagLib) {
    if (!options.referenceFilePath.empty()) return options.referenceFilePath;
    char orxl[261] = {};
    if (tagLib.GetORXLPath(orxl, sizeof orxl) >= 0 && orxl[0] != '\0') return orxl;
    return options.masterReferenceFile;
}

void ReportMissingReferenceList(EditorOptions& options, CQmTagLibDll& tagLib) {
    const std::string text = qmcommon::Format(
        "Unable to load reference list %s.  Automatic reference checking will not be possible until this list "
        "becomes available, or until you select an available reference list in the Reference Checking tab of the "
        "Editor's Options dialog box.\n\nDo you wish to attempt to load this same list the next time the Editor "
        "starts?",
        ListLookedFor(options, tagLib));
    const int answer = ui::ShowMessage(text, "Reference List Not Found", win::MB_YESNO | win::MB_ICONQUESTION);
    // The message text has to be built before this point, because ListLookedFor reads these same
    // fields. Clearing them changes memory only, and after Yes nothing is saved here, so the
    // stored choice is left for the next start.
    options.referenceFilePath.clear();
    options.masterReferenceFile.clear();
    options.preloadReferenceFile = 0;
    if (answer == win::IDNO) SaveOptions(options, kPreloadOptions | kReferenceListOptions);
}

}  // namespace

void PreloadReferenceLists(EditorOptions& options, CQmTagLibDll& tagLib, RefListCache& cache) {
    if (options.preloadReferenceFile == 0) return;
    if (!ReferenceListExists(options.referenceFilePath)) {
        ReportMissingReferenceList(options, tagLib);
        return;
    }
    const std::string path = win::LowerCase(options.referenceFilePath);
    // The path was lower-cased first so that this case-sensitive search also matches a spelling
    // such as MASTER.REF; a match gives 1 as the second argument, any other list 2.
    cache.Load(path, path.find("master.ref") != std::string::npos ? 1 : 2, false, false);
    if (win::EqualNoCase(options.masterReferenceFile, kSupplementalName)) return;
    char supplemental[261] = {};
    if (tagLib.GetSupRefPath(supplemental, sizeof supplemental) == 1) cache.Load(supplemental, 1, false, false);
}

}  // namespace editor::shell
