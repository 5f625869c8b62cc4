/*
 * Fills the explorer's list with the sections and files of one project. LoadSections takes section
 * names and titles from pull.tbl, while LoadFileData lists a folder by extension; the print, PDF
 * and Word loaders call LoadFileData with their own kind, extensions and icons. Both paths build
 * the cells of a row by matching the headers of the list's columns, so the columns must be set up
 * before loading. The kind number selects the folder, the file test and the way a name is shown.
 * The pass that begins a list clears it, and later passes append.
 */
#include <optional>

#include "explorer/base/BlankTrim.h"
#include "explorer/base/FileIO_TaggedText.h"
#include "explorer/base/Lib.h"
#include "explorer/base/Lib_Paths.h"
#include "explorer/base/MainWindowSettings.h"
#include "explorer/base/Print_Trim.h"
#include "explorer/base/Screen.h"
#include "explorer/base/SortCollection.h"
#include "explorer/base/TraceScope.h"
#include "explorer/base/boundary/ExternalPrograms_Quillmark.h"
#include "explorer/projects/FolderEntries.h"
#include "explorer/projects/Lib_OutputFolders.h"
#include "explorer/projects/Lib_WorkDirs.h"
#include "explorer/projects/LoadData_Views.h"
#include "explorer/projects/ProjectHeaders.h"
#include "explorer/projects/PullTable.h"
#include "explorer/projects/SectionNumbers.h"
#include "platform/cp1252.h"
#include "platform/file_io.h"
#include "platform/text.h"
#include "platform/ui.h"
#include "platform/vb_error.h"

namespace LoadData {

namespace {

using DebugTrace::TraceScope;
using MainWindow::ExplorerList;
using MainWindow::ListRow;

// The kind numbers also go to Lib::GetFileTypeFromExt, so they can't be renumbered here alone. A
// kind without a constant is allowed and means the work folder (see FolderOfKind).
constexpr std::int16_t kSectionFolderKind = 1;
constexpr std::int16_t kPrintFolderKind = 2;
constexpr std::int16_t kPdfFolderKind = 4;
constexpr std::int16_t kWordFolderKind = 5;
constexpr std::int32_t kBadFileNameOrNumber = 52;
constexpr std::int16_t kHeadingImage = 34;

bool Contains(const std::string& text, const char* word) { return text.find(word) != std::string::npos; }

// What the rows of one listing share: the section folder, the MasterFormat bit, and the
// project's specifier list, read at the first row that needs it.
struct SectionListing {
    // Held by reference, so the project must outlive the listing.
    const ProjRec& proj;
    std::string folder;
    std::int32_t mf = 0;
    // Unset means not read yet, which differs from a list that was read and found empty.
    std::optional<std::string> specifiers;

