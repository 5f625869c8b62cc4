/*
 * Gathers the faces that the three definition files ask for and keeps the screen's font records
 * for them. LoadFontNames fills g_wanted, passes the cached family list through EnumFontFamProc,
 * which appends matches to g_loaded, and then empties g_wanted. FindLoadedFont and LoadedFontCount
 * read only g_loaded, so they reflect the last load. Both lists are shared by the whole process
 * and have no lock.
 */
#include <cstring>
#include <string>
#include <vector>

#include "libs/common/cp1252_text.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/fonts.h"
#include "platform/state.h"
#include "platform/ui.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_format.h"

namespace tagformat {
namespace {

constexpr const char* kFontNamesCaption = "Loading Font Names";

// The faces wanted while LoadFontNames runs, and the fonts found of them.
std::vector<std::string> g_wanted;
std::vector<win::LOGFONTA> g_loaded;
const win::ModuleState g_fontsReset([] {
    g_wanted.clear();
    g_loaded.clear();
});

bool IsWanted(const char* face) {
    for (const std::string& name : g_wanted)
        if (qmcommon::Stricmp(name.c_str(), face) == 0) return true;
    return false;
}

void AddWantedFacesOf(const char* file) {
    const TagDefinitionFile read(LocateIniFile(file));
    for (const std::string& name : read.TagNames(kFormatReads.tagList)) {
        const FontValue font = ParseFontValue(read.Value("FONTS", name, kFormatReads.fonts));
        // Skipping faces already listed, whatever their case, keeps each face in g_wanted once.
        // EnumFontFamProc compares the sizes of the two lists to know when it is done, so a
        // duplicate would keep it looking for a font that never comes.
        if (!font.sized || IsInheritedFace(font.face) || IsWanted(font.face.c_str())) continue;
        if (g_wanted.size() < std::size_t(kMaxWantedFonts)) g_wanted.push_back(font.face);
    }
}

// A font family as the screen lists it.
struct ListedFamily {
    win::LOGFONTA font;
    win::TEXTMETRICA metric;
    win::DWORD type;
};

int KeepFamily(const win::LOGFONTA* logFont, const win::TEXTMETRICA* metric, win::DWORD fontType, win::LPARAM list) {
    // The records are copied because the pointers are good only during the callback; returning 1
    // asks for the next family.
    if (logFont != nullptr && metric != nullptr)
        reinterpret_cast<std::vector<ListedFamily>*>(list)->push_back({*logFont, *metric, fontType});
    return 1;
}

// The screen's font families, listed once per process: the installed fonts stay as they are
// while a program runs, and listing them means a screen surface and a look at every font.
const std::vector<ListedFamily>& ScreenFamilies() {
    static const std::vector<ListedFamily> families = [] {
        std::vector<ListedFamily> list;
        const win::HDC screen = win::CreateDC(nullptr, "DISPLAY", nullptr, nullptr);
        win::EnumFontFamilies(screen, nullptr, KeepFamily, reinterpret_cast<win::LPARAM>(&list));
        win::DeleteDC(screen);
        return list;
    }();
    return families;
}

}  // namespace

void LoadFontNames(win::HWND owner) {
    // These two are wanted even when no file names them; ParseTagFont asks for Courier New
    // whenever a tag inherits its face.
    g_wanted = {"Arial", "Courier New"};
    for (const char* file : {"SECTION.INI", "DOCUMENT.INI", "OTHER.INI"}) AddWantedFacesOf(file);
    g_loaded.clear();
    for (const ListedFamily& family : ScreenFamilies())
        if (EnumFontFamProc(&family.font, &family.metric, family.type, static_cast<win::LPARAM>(owner)) == 0) break;
    g_wanted.clear();
}

int EnumFontFamProc(const win::LOGFONTA* logFont, const win::TEXTMETRICA* metric, win::DWORD fontType,
                    win::LPARAM owner) {
    if (g_loaded.size() >= std::size_t(kMaxLoadedFonts)) {
        win::MessageBox(static_cast<win::HWND>(owner), "Maximum number of fonts loaded. Needed fonts may be missing.",
                        kFontNamesCaption, win::MB_ICONERROR);
        return 0;
    }
    // Everything wanted is found, so the walk ends: with three faces wanted and three loaded, the
    // next family returns 0. An empty g_wanted ends it at once, which is why LoadFontNames clears
    // that list only after its loop.
    if (g_loaded.size() >= g_wanted.size()) return 0;
    if (logFont == nullptr) return 1;
    const bool trueType = (metric != nullptr && metric->tmPitchAndFamily == 4) || fontType == win::TRUETYPE_FONTTYPE;
    if (trueType && IsWanted(logFont->lfFaceName)) g_loaded.push_back(*logFont);
    return 1;
}

// The face returned may differ from the one asked for. A match ignoring case comes first, then the
// first font loaded, and only with nothing loaded a bare record carrying the requested name.
win::LOGFONTA FindLoadedFont(std::string_view face) {
    const std::string name(face);
    for (const win::LOGFONTA& lf : g_loaded)
        if (qmcommon::Stricmp(lf.lfFaceName, name.c_str()) == 0) return lf;
    if (!g_loaded.empty()) return g_loaded.front();
    // Nothing loaded: the face as asked, so the device context still maps it.
    win::LOGFONTA lf{};
    lf.lfWeight = 400;
    // The record is zeroed and the copy leaves the last byte alone, so a longer name is cut but
    // still terminated.
    std::strncpy(lf.lfFaceName, name.c_str(), win::LF_FACESIZE - 1);
    return lf;
}

int LoadedFontCount() { return static_cast<int>(g_loaded.size()); }

}  // namespace tagformat
