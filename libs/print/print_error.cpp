/*
 * Turns the library's result codes into message boxes. A code is matched to a string id, the
 * string is loaded from the table below, the caller's texts are put into it, and the result is cut
 * to length before it is shown. ShowPrintError does this for a code, while ShowStringMessage takes
 * a string id directly.
 */
#include "libs/print/print_error.h"

#include <array>
#include <string>

#include "libs/common/format.h"
#include "libs/common/string_resources.h"
#include "platform/ui.h"

namespace qmprint {
namespace {

// Ids must stay ascending, or the assertion below stops the build. "%.64s" takes at most 64
// characters of a name, so a long path still leaves room for the explanation within the
// 199-character cut.
constexpr qmcommon::StringResource kStrings[] = {
    {302, "'%.64s' not printed.\nPrinting cancelled."},
    {303, "'%.64s' not printed.\nError encountered during print."},
    {304, "'%.64s' not printed.\nPrinting aborted in Print Manager."},
    {305, "'%.64s' not printed.\nOut of disk space."},
    {306, "'%.64s' not printed.\nOut of memory."},
    {309, "'%.64s' received bad parameters.\n(HDC, HWND, or File undefined)"},
    {310, "'%.64s' not printed.\nFile not found."},
    {311, "'%.64s' not printed.\nINI File not found."},
    {312, "'%.64s' not printed.\nFile is not an SGML File."},
    {313, "Job '%s' not found.\n"},
    {314, "Unable to allocate needed fonts.\nPlease contact QUILLMARK support."},
    {320,
     "BLACK,BLUE,GREEN,RED,ORANGE,CYAN,MAGENTA,YELLOW,GRAY,LIGHTGRAY,LIGHTBLUE,LIGHTRED,LIGHTCYAN,"
     "LIGHTMAGENTA,LIGHTYELLOW,WHITE"},
};
static_assert(qmcommon::IdsAscending(kStrings));

struct CodeMessage {
    int32_t code;
    int32_t id;
};

// Searched from first to last, so the order is free, but each id here needs a string in kStrings.
// For example, kPrintNoDisk (-4) leads to 305, "Out of disk space."
constexpr CodeMessage kCodeMessages[] = {
    {kPrintGeneral, 303},     {kPrintCancelled, 302},     {kPrintAborted, 304},      {kPrintNoDisk, 305},
    {kPrintNoMemory, 306},    {kPrintBadParameters, 309}, {kPrintFileNotFound, 310}, {kPrintNotTagged, 312},
    {kPrintNoStyleFile, 311}, {kPrintJobNotFound, 313},   {kPrintNoFonts, 314},
};

constexpr int kStringChars = 99;
constexpr std::size_t kMessageChars = 199;

}  // namespace

qmcommon::StringTable PrintStrings() { return kStrings; }

int32_t PrintErrorMessageId(int32_t code) {
    for (const CodeMessage& entry : kCodeMessages)
        if (entry.code == code) return entry.id;
    return 303;
}

int ShowStringMessage(win::HWND owner, int32_t id, const char* caption, win::UINT type, const char* first,
                      const char* second, const char* third) {
    std::array<char, kStringChars + 1> format{};
    qmcommon::LoadString(kStrings, id, format.data(), static_cast<int32_t>(format.size()));
    auto orEmpty = [](const char* text) { return text == nullptr ? "" : text; };
    // If the texts can't be filled in, the raw format string is shown, so the user still gets a
    // message.
    std::string text =
        qmcommon::FormatTexts(format.data(), {orEmpty(first), orEmpty(second), orEmpty(third)}).value_or(format.data());
    if (text.size() > kMessageChars) text.resize(kMessageChars);
    return win::MessageBox(owner, text.c_str(), caption == nullptr ? "" : caption, type);
}

void ShowPrintError(win::HWND owner, const char* name, int32_t code) {
    // Without a name the code is ignored and the general message is used.
    const int32_t id = name == nullptr ? 303 : PrintErrorMessageId(code);
    ShowStringMessage(owner, id, "Printing", win::MB_OK | win::MB_ICONERROR, name);
}

}  // namespace qmprint
