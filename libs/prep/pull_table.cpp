/*
 * Builds a folder's section list and stamps its sections with a submittal-format tag. The table
 * pass walks the SEC files once, gathers the lines in memory and writes them in one go at the end;
 * on the same walk a master's section names can vote on a marker file. The marking pass rewrites
 * sections in place and touches its header file only when no section failed. Titles and new marks
 * depend on the form flags, so those have to be read before either pass runs.
 */
#include "libs/prep/pull_table.h"

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "libs/abi/QmTagLib.h"
#include "libs/common/format.h"
#include "libs/prep/folder_list.h"
#include "libs/prep/prep_settings.h"
#include "libs/prep/progress.h"
#include "libs/prep/section_process.h"
#include "libs/prep/shared/global_buffer.h"
#include "libs/prep/tag_fields.h"
#include "libs/prep/tag_strip.h"
#include "libs/prep/tagged_files.h"
#include "libs/prep/text_search.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/modules.h"

namespace qmprep {
namespace {

constexpr int32_t kTitleRoom = 1024;

// The title of a master's section from its first 5,000 bytes; empty when it cannot be
// loaded.
std::string SectionTitle(const char* folder, const char* name) {
    // The size passed in caps the load, so a title is found only when it starts and ends within
    // these bytes.
    int32_t size = 5000;
    char* text = LoadTextFile("%s\\%s", folder, name, &size, true);
    if (text == nullptr) return {};
    char title[kTitleRoom] = {};
    if (GetWord(text, title, "<STL>", "</STL>", "</SEC>", 127, 1, 0) == nullptr)
        std::strcpy(title, "** ERROR: No Title Found");
    FreeGlobalBuffer(text);
    RemoveDelAndAddTags(title);
    StripTagsAndNormalize(title, kTitleRoom, Flags().xmlForm);
    TrimWS(title);
    return title;
}

// The width of the section name in its file name.
int NameWidth(const std::string& file, int32_t style) {
    // For "01330.SEC" a letter follows the last point, so the width is 5, the characters before
    // it. Without such a letter the style decides: 8 for styles 3 and 4, otherwise 5, or 6 when
    // the sixth character is a point.
    const std::size_t point = file.rfind('.');
    if (point != std::string::npos && point + 1 < file.size() &&
        std::isalpha(static_cast<unsigned char>(file[point + 1])))
        return static_cast<int>(point);
    if (style == 3 || style == 4) return 8;
    return file.size() > 5 && file[5] == '.' ? 6 : 5;
}

// The XML form quotes the values and closes the tag itself; the two spellings differ, so a search
// has to try both.
const char* Mark(bool isNew, bool xml) {
    if (xml) return isNew ? "<MTA NAME=\"SUBFORMAT\" CONTENT=\"NEW\"/>" : "<MTA NAME=\"SUBFORMAT\" CONTENT=\"OLD\"/>";
    return isNew ? "<MTA NAME=SUBFORMAT CONTENT=NEW>" : "<MTA NAME=SUBFORMAT CONTENT=OLD>";
}

// Puts the wanted mark into the text; false when it has no "<SEC" tag to put it after.
bool SetMark(std::string& text, bool wantNew, bool& changed) {
    // Takes out one mark of the other kind, in whichever spelling it stands. This alone sets
    // `changed`, so the text can need writing even when the function then returns false.
    for (const bool xml : {false, true}) {
        const std::size_t unwanted = text.find(Mark(!wantNew, xml));
        if (unwanted == std::string::npos) continue;
        text.erase(unwanted, std::strlen(Mark(!wantNew, xml)));
        changed = true;
        break;
    }
    // A wanted mark already present in either spelling is kept as it is, so a second run adds
    // nothing and causes no rewrite.
    if (text.find(Mark(wantNew, false)) != std::string::npos || text.find(Mark(wantNew, true)) != std::string::npos)
        return true;
    // The search leaves the tag name open-ended because attributes may follow it; the mark goes
    // right after the tag's ">", as in "<SEC><MTA NAME=SUBFORMAT CONTENT=NEW>".
    const std::size_t tag = text.find("<SEC");
    const std::size_t close = tag == std::string::npos ? tag : text.find('>', tag);
    if (close == std::string::npos) return false;
    text.insert(close + 1, Mark(wantNew, Flags().xmlForm != 0));
    changed = true;
    return true;
}

}  // namespace

std::string TimeText() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32] = {};
    // %e pads a one-digit day with a blank, as asctime does, so the text keeps its width.
    std::strftime(text, sizeof text, "%a %b %e %H:%M:%S %Y", &local);
    return text;
}

