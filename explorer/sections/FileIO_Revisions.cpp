/*
 * Carries out the revision marks in section files: added text loses its ADD tags and stays, while
 * deleted elements go with their contents. ExecuteReviseMatchingSections walks a list and logs the
 * outcomes, UpdateRevisedSections handles one file, and RemoveDeletedElements cuts the deletions
 * with FindMateXStatus locating the closing tags. Positions come from shared maps that
 * Lib::CreateTagMap fills, so these must be rebuilt when the text changes and before mates are
 * looked up.
 */
#include "explorer/sections/FileIO_Revisions.h"

#include <cstdio>

#include "explorer/base/FileIO.h"
#include "explorer/base/FileIO_DocumentKind.h"
#include "explorer/base/FileIO_Rewrite.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_GetTag.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/Lib_TagScan.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/TraceScope.h"
#include "explorer/common/MainWindowCalls.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/ProjRec.h"
#include "explorer/sections/FileIO_Search.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/ui.h"
#include "platform/vb_datetime.h"
#include "platform/vb_error.h"

namespace FileIO {

namespace {

using DebugTrace::TraceScope;

constexpr const char* kCrLf = "\r\n";
constexpr std::size_t npos = std::string::npos;

// A CR LF behind a text that does not end with one, so a run does not grow the file.
std::string WithLineEnd(std::string text) {
    if (text.size() < 2 || text.compare(text.size() - 2, 2, kCrLf) != 0) text += kCrLf;
    return text;
}

std::string GeneralDate() {
    win::SYSTEMTIME now{};
    win::GetLocalTime(&now);
    return vb::ShortDateText(now) + " " + vb::LongTimeText(now);
}

// The exact message text chooses the form: a dated heading, the closing of the log, or an entry
// headed by the title in brackets. The closing must keep its SEC tag, because ReopenLog searches
// for it.
std::string LogEntry(const std::string& message, const std::string& title, const std::string& detail) {
    const std::string project = Projects::CurProj().Name;
    if (message == "Begin file processing")
        return "<SRF>" + project + " - " + title + " - " + GeneralDate() + "</SRF>" + kCrLf + "<TXT>" + message +
               "</TXT>" + kCrLf;
    if (message == "End file processing") return "<TXT>" + message + "</TXT>" + kCrLf + "</SEC>";
    std::string entry = "<TXT>[" + title + "]" + kCrLf + message;
    if (!detail.empty()) entry += std::string(kCrLf) + "***" + kCrLf + detail + kCrLf + "***" + kCrLf;
    return entry + "</TXT>" + kCrLf;
}

// A closed log is cut before its first "</SEC>" so that a new run follows the old ones.
bool ReopenLog(const std::string& log) {
    // A closing tag at offset 120 keeps the first 120 characters; with none, the log stays as it
    // is and appending goes on.
    const std::string text = GetFileBuf(log, false);
    const std::size_t end = text.find("</SEC>");
    if (end == npos || end < 2) return true;
    return PutFileBuf(log, text.substr(0, end), true);
}

bool Append(const std::string& log, const std::string& entry) {
    std::FILE* file = win::OpenFile(log, "ab");
    if (file == nullptr) return false;
    const bool written = std::fwrite(entry.data(), 1, entry.size(), file) == entry.size();
    // fclose stands first so that the file is closed even after a short write; its result counts
    // because buffered data may fail only then.
    return std::fclose(file) == 0 && written;
}

bool HasRevisions(const std::string& path, const char* tag) { return FileHasString(path, tag, true, false, false); }

// The first copy is kept: a file of that name already in bak is left alone, so later runs do not
// replace the earlier text.
void Backup(const std::string& path, const std::string& text) {
    const std::string folder = Lib::GetSectionsDir(Projects::CurProj(), false) + "\\bak";
    if (!Lib::ExistsFolder(folder)) Lib::MakePath(folder);
    const std::string copy = folder + "\\" + Print::FileNameFromPath(path, 0, 0);
    if (!Lib::ExistsFile(copy)) PutFileBuf(copy, WithLineEnd(text), true);
}

struct LogLine {
    const char* title;
    std::string message;
};

LogLine Outcome(std::int16_t code, const std::string& name) {
    if (code == kNoRevisions) return {"Execute Revisions", "No revisions executed on " + name};
    if (code != kRevised)
        return {"Section File Syntax Verification",
                "Section " + name + " Syntax error: " + " removing deleted text. Deleted text will not be removed"};
    return {"Section File Revision", "Section " + name + " has been revised "};
}

}  // namespace

// Needs the tag maps built from this very text. On false, output holds only what was kept before
// the tag whose mate was not found, so it must not be written.
bool RemoveDeletedElements(const std::string& text, std::string& output) {
    std::size_t open = text.find("<DEL>");
    output = text.substr(0, open);
    while (open != npos) {
        std::int32_t end = 0;
        std::int16_t status = 0;
        if (!FindMateXStatus(static_cast<std::int32_t>(open + 1), end, text, "", status, "") || end < 1 || status != 0)
            return false;
        // Map positions count from 1, and 6 is the length of the closing tag. With the opening tag
        // at offset 2 and two characters inside, the mate is at 10 and copying resumes at 10 - 1 +
        // 6 = 15.
        const std::size_t from = static_cast<std::size_t>(end) - 1 + 6;
        open = text.find("<DEL>", from);
        output += text.substr(from, open == npos ? npos : open - from);
    }
    return true;
}

bool ExecuteReviseMatchingSections(std::string folder, std::int16_t kind, SortCollection& files, const std::string&,
                                   bool backup) {
    TraceScope trace(3, "FileIO:Function ExecuteReviseMatchingSections");
    const std::string remembered = MainWindowCalls::StatusPanelText("title");
    if (folder.empty()) return false;
    try {
        if (folder.back() != '\\') folder += '\\';
        const std::string log = folder + Projects::CurProj().Name;
        WriteLogFile(log, "Begin file processing", "Execute Revisions", "");
        // Runs from last to first because Remove(i) shifts the entries behind it. After a full
        // run, files holds just the revised sections.
        for (std::int32_t i = files.Count(); i >= 1; --i) {
            const std::string name = files.Item(i)->SValue();
            MainWindowCalls::SetStatusPanelText("title", "Processing Section " + name);
            ui::PumpEvents();
            // With kind 1 a bare number such as 01100 becomes 01100.sec; a name with an extension
            // is used as given.
            const std::string path = folder + name + (kind == 1 && Lib::GetFileExt(name).empty() ? ".sec" : "");
            const std::int16_t code = HasRevisions(path, "<DEL>") || HasRevisions(path, "<ADD>")
                                          ? UpdateRevisedSections(path, "", "", backup)
                                          : kNoRevisions;
            const LogLine line = Outcome(code, name);
            WriteLogFile(log, line.message, line.title, "");
            if (code != kRevised) files.Remove(i);
        }
        WriteLogFile(log, "Completed file processing", "Execute Revisions", "");
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        Lib::MyErr(" while searching files in folder " + folder);
    }
    MainWindowCalls::SetStatusPanelText("title", remembered);
    return false;
}

std::int16_t UpdateRevisedSections(const std::string& path, const std::string&, const std::string&, bool backup) {
    TraceScope trace(3, "FileIO:Function UpdateRevisedSections");
    try {
        if (!IsTaggedKindByName(path)) return kNotRevisedKind;
        std::string head;
        if (IsQMSGMLAny(path, head) == 0) return kNotOurFile;
        const std::string original = GetFileBuf(path, false);
        std::string text = original;
        Lib::CreateTagMap("", text);
        // Leaving ahead of the backup means that files without revisions get no copy in bak.
        if (Lib::UpperIndex(Lib::Maps().DelMap) == 0 && Lib::UpperIndex(Lib::Maps().AddMap) == 0) return kNoRevisions;
        if (backup) Backup(path, original);
        // Noted now because the maps are rebuilt once the ADD tags are gone.
        const bool deleted = Lib::UpperIndex(Lib::Maps().DelMap) > 0;
        // Added-text tags go first, in a rewrite of their own that stays when a deleted
        // element turns out not to be closed.
        if (text.find("<ADD>") != npos) {
            Lib::StripAddTags("", "", text);
            if (!RewriteToRecycleBin(path, WithLineEnd(text))) return kNotWritten;
            // Stripping moved the text behind the ADD tags, so the old positions no longer fit.
            Lib::CreateTagMap("", text);
        }
        if (!deleted || text.find("<DEL>") == npos) return kRevised;
        std::string output;
        if (!RemoveDeletedElements(text, output)) return kUnclosedDeletion;
        return RewriteToRecycleBin(path, WithLineEnd(output)) ? kRevised : kNotWritten;
    } catch (const vb::Error&) {
        vb::Err().Clear();
        return kRevised;
    }
}

// Gives a result for DEL tags only; another tag ends in status -1. Success and the early false
// returns leave status untouched, so the caller sets it to 0 beforehand.
bool FindMateXStatus(std::int32_t position, std::int32_t& endPos, const std::string& text, const std::string&,
                     std::int16_t& status, const std::string&) {
    TraceScope trace(3, "FileIO:Function FindMateXStatus");
    if (text.empty()) return false;
    std::string tag = Lib::GetTag(position, text, false);
    if (tag.empty() || tag.front() != '<') tag.insert(0, "<");
    if (tag.back() != '>') tag += '>';
    if (tag.size() > 1 && tag[1] == '/') tag.erase(1, 1);
    tag = win::FoldCase(tag);
    const std::vector<Lib::TagMapEntry>& map = tag == "<DEL>" ? Lib::Maps().DelMap : Lib::Maps().TagMap;
    if (tag == "<DEL>" && Lib::UpperIndex(map) == 0) return false;
    // The last entry stands unless one visited by the loop starts at position. An EndPos below 1
    // counts as no mate.
    const Lib::TagMapEntry* entry = &map.back();
    for (std::int32_t i = 0; i < Lib::UpperIndex(map); ++i)
        if (map[static_cast<std::size_t>(i)].StartPos == position) entry = &map[static_cast<std::size_t>(i)];
    if (tag != "<DEL>" || entry->EndPos < 1) {
        status = -1;
        return false;
    }
    endPos = entry->EndPos;
    return true;
}

// Only the begin message reopens the log, and if that fails nothing is appended. A failure shows
// the notice and returns false, so a run can go on without its log.
bool WriteLogFile(const std::string& basePath, const std::string& message, const std::string& title,
                  const std::string& detail) {
    TraceScope trace(3, "FileIO:Function WriteLogFile");
    const std::string log = basePath + ".LOG";
    bool written = true;
    try {
        if (message == "Begin file processing") written = ReopenLog(log);
        written = written && Append(log, LogEntry(message, title, detail));
    } catch (const vb::Error&) {
        written = false;
    }
    if (!written)
        ui::ShowMessage("Could not write to " + basePath + ".log file", "Write Log File",
                        win::MB_OK | win::MB_ICONINFORMATION);
    return written;
}

}  // namespace FileIO