    // Reads the project's information at most once per listing, and not at all when the list has
    // no "Specifier" column.
    const std::string& Specifiers() {
        if (!specifiers) specifiers = GetDivSpecifiers(proj);
        return *specifiers;
    }
};

std::string SectionColumn(const std::string& header, const std::string& title, const std::string& file,
                          std::int16_t division, SectionListing& listing) {
    // The title from pull.tbl wins; the section file is consulted when the table gave none.
    // Headers tested with Contains may carry further words, while "Type", "Specifier" and
    // "Division" must match exactly.
    if (Contains(header, "Title")) return title.empty() ? Lib::GetSecTitle(file, "", "") : title;
    if (Contains(header, "Date Modified")) return Lib::MyDateTime(file);
    if (Contains(header, "Section Date")) return GetSecDate(file);
    if (Contains(header, "Preparing Activity")) return GetSecPRA(file);
    if (header == "Type") return Lib::GetFileTypeFromExt(".sec", 1);
    if (header == "Specifier") return ExtractSpecifier(division, listing.Specifiers());
    if (header == "Division") return Lib::GetDivTitle(division, listing.mf);
    return {};
}

void AddSectionRow(ExplorerList& list, const std::string& indentText, const std::string& name, const std::string& title,
                   SectionListing& listing) {
    ListRow& row = list.Add(indentText + name, "", ".sec", Colors().Sections);
    const std::string file = listing.folder + "\\" + name + ".sec";
    const std::int16_t division = Lib::GetDivNumber(name);
    // Column 0 is the text of the row itself, so the cells start at column 1.
    for (std::size_t c = 1; c < list.columns.size(); ++c)
        row.subItems.push_back(SectionColumn(list.columns[c].header, title, file, division, listing));
}

// The preparing agency of a section name: by the last letter of a five-digit number, by the
// last two digits of a fourteen-character one.
std::string AgencyOfName(const std::string& name, std::int32_t kind) {
    if (name.empty()) return {};
    if (kind == 1) {
        switch (name.back()) {
            case 'A':
                return "DOLMA";
            case 'N':
                return "KELDOR";
            case 'S':
                return "VORA";
            default:
                return {};
        }
    }
    // The length test also keeps substr(12) within the name. Example: "01 23 45.00 10" has 14
    // characters, its tail is "10", and the result is DOLMA.
    if (kind >= 3 && name.size() == 14) {
        const std::string tail = name.substr(12);
        if (tail == "10") return "DOLMA";
        if (tail == "20") return "KELDOR";
        if (tail == "30") return "MIRVAL";
        if (tail == "40") return "VORA";
    }
    return {};
}

void AddHeadingRow(ExplorerList& list, const std::string& divText) {
    ListRow& row = list.Add("Division " + divText, "", "", kHeadingImage);
    // Columns other than the title get an empty cell, which keeps the later cells under their own
    // headers.
    for (std::size_t c = 1; c < list.columns.size(); ++c)
        row.subItems.push_back(Contains(list.columns[c].header, "Title") ? "All Division " + divText + " Sections"
                                                                         : std::string());
}

// The shown name of a file outside the section folder: cut before the first blank from the
// character before its last "." on; the whole name when there is none.
std::string ShownName(const std::string& file, std::int16_t kind) {
    std::string shown;
    const std::size_t dot = file.rfind('.');
    if (kind == kSectionFolderKind) {
        shown = dot == std::string::npos ? file : file.substr(0, dot);
    } else {
        // Starting just before the last dot leaves blanks inside the name alone: "01 23 45.rpt"
        // stays whole, while "REPORT.rpt old" is searched from index 5, has its blank at 10 and
        // becomes "REPORT.rpt". Without a dot the search starts at 0, so "READ ME" becomes "READ".
        const std::size_t from = dot == std::string::npos || dot == 0 ? 0 : dot - 1;
        const std::size_t blank = file.find(' ', from);
        shown = blank == std::string::npos ? file : file.substr(0, blank);
    }
    // A name such as ".tpl" in the section folder has nothing before its dot; the full name is
    // shown rather than a blank row.
    return shown.empty() ? file : shown;
}

std::string FolderOfKind(const ProjRec& proj, std::int16_t kind) {
    switch (kind) {
        case kSectionFolderKind:
            return Lib::GetSectionsDir(proj, false);
        case kPrintFolderKind:
            return Lib::QmPrintDir(proj, false);
        case kPdfFolderKind:
            return Lib::QmPDFDir(proj);
        case kWordFolderKind:
            return Lib::QmWQUILLDir(proj);
        default: {
            // QmWorkDir may change the path and type it is given, so it works on copies and the
            // caller's record stays as it was.
            std::string path = proj.path;
            std::int32_t pType = proj.PType;
            return Lib::QmWorkDir(proj, path, pType, true);
        }
    }
}

bool IsSectionName(const std::string& file) {
    return ExternalPrograms_Quillmark::IsValidSectionName_ZZ(Print::FileNameMinusExt(file)) > 0;
}

bool FileTaken(const std::string& file, const std::string& ext, const ProjRec& proj, std::int16_t kind,
               SortCollection* filter) {
    // The Word folder shows files named as sections and those ending in "JF" plus the extension,
    // in any case; "abcjf.doc" passes without being a section name.
    if (kind == kWordFolderKind && !win::EndsWithNoCase(file, "JF" + ext) && !IsSectionName(file)) return false;
    // In a master's section folder, a .doc file that bears a section name is left out of the
    // document rows.
    if (win::EqualNoCase(ext, ".doc") && proj.PType == Projects::kMaster && kind == kSectionFolderKind &&
        IsSectionName(file))
        return false;
    return filter == nullptr || filter->Match(file, true) > 0;
}

// Unlike in SectionColumn, "Title" must match exactly here. "Path" shows the folder, not the full
// name of the file.
std::string FileColumn(const std::string& header, const std::string& path, const std::string& ext, std::int16_t kind,
                       const std::string& folder, const std::string& secDir, const std::string& prnDir) {
    if (header == "Title") return Lib::GetSecTitle(path, secDir, prnDir);
    if (Contains(header, "Date Modified")) return Lib::MyDateTime(path);
    if (header == "Path") return folder;
    if (header == "Type") return Lib::GetFileTypeFromExt(ext, kind);
    return {};
}

}  // namespace

// Works in three modes: with a list it adds rows and leaves text untouched; with text alone it
// collects the names; with neither it just counts. The count is taken before the filter, so it
// includes sections the filter drops, whereas documents are counted after it.
std::int16_t LoadSections(const ProjRec& proj, ExplorerList* list, std::int16_t indent, bool withDocuments,
                          std::string* text, SortCollection* filter) {
    TraceScope trace(3, "LoadData:Function LoadSections");
    Screen::SetMousePointer(Screen::vbHourglass);
    SectionListing listing{.proj = proj, .folder = Lib::GetSectionsDir(proj, false), .mf = FileIO::GetProjectMF(proj)};
    const std::string& folder = listing.folder;
    if (list) {
        list->Clear();
        const std::int32_t sections = GetSecCount(folder);
        if (sections > 0) list->reserved = sections + 1;
    } else if (text) {
        text->clear();
    }
    // A negative indent is treated as 0, since the cast would turn it into a huge length. A
    // positive indent also switches on the division headings below.
    const std::string indentText(indent > 0 ? static_cast<std::size_t>(indent) : 0, ' ');
    // Starts below 0 so that Division 0 gets a heading too.
    std::int32_t lastDivision = -1;
    std::int16_t count = 0;
    const std::optional<std::string> bytes = win::ReadFileBytes(folder + "\\pull.tbl");
    // Without a readable table the function ends here: the list stays cleared, documents are not
    // loaded, and text gets no end mark.
    if (!bytes) {
        Screen::SetMousePointer(Screen::vbDefault);
        return 0;
    }
    try {
        std::size_t from = 0;
        while (from < bytes->size()) {
            std::size_t end = bytes->find('\n', from);
            // The last line may lack a line feed; it then runs to the end of the data, and from
            // moves past the end and stops the loop.
            if (end == std::string::npos) end = bytes->size();
            std::string line = Print::MyTrim(bytes->substr(from, end - from), 1);
            from = end + 1;
            // A line that starts with an asterisk ends the table; whatever follows it is ignored.
            if (!line.empty() && line[0] == '*') break;
            ++count;
            std::string title = line;
            const std::string name = Print::MyTrim(FileIO::SplitPullTableLine(title));
            if (filter && filter->Match(name, false) <= 0) continue;
            if (!list) {
                if (text) *text += name + '\0';
                continue;
            }
            const std::int16_t division = Lib::GetDivNumber(name);
            // A heading appears when the division rises above the highest one so far. Divisions 1,
            // 1, 3, 2 give headings for 1 and 3; the late 2 gets none, nor does a name without a
            // division.
            if (indent > 0 && division != Lib::kNoDivision && division > lastDivision) {
                AddHeadingRow(*list, Lib::GetDivNumStr(division));
                lastDivision = division;
            }
            AddSectionRow(*list, indentText, name, title, listing);
        }
        // Each name already ends in a NUL, and two more close the text, so a reader can tell the
        // end from a gap between names.
        if (!list && text) {
            *text += std::string(2, '\0');
        } else if (list && withDocuments) {
            // Passes false for clear, as the section rows just added must stay. Jobs keep their
            // documents as .tpl, masters as .doc.
            count += LoadFileData(proj.PType == Projects::kJob ? ".tpl" : ".doc", proj, *list, false,
                                  kSectionFolderKind, "", Colors().OtherDocs, filter);
        }
    } catch (const vb::Error& error) {
        // MyErr receives just a text, so the error itself is put in vb::Err first. Rows added
        // before the failure remain, and their count is returned.
        vb::Err().SetFrom(error);
        Lib::MyErr(" while loading Section files for " + Lib::ProjType(proj, true) + proj.Name);
    }
    Screen::SetMousePointer(Screen::vbDefault);
    return count;
}

std::string GetSecDate(const std::string& file) {
    TraceScope trace(4, "LoadData:Function GetSecDate");
    try {
        std::string content;
        // A missing tag or a vb::Error gives an empty cell, so one unreadable section does not
        // stop the listing.
        if (FileIO::GetContentInTag("DTE", content, file, true, true)) return textutil::TrimBlanks(content);
    } catch (const vb::Error&) {
    }
    return {};
}

std::string GetSecPRA(const std::string& file) {
    TraceScope trace(4, "LoadData:Function GetSecPRA");
    try {
        const std::string name = win::FoldCase(Print::MyTrim(Lib::GetFileFromPath(file, true)));
        // The name is tried first; the file header is read when the name tells no agency.
        const std::string agency = AgencyOfName(name, ExternalPrograms_Quillmark::IsValidSectionName_ZZ(name));
        if (!agency.empty()) return agency;
        constexpr std::int32_t kBufferChars = 64;
        // The external call writes into this storage, so it must already have the full size passed
        // along. The text is then cut at the first NUL.
        std::string buffer(kBufferChars, '\0');
        if (ExternalPrograms_Quillmark::ProcGetFileHdrText_ZZ(file, "PRA", buffer, kBufferChars) > 0)
            return Print::MyTrim(buffer.substr(0, buffer.find('\0')));
    } catch (const vb::Error&) {
    }
    return {};
}

std::string GetDivSpecifiers(const ProjRec& proj) {
    TraceScope trace(4, "LoadData:Function GetDivSpecifiers");
    std::string joined;
    if (proj.PType == Projects::kJob) {
        JobOthInfo info;
        // The two parts are joined with nothing between them, so the bar that separates division
        // 16 from 17 has to come with the parts; otherwise ExtractSpecifier would be off by one
        // from 17 on.
        if (FileIO::GetJobOthInfo(proj, info, ""))
            joined = FieldText(info.DivSpecs0to16) + FieldText(info.DivSpecs17to49);
    } else {
        MasterInfo info{};
        if (FileIO::GetMasterInfo(proj, info, ""))
            joined = FieldText(info.DivSpecs0to16) + FieldText(info.DivSpecs17to49);
    }
    // 49 bars separate 50 empty fields, one for each division from 0 to 49.
    return joined.empty() ? std::string(49, '|') : joined;
}

std::string ExtractSpecifier(std::int32_t division, const std::string& list) {
    std::size_t from = 0;
    // Skips one bar per division. In "A|B|C", division 1 starts at index 2 and ends at the bar at
    // 3, giving "B"; division 2 has no closing bar and takes the rest, "C"; division 3 runs out of
    // bars and gives an empty text.
    for (std::int32_t found = 0; found < division; ++found) {
        const std::size_t bar = list.find('|', from);
        if (bar == std::string::npos) return {};
        from = bar + 1;
    }
    const std::size_t end = list.find('|', from);
    return list.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

std::int16_t LoadFileData(const std::string& ext, const ProjRec& proj, ExplorerList& list, bool clear,
                          std::int16_t kind, const std::string& folder, std::int16_t icon, SortCollection* filter) {
    TraceScope trace(4, "LoadData:Function LoadFileData");
    Screen::SetMousePointer(Screen::vbHourglass);
    if (clear) list.Clear();
    // A folder given by the caller overrides the one that belongs to the kind.
    const std::string dir = folder.empty() ? FolderOfKind(proj, kind) : folder;
    // The section and print folders serve the title lookup of PDF and Word files; other kinds pass
    // them empty.
    const bool outputKind = kind == kPdfFolderKind || kind == kWordFolderKind;
    const std::string secDir = outputKind ? Lib::GetSectionsDir(proj, false) : std::string();
    const std::string prnDir = outputKind ? Lib::QmPrintDir(proj, false) : std::string();
    std::int16_t count = 0;
    try {
        for (const auto& entry : ProjectFolders::ListFolder(win::WithTrailingBackslash(dir) + "*" + ext)) {
            if (entry.IsFolder() || !FileTaken(entry.name, ext, proj, kind, filter)) continue;
            ++count;
            ListRow& row = list.Add(ShownName(entry.name, kind), "", ext, icon >= 1 ? icon : 0);
            const std::string path = win::WithTrailingBackslash(dir) + entry.name;
            for (std::size_t c = 1; c < list.columns.size(); ++c)
                row.subItems.push_back(FileColumn(list.columns[c].header, path, ext, kind, dir, secDir, prnDir));
        }
    } catch (const vb::Error& error) {
        vb::Err().SetFrom(error);
        // The pointer is restored before a message box opens. The result is 0 even when some rows
        // were added before the error, and those rows stay.
        Screen::SetMousePointer(Screen::vbDefault);
        if (error.Number() == kBadFileNameOrNumber)
            ui::ShowMessage("Error searching for files in " + dir + ".", "Error Loading File Data",
                            win::MB_OK | win::MB_ICONEXCLAMATION);
        else Lib::MyErr(" while trying to load files from " + dir);
        return 0;
    }
    Screen::SetMousePointer(Screen::vbDefault);
    return count;
}

std::int16_t LoadPrntData(const ProjRec& proj, ExplorerList& list) {
    const auto& c = Colors();
    const char* docs = proj.PType == Projects::kJob ? ".tpl" : ".doc";
    struct Pass {
        const char* ext;
        std::int16_t icon;
    };
    const Pass passes[] = {{".rpt", c.Reports},
                           {".toc", c.TableContents},
                           {".scp", c.TableContents},
                           {docs, c.OtherDocs},
                           {".prn", c.PrintFiles}};
    std::int16_t count = 0;
    bool first = true;
    for (const Pass& pass : passes) {
        // Clearing on the first pass alone lets the five extensions share one list, in the order
        // of the table.
        count += LoadFileData(pass.ext, proj, list, first, kPrintFolderKind, "", pass.icon, nullptr);
        first = false;
    }
    return count;
}

std::int16_t LoadPDFData(const ProjRec& proj, ExplorerList& list, const std::string& folder) {
    return LoadFileData(".pdf", proj, list, true, kPdfFolderKind, folder, Colors().PDFFiles, nullptr);
}

std::int16_t LoadWQUILLData(const ProjRec& proj, ExplorerList& list, const std::string& folder) {
    // The .doc pass clears the list, so it must finish before the .docx pass. Both calls in one
    // sum would have no fixed order, and the clearing could wipe the .docx rows.
    const std::int16_t older =
        LoadFileData(".doc", proj, list, true, kWordFolderKind, folder, Colors().WordDocs, nullptr);
    return older + LoadFileData(".docx", proj, list, false, kWordFolderKind, folder, Colors().WordDocs, nullptr);
}

}  // namespace LoadData
