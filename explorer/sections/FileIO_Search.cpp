/*
 * Finds a text in a list of tagged files and replaces it, either in memory or through the editor.
 * GetMatchingSections walks the list, asks FileHasString about each existing file and hands the
 * hits to Lib::ReplaceText. ReplaceText goes to EditorSearchReplace when its blank code is above
 * 0; otherwise it reads the file, lets ReplaceInText build the new text and writes that back. The
 * editor answers through the kSearchResult setting, which must be cleared before the run and read
 * after it. Errors thrown under the editor route surface in ReplaceText, since EditorSearchReplace
 * catches none itself.
 */
#include "explorer/sections/FileIO_Search.h"

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_EditorLaunch.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/Tools_SettingsStore.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/base/boundary/ExternalPrograms_Windows.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/ProjRec.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;
namespace Q = ExternalPrograms_Quillmark;

constexpr char kNoBreakSpace = '\xA0';
constexpr std::int16_t kEditorReplace = 3;
constexpr std::int16_t kEditorSearch = 2;

bool HasBlank(const std::string& text) { return text.find(' ') != std::string::npos; }

// Adds 1 for a blank in the search text and 2 for one in the replacement: "a b" to "c" gives 1,
// "a" to "c d" gives 2, blanks in both give 3. ReplaceText only tests whether the code is above 0.
std::int16_t BlankCode(const std::string& search, const std::string& replacement) {
    return static_cast<std::int16_t>((HasBlank(search) ? 1 : 0) + (HasBlank(replacement) ? 2 : 0));
}

// A whole-word search takes precedence and passes matchCase on; without it, a search that ignores
// case folds both texts before comparing.
bool Found(const std::string& text, const std::string& search, bool matchCase, bool wholeWord) {
    if (wholeWord) return Lib::LocateWholeWord(1, text, search, matchCase) > 0;
    if (matchCase) return text.find(search) != std::string::npos;
    return win::FoldCase(text).find(win::FoldCase(search)) != std::string::npos;
}

std::int32_t RunEditorBatch(const std::string& path, std::int16_t mode) {
    const std::int16_t job = Projects::CurProj().PType == Projects::kJob ? 1 : 0;
    return Lib::RunEditor(path, 0, job, 0, 0, mode);
}

}  // namespace

// Equal times count as written since the start, so a file saved within the same clock tick is
// accepted.
bool WrittenSince(const std::string& path, const win::FILETIME& started) {
    win::FILETIME created{};
    win::FILETIME accessed{};
    win::FILETIME modified{};
    if (Q::QMGetFileTime_ZZ(path, created, accessed, modified) == 0) return false;
    return ExternalPrograms_Windows::CompareFileTime_ZZ(started, modified) <= 0;
}

bool GetMatchingSections(std::string folder, std::int16_t kind, const std::string& search, SortCollection& files,
                         const std::string& replacement, std::int16_t mode, bool matchCase, bool, bool wholeWord,
                         bool& markRevisions) {
    TraceScope trace(3, "FileIO:Function GetMatchingSections");
    const std::string remembered = MainWindowCalls::StatusPanelText("title");
    bool found = false;
    if (folder.empty() || search.empty()) return found;
    if (folder.back() != '\\') folder += '\\';
    try {
        // Modes 0 and 1 go by the search text itself; the first rename pass sets blanks even for a
        // text without one, the second never does.
        const bool blanks = mode < kRenameFirstPass ? HasBlank(search) : mode == kRenameFirstPass;
        // Code 0 keeps both rename passes on the in-memory route, even when their texts hold
        // blanks.
        const std::int16_t blankCode = mode < kRenameFirstPass ? BlankCode(search, replacement) : 0;
        // Runs from the last entry down because Remove(i) shifts the entries behind i: dropping
        // entry 3 of 5 leaves 1 and 2, still to be visited, where they were.
        for (std::int32_t i = files.Count(); i >= 1; --i) {
            const std::string name = files.Item(i)->SValue();
            MainWindowCalls::SetStatusPanelText("title", "Searching Section " + name);
            ui::PumpEvents();
            const std::string path = folder + name + (kind == 1 && Lib::GetFileExt(name).empty() ? ".sec" : "");
            // A file that does not exist keeps its place in the list, yet does not make the result
            // true.
            if (!Lib::ExistsFile(path)) continue;
            if (!FileHasString(path, search, matchCase, wholeWord, blanks)) {
                files.Remove(i);
                continue;
            }
            found = true;
            if (mode == kSearchOnly) continue;
            Lib::ReplaceText(path, search, replacement, matchCase, wholeWord, markRevisions, blankCode);
            if (search != "<HLS>" && search != "<CHG>") continue;
            // The closing tag has to go as well: substr(1) drops the opening bracket, and the rest
            // follows a bracket and slash. markRevisions is the caller's variable, so the false
            // also holds for the files still to come and after the return.
            markRevisions = false;
            Lib::ReplaceText(path, "</" + search.substr(1), "", matchCase, wholeWord, false, blankCode);
        }
        MainWindowCalls::SetStatusPanelText("title", remembered);
    } catch (const vb::Error& error) {
        MainWindowCalls::SetStatusPanelText("title", remembered);
        vb::Err().SetFrom(error);
        Lib::MyErr(" while searching files in folder " + folder);
        // Files handled before the error keep their replacements, and entries already removed stay
        // removed, although the result is false.
        return false;
    }
    return found;
}