void GeneratePullTable(const char* sourceFolder, const char* targetFolder, bool showStep, bool isMaster,
                       uint32_t option) {
    if (showStep) SetProgressText(kProgressAction, "Generate Pull Table");
    const bool table = (option & kNoTable) == 0;
    const std::string tablePath = PathAt("%s\\%s", targetFolder, "PULL.TBL");
    // Tested before the walk: a table that may not be written ends the call here, and the vote is
    // not held either.
    if (table && !win::MayWrite(tablePath)) return;
    const win::HMODULE tagLibrary = win::LoadLibrary("QmTagLib.dll");
    // Without the library or its function the names go unchecked: every bare file name is listed
    // with style 0, which casts no vote.
    auto* validName = win::ProcAs<decltype(&IsValidSectionName)>(tagLibrary, "IsValidSectionName");
    const bool vote = isMaster && (option & kVote) != 0;
    std::string lines;
    int32_t sum = 0;
    const int32_t count = ListSectionFiles(sourceFolder, "SEC", true);
    for (int32_t i = 0; i < count; ++i) {
        const char* name = SectionFileAt(i, count);
        if (name == nullptr || !IsBareFileName(name)) continue;
        const int32_t style = validName != nullptr ? validName(name) : 0;
        if (validName != nullptr && style == 0) continue;
        std::string title;
        if (isMaster) title = SectionTitle(sourceFolder, name);
        // Styles 3 and 4 vote for the mark, 1 and 2 against. One of the two special sections
        // weighs 2000 while the sum is within 1199 of zero: after three ordinary votes against, a
        // special one in style 3 gives -3 + 2000 = 1997. A second special one then counts 1 only,
        // so it cannot cancel the first.
        if (vote) {
            const bool special = IsSubmittalProceduresSection(name) || IsReferenceSourcesSection(name);
            const int32_t weight = std::abs(sum) < 1200 && special ? 2000 : 1;
            if (style == 3 || style == 4) sum += weight;
            else if (style == 1 || style == 2) sum -= weight;
        }
        const int width = NameWidth(name, style);
        // The width is both the least and the greatest length, which pads short names and cuts the
        // extension off: "01330.SEC" becomes "01330^ " and the title.
        lines += qmcommon::Format("%-*.*s^ %s\r\n", width, width, name, title);
    }
    if (table) win::ReplaceFileBytes(tablePath, lines + "*****\r\n");
    // A tie or an empty folder counts as no, and a mark left by an earlier run is then deleted.
    if (vote) {
        const std::string mark = PathAt("%s\\%s", targetFolder, "mf2004.hdr");
        if (sum > 0)
            win::ReplaceFileBytes(mark, "This Master marked as using MasterFormat 2004 on " + TimeText() + "\r\n");
        else win::DeleteFile(mark.c_str());
    }
    if (tagLibrary != 0) win::FreeLibrary(tagLibrary);
}

// Walks the folder list by index without building it, so the list of `folder` must exist before
// the call and `count` must be its count.
void MarkSubmittalFormat(const char* folder, int32_t count, int32_t mode, bool writeHeader, bool showStep) {
    if (showStep) SetProgressText(kProgressAction, "Marking Submittal Format");
    bool failed = false;
    for (int32_t i = 0; i < count; ++i) {
        const char* name = SectionFileAt(i, count);
        if (name == nullptr) continue;
        const std::string path = PathAt("%s\\%s", folder, name);
        std::optional<std::string> text = win::ReadFileBytes(path);
        if (!text) continue;
        bool changed = false;
        // A failure does not end the loop; the remaining sections are still marked, but the header
        // file then stays as it was.
        if (!SetMark(*text, mode == 1, changed)) failed = true;
        if (changed && !win::ReplaceFileBytes(path, *text)) failed = true;
    }
    if (failed || !writeHeader) return;
    const std::string header = PathAt("%s\\%s", folder, "newsubfm.hdr");
    if (mode == 1)
        win::ReplaceFileBytes(header,
                              "All Sections in this Master were marked as containing new QUILLMARK submittal "
                              "formatting on " +
                                  TimeText() + "\r\n");
    else win::DeleteFile(header.c_str());
}

}  // namespace qmprep