bool FileHasString(const std::string& path, const std::string& search, bool matchCase, bool wholeWord, bool blanks) {
    TraceScope trace(3, "FileIO:Function FileHasString");
    if (path.empty() || search.empty()) return false;
    try {
        std::string text = GetFileBuf(path, blanks);
        if (text.empty()) return false;
        const int form = IsQMSGMLAny(path, text);
        if (form == 0) return false;
        std::string sought = form == 2 ? Lib::QMCreateXMLEntities(search) : search;
        if (Found(text, sought, matchCase, wholeWord)) return true;
        // Second try, for files that store the blanks as no-break spaces; it is skipped when
        // sought has no blank to exchange.
        if (!blanks || !Lib::ReplaceChar(sought, " ", std::string(1, kNoBreakSpace))) return false;
        return Found(text, sought, matchCase, wholeWord);
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while searching files in folder " + path);
        return false;
    }
}

bool EditorSearchReplace(const std::string& path, bool replace) {
    TraceScope trace(3, "FileIO:Function EditorSearchReplace");
    std::string head;
    if (IsQMSGMLAny(path, head) == 0) return false;
    // Cleared first, so that a success left by an earlier run cannot be taken for this one's.
    Tools::WriteSwitch(kSearchResult, false);
    if (!replace) return RunEditorBatch(path, kEditorSearch) != 0 && Tools::ReadSwitch(kSearchResult);
    win::FILETIME started{};
    // Taken before the launch; a later reading could make the editor's own write look too old.
    ExternalPrograms_Windows::GetSystemTimeAsFileTime_ZZ(started);
    if (RunEditorBatch(path, kEditorReplace) == 0) return false;
    // The report alone is not enough for a replacement: the file must also carry a write time from
    // this run.
    return WrittenSince(path, started) && Tools::ReadSwitch(kSearchResult);
}

}  // namespace FileIO

namespace Lib {

namespace {

constexpr std::size_t npos = std::string::npos;

// The 1-based position of the next hit at or after from, 0 when there is none.
std::int32_t NextHit(const std::string& text, const std::string& folded, const std::string& search, std::int32_t from,
                     bool matchCase, bool wholeWord) {
    if (wholeWord) return LocateWholeWord(from, text, search, matchCase);
    // Positions are 1-based outside and 0-based in find, hence the -1 here and the +1 below. A hit
    // in the folded text is used as a position in the original, so folding must keep every
    // character's place.
    const std::size_t at = matchCase ? text.find(search, from - 1) : folded.find(win::FoldCase(search), from - 1);
    return at == npos ? 0 : static_cast<std::int32_t>(at + 1);
}

bool IsKnownTag(const std::string& text) { return ExternalPrograms_Quillmark::IsToken_ZZ(text) != 0; }

// What replaces one hit at position (1-based) of the text.
std::string Replacement(const std::string& text, std::int32_t hit, const std::string& search,
                        const std::string& replacement, bool markRevisions) {
    // The order of the tests decides. A search for a known tag is replaced plainly wherever it
    // stands; then a hit in a DEL element or in a tag's own words is returned unchanged; a hit in
    // an ADD element, or one without marking, gets the plain replacement. What remains becomes a
    // DEL element with the old text, followed by an ADD element unless the replacement is empty.
    if (IsKnownTag(search)) return replacement;
    if (EmbeddedInTag("<DEL>", hit, search, text) || IsATagWord(search, hit, text)) return search;
    if (EmbeddedInTag("<ADD>", hit, search, text) || !markRevisions) return replacement;
    return "<DEL>" + search + "</DEL>" + (replacement.empty() ? "" : "<ADD>" + replacement + "</ADD>");
}

// The closing tag of the text's root: "</SEC>", "</DOC>" or "</OTH>".
std::string RootEnd(const std::string& text) {
    // Each test gets a fresh copy, so nothing the first does to head can reach the second.
    std::string head = text;
    if (FileIO::IsQMSGMLSec("", "", head) != 0) return "</SEC>";
    head = text;
    if (FileIO::IsQMSGMLDoc("", head) != 0) return "</DOC>";
    return "</OTH>";
}

// The length of the line end (CR LF or a lone LF) standing at position, 0 when none does.
std::size_t LineEndAt(const std::string& text, std::size_t position) {
    // compare accepts a position equal to the size but throws beyond it; the caller passes the end
    // of a tag it found, which is at most the size.
    if (text.compare(position, 2, "\r\n") == 0) return 2;
    return position < text.size() && text[position] == '\n' ? 1 : 0;
}

}  // namespace

std::string ReplaceInText(const std::string& text, std::string search, std::string replacement, bool matchCase,
                          bool wholeWord, bool markRevisions, bool xml) {
    if (xml) {
        search = QMCreateXMLEntities(search);
        replacement = QMCreateXMLEntities(replacement);
    }
    // Measured once after escaping, because search is overwritten in the loop while the length of
    // a hit stays the same.
    const std::size_t length = search.size();
    if (length == 0) return text;
    std::string mapped = text;
    // Must run before the loop, since the tests in Replacement rely on the map of this text. It
    // gets a copy; the hits are positions in the unchanged text.
    CreateTagMap("", mapped);
    const std::string folded = matchCase ? std::string() : win::FoldCase(text);
    std::string output;
    std::int32_t position = 1;
    for (std::int32_t hit = NextHit(text, folded, search, position, matchCase, wholeWord); hit > 0;
         hit = NextHit(text, folded, search, position, matchCase, wholeWord)) {
        if (!matchCase) {
            // Takes the spelling found in the file, so that a kept or deleted hit retains its own
            // case: a search for "abc" that meets "Abc" marks "Abc" as deleted.
            search = text.substr(static_cast<std::size_t>(hit - 1), length);
            if (xml) search = QMCreateXMLEntities(search);
        }
        output += text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(hit - position));
        output += Replacement(text, hit, search, replacement, markRevisions);
        // Continues behind the hit in the source text, so inserted text is not searched again and
        // replacing "a" by "aa" ends. With "two" in "one two" the hit is 5, "one " is copied and
        // position becomes 8, one past the end, so no tail follows.
        position = hit + static_cast<std::int32_t>(length);
    }
    if (static_cast<std::size_t>(position) <= text.size())
        output += text.substr(static_cast<std::size_t>(position - 1));
    // Searched in the output, where replacements have moved the tag. The cut is made without a hit
    // too, so text behind the root can alone cause ReplaceText to write the file.
    const std::string end = RootEnd(output);
    const std::size_t endAt = output.find(end);
    if (endAt != npos) output.resize(endAt + end.size() + LineEndAt(output, endAt + end.size()));
    return output;
}

std::int16_t ReplaceText(const std::string& path, const std::string& search, const std::string& replacement,
                         bool matchCase, bool wholeWord, bool markRevisions, std::int16_t blankCode) {
    DebugTrace::TraceScope trace(3, "Lib:ReplaceText");
    if (path.empty() || search.empty()) return 0;
    try {
        // Only the path goes to the editor from here; the case, whole-word and revision arguments
        // are not passed on.
        if (blankCode > 0) return FileIO::EditorSearchReplace(path, true) ? 0 : -1;
        std::string text = FileIO::GetFileBuf(path, false);
        // An empty file is reported as not done, just like one that yields no text.
        if (text.empty()) return -1;
        std::string head = text;
        const bool xml = FileIO::IsQMSGMLAny(path, head) == 2;
        const std::string output = ReplaceInText(text, search, replacement, matchCase, wholeWord, markRevisions, xml);
        // A text that did not change is not written again.
        if (output != text && !FileIO::PutFileBuf(path, output, true)) return -1;
        return 0;
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        MyErr(" while replacing text in file " + path);
        return -1;
    }
}

}  // namespace Lib
