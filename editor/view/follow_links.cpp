// Following links: an SRF element's section, a URL element's address, and the file and
// part a validation log's or lookup document's line names.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/view/link_opener.h"
#include "editor/view/qm_editor_view.h"
#include "platform/cp1252.h"
#include "platform/find.h"
#include "platform/text.h"
#include "platform/ui.h"

namespace editor::view {

namespace {

constexpr std::size_t kPathSize = 300;
// A section name is cut to this many characters. Together with the 4 characters of ".sec" it makes
// the 19 of kFolderReserve, so with a path size of 300 a folder of 280 characters still passes
// (299) and one of 281 is refused.
constexpr std::size_t kNameLength = 15;
constexpr std::size_t kFolderReserve = 19;
constexpr int kTokenSize = 99;
constexpr int kEndKey = 35;
constexpr int kGoToPartText = 50;
constexpr std::string_view kLineEnds = "\r\n\x14";
constexpr std::string_view kBlankOrLineEnd = " \r\n\x14";
// Leads a path that names no plain section (or no existing document, from a log): it is
// reported missing, never opened, offered or copied.
constexpr char kRefusedMark = '\x01';

// Whether a lookup document's lines name a part (all kinds but 0, 2, 8 and 10).
bool NamesParts(int kind) { return kind < 0 || (kind != 0 && kind != 2 && kind != 8 && kind != 10); }

// An empty path stays empty instead of becoming a lone mark, so that callers can still test for
// "no file named" with empty().
std::string Refused(std::string path) { return path.empty() ? path : kRefusedMark + path; }

std::string Trim(std::string_view text) { return std::string(win::TrimChars(text, " \t\r\n")); }

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The folder of a path with its backslash, or empty without one.
std::string FolderOf(const std::string& path) {
    // The backslash is kept because callers append a file name directly: "C:\A\B.SGM" gives
    // "C:\A\" and a bare "B.SGM" gives an empty string.
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void ShowFileNotFound(const std::string& path, const std::string& masterFolder, bool masterKnown) {
    std::string text = "Could not find file " + path + ".";
    if (masterKnown) {
        text += "  This Section file was also not available in this Job's primary master, " + masterFolder + ".";
    }
    text += "\n";
    ui::ShowMessage(text, "File Not Found", win::MB_OK | win::MB_ICONERROR);
}

}  // namespace

// Accepts one or two capital letters followed by a period, such as "A." or "AB.", and rejects
// "a.", "A" and "ABC.". ParseLogLine uses it to tell a part's letter label from ordinary text
// after the number.
bool CQMEditorView::IsLetterLabel(std::string_view token) {
    auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
    if (token.size() == 2) return upper(token[0]) && token[1] == '.';
    return token.size() == 3 && upper(token[0]) && upper(token[1]) && token[2] == '.';
}

// In a validation log or lookup document the result is 1 even when the line names no file or the
// file does not open, so the caret's elements are not tried there. In other documents a marker
// must lie before the caret, and the result is that of the link followed.
int CQMEditorView::FollowLinkAtCaret(bool hyperlinks) {
    if (doc_ == nullptr) return 0;
    ClampCaret();
    if (doc_->IsValidationLog() || doc_->GetLookupKind() >= 0) {
        std::string file, part, search;
        if (ParseLookupLine(file, part, search, false)) OpenLinkedSection(file, part, false, search, false);
        return 1;
    }
    const int marker = doc_->FindPrevMarker(caretOffset_);
    if (!doc_->IsMarkerAt(marker) || marker >= caretOffset_) return 0;
    return FollowElementLink(hyperlinks);
}

// The predicate picks which enclosing element counts. Without hyperlinks a URL element is passed
// over, so an SRF further out can still be found.
int CQMEditorView::FollowElementLink(bool hyperlinks) {
    StackEntry* e = doc_->FindEnclosingEntry(
        [hyperlinks](const StackEntry& in) {
            const std::string name = in.GetTagName();
            return name == "SRF" || (hyperlinks && name == "URL");
        },
        caretOffset_);
    if (e == nullptr) return 0;
    if (e->GetTagName() == "SRF") {
        std::string path;
        if (BuildReferencedSectionPath(e, path, kPathSize) == 0) return 0;
        return OpenLinkedSection(path, "", true, "", true);
    }
    std::string address = Trim(e->GetAttribute("HREF"));
    // The element's text serves as the address only when HREF is missing or blank after trimming.
    if (address.empty()) {
        int at = 0;
        address = Trim(e->GetContentText(*doc_, at, 1, nullptr, 0).value_or(""));
    }
    return OpenHyperlink(address);
}

int CQMEditorView::BuildReferencedSectionPath(StackEntry* srf, std::string& path, std::size_t size) const {
    int at = 0;
    return SectionPathFor(srf->GetContentText(*doc_, at, 1, nullptr, 0).value_or(""), path, size);
}

// Builds the path beside the open document, with the folder in capitals. The result is 0 only when
// the document has no folder or the folder is too long. A name that is not plain still gives 1,
// with the path marked, so the user is told of the missing file instead of seeing nothing happen.
int CQMEditorView::SectionPathFor(const std::string& reference, std::string& path, std::size_t size) const {
    const std::string folder = FolderOf(Upper(doc_->GetPathName()));
    if (folder.empty() || folder.size() + kFolderReserve >= size) return 0;
    // Trimming comes first so that leading blanks do not use up the 15 characters.
    const std::string name = Trim(reference).substr(0, kNameLength);
    // A name with a separator, "..", a drive or a wildcard would leave the folder.
    path = folder + name + ".sec";
    if (!IsPlainSectionName(name)) path = Refused(path);
    return 1;
}

int CQMEditorView::GridOpenReferencedSection(const std::string& name) {
    std::string path;
    if (doc_ == nullptr || SectionPathFor(name, path, kPathSize) == 0) return 0;
    return OpenLinkedSection(path, "", true, "", true);
}

int CQMEditorView::GridBrowseHyperlink(const std::string& address) { return OpenHyperlink(address); }

// Returns 1 when the caret's line gave a file. The part and the search text may still be empty,
// since neither is required for opening a section. With folderMode no part is read and the section
// is sought beside the document.
int CQMEditorView::ParseLookupLine(std::string& file, std::string& part, std::string& search, bool folderMode) {
    // The caret goes to the end of the line first, because the helpers search backwards from it
    // and would otherwise miss whatever follows it on the line.
    OnKeyDown(kEndKey, 1);
    part.clear();
    search.clear();
    if (doc_->IsValidationLog()) return ParseLogLine(file, part);
    int srf = 0;
    if (FindSectionReferenceOnLine(file, kPathSize, folderMode, srf) == 0) return 0;
    if (!folderMode && NamesParts(doc_->GetLookupKind())) ExtractParagraphNumber(srf, part);
    ExtractLookupKey(search);
    return 1;
}

// Works backwards from the caret: the nearest "Part: " or "Subpart: " heading gives the part, and
// the nearest "Validating " gives the file. The part is optional, but without a file name the
// result is 0.
int CQMEditorView::ParseLogLine(std::string& file, std::string& part) const {
    const std::string_view text = doc_->View();
    const int partAt = doc_->FindLastBefore("Part: ", caretOffset_);
    const int subpartAt = doc_->FindLastBefore("Subpart: ", caretOffset_);
    // The later of the two headings wins, as it is the one the caret's line stands under. The 9
    // and 6 added below are the lengths of "Subpart: " and "Part: ".
    const bool subpart = subpartAt > partAt;
    const int heading = subpart ? subpartAt + 9 : partAt > 0 ? partAt + 6 : 0;
    part.clear();
    if (heading > 0) {
        std::size_t end = text.find_first_of(kBlankOrLineEnd, static_cast<std::size_t>(heading));
        if (end == std::string_view::npos) end = text.size();
        part.assign(text.substr(static_cast<std::size_t>(heading), end - static_cast<std::size_t>(heading)));
        // A word after the number belongs to the part only if it is a letter label: "Part: 2 A."
        // gives "2 A.", while "Part: 2 General" gives "2".
        if (end < text.size() && text[end] == ' ') {
            std::size_t labelEnd = text.find_first_of(kBlankOrLineEnd, end + 1);
            if (labelEnd == std::string_view::npos) labelEnd = text.size();
            const std::string_view label = text.substr(end + 1, labelEnd - end - 1);
            if (IsLetterLabel(label)) part.append(" ").append(label);
        }
    }
    const int validating = doc_->FindLastBefore("Validating ", caretOffset_);
    if (validating <= 0 || text.substr(static_cast<std::size_t>(validating), 11) != "Validating ") return 0;
    const std::size_t from = static_cast<std::size_t>(validating) + 11;
    // Unlike the part, the file name runs to the end of the line, so a path containing blanks is
    // kept whole.
    std::size_t end = text.find_first_of(kLineEnds, from);
    if (end == std::string_view::npos) end = text.size();
    file = Trim(text.substr(from, end - from));
    // A log names a file of the editor's kinds that exists; anything else counts as missing.
    if (!IsEditorFileKind(file) || file.find_first_of("*?") != std::string::npos || !FileExists(file)) {
        file = Refused(file);
    }
    return file.empty() ? 0 : 1;
}

// Walks the markers backwards from the caret to the start of its line, looking for the nearest SRF
// begin tag. The first text after that tag names the section. On success srfAt holds the tag's
// offset, from which ParseLookupLine goes on to read the paragraph number.
int CQMEditorView::FindSectionReferenceOnLine(std::string& path, std::size_t size, bool folderMode, int& srfAt) const {
    const std::string_view text = doc_->View();
    // The search starts one character before the caret. With the caret at the end of a line, the
    // character at the caret is that line's own break, and finding it would make the line look
    // empty.
    const std::size_t lineBreak = text.find_last_of(kLineEnds, static_cast<std::size_t>(std::max(caretOffset_ - 1, 0)));
    const int lineStart = lineBreak == std::string_view::npos ? 0 : static_cast<int>(lineBreak) + 1;
    const std::string docPath = Upper(doc_->GetPathName());
    for (int m = doc_->FindPrevMarker(caretOffset_); doc_->IsMarkerAt(m) && m >= lineStart;
         m = doc_->FindPrevMarker(m)) {
        StackEntry* e = doc_->EntryAt(m);
        if (e == nullptr || e->tagDef == nullptr || !e->IsBegin() || e->GetTagName() != "SRF") {
            // At offset 0 no earlier marker can follow, so the walk ends here.
            if (m == 0) break;
            continue;
        }
        std::string folder = FolderOf(docPath);
        if (!folderMode) {
            // A lookup document lies in a PRNTDATA folder and its sections lie elsewhere. In a job
            // they are in the sibling folder: "C:\JOBS\J1\PRNTDATA\" leads to
            // "C:\JOBS\J1\PULLDATA\". The path was put in capitals above, so these searches match
            // whatever its case was.
            const std::size_t print = docPath.find("PRNTDATA\\");
            if (print == std::string::npos) continue;
            folder = docPath.substr(0, print);
            if (docPath.find("MASTERS\\") != std::string::npos) {
                // For a master, the folder holding PRNTDATA gives the master's name:
                // "C:\MASTERS\M1\PRNTDATA\" gives "M1". If that name has no known master folder,
                // the folder before PRNTDATA is used as it stands.
                const std::string holder = win::LeafName(win::NoTrailingBackslash(folder));
                std::string masterFolder;
                if (CQMEditorApp::GetMasterFolder(holder, masterFolder))
                    folder = win::WithTrailingBackslash(masterFolder);
            } else {
                folder += "PULLDATA\\";
            }
        }
        if (folder.size() + kFolderReserve >= size) return 0;
        std::string token;
        for (int at = m + kMarkerLength; at < doc_->Length();) {
            const int n = doc_->GetNextToken(token, at, kTokenSize, true, nullptr);
            if (n <= 0) break;
            at += n;
            // The position has already moved past the token, so its start is at - n. Markers and
            // blank text are skipped until some text can serve as a name.
            if (doc_->IsMarkerAt(at - n)) continue;
            const std::string name = Trim(token).substr(0, kNameLength);
            if (name.empty()) continue;
            path = folder + name + ".SEC";
            if (!IsPlainSectionName(name)) path = Refused(path);
            srfAt = m;
            return 1;
        }
        return 0;
    }
    return 0;
}

// Reads from the SRF tag to the end of its line. The first numeric token with a value below 6
// starts the part, and the text of all later tokens on the line is added to it.
int CQMEditorView::ExtractParagraphNumber(int from, std::string& part) const {
    part.clear();
    const std::string_view text = doc_->View();
    std::size_t lineEnd = text.find_first_of(kLineEnds, static_cast<std::size_t>(from));
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    std::string token;
    bool started = false;
    for (int at = from; at < static_cast<int>(lineEnd);) {
        const int n = doc_->GetNextToken(token, at, kTokenSize, true, nullptr);
        if (n <= 0) break;
        const bool marker = doc_->IsMarkerAt(at);
        at += n;
        if (marker) continue;
        if (started) {
            part += token;
            continue;
        }
        const bool numeric = !token.empty() && std::isdigit(static_cast<unsigned char>(token[0])) &&
                             token.find_first_not_of("0123456789 )-.") == std::string::npos;
        // atoi stops at the first character that is no digit, so "1.2" counts as 1 and is
        // accepted, while a number such as "03300" counts as 3300 and is passed over.
        if (numeric && std::atoi(token.c_str()) < 6) {
            part = token;
            started = true;
        }
    }
    part = Trim(part);
    return part.empty() ? 0 : 1;
}

// Tries the path itself, then an equivalent file the user agrees to, then a copy from the master.
// Once the document is open, it moves to the part and searches for the text. Each way out must
// turn the busy cursor off again.
int CQMEditorView::OpenLinkedSection(std::string path, const std::string& part, bool addMissing,
                                     const std::string& search, bool offerEquivalent) {
    // A path marked unsafe (a name that is no plain section name, a log's file that is no
    // existing document) is reported as missing: nothing is opened, offered or copied.
    const bool unsafe = !path.empty() && path[0] == kRefusedMark;
    if (unsafe) path.erase(0, 1);
    SetBusyCursor(host_, true);
    bool found = !unsafe && FileExists(path);
    // The path is passed by reference: on agreement it is replaced by the file offered, and that
    // is the one opened below.
    if (!found && !unsafe && offerEquivalent) found = FindEquivalentSection(path) == 1;
    // This is called even when nothing may be added, because AddMissingSection also shows the
    // message about the missing file.
    if (!found) found = AddMissingSection(path, addMissing && !unsafe) == 1;
    if (!found) {
        SetBusyCursor(host_, false);
        return 0;
    }
    const bool forceTags = doc_->IsValidationLog() && frame_ != nullptr;
    // The frame's flag is raised only around the opening, so that documents opened later are not
    // affected by it.
    if (forceTags) frame_->showTagsInNextDocument = true;
    CQMEditorView* view = OpenDocumentView(path);
    if (forceTags) frame_->showTagsInNextDocument = false;
    if (view == nullptr) {
        ui::ShowMessage("Could not open file " + path + ".\n", "Error Opening File", win::MB_OK | win::MB_ICONERROR);
        SetBusyCursor(host_, false);
        return 0;
    }
    // Decides how GoToPart finds the part: by searching for its heading text, if this is a lookup
    // document and the opened one has numbering style 0 or lower or 1, else by the part's number.
    const bool searchMode = doc_->GetLookupKind() >= 0 && view->doc_ != nullptr && view->doc_->NumberingStyle() <= 1;
    if (!part.empty()) view->GoToPart(part, searchMode);
    if (!search.empty()) {
        const std::string within = NamesParts(doc_->GetLookupKind()) ? part : std::string();
        view->SearchLinkedText(search, within, doc_->GetLookupTagName(-1, false), searchMode);
    }
    SetBusyCursor(host_, false);
    return 1;
}

// Looks in the same folder for a valid section name that shares the first 11 characters, ignoring
// case, and asks the user about the first one found. The path changes only when the answer is yes;
// otherwise the result is 0.
int CQMEditorView::FindEquivalentSection(std::string& path) {
    const std::string folder = FolderOf(path);
    std::string name = win::LeafName(path);
    const std::size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    CQmTagLibDll* tagLib = CQMEditorApp::TagLib();
    // More than 10 characters are needed so that the 11 character prefix taken below is complete.
    if (folder.empty() || name.size() <= 10 || tagLib == nullptr || tagLib->IsValid2004SectionName(name.c_str()) == 0) {
        return 0;
    }
    // The folder is listed by its own path: the process's current folder stays as it is.
    const std::string prefix = name.substr(0, 11);
    win::WIN32_FIND_DATA data{};
    win::HANDLE find = win::FindFirstFile((folder + "*.sec").c_str(), &data);
    if (find == win::INVALID_HANDLE_VALUE) return 0;
    std::string offered;
    do {
        const std::string candidate = data.cFileName;
        if (candidate.size() >= prefix.size() && win::EqualNoCase(candidate.substr(0, prefix.size()), prefix) &&
            tagLib->IsValid2004SectionName(candidate.c_str()) != 0) {
            offered = candidate;
            break;
        }
    } while (win::FindNextFile(find, &data));
    // The handle is closed before the question, so none of the returns below can leave it open.
    win::FindClose(find);
    if (offered.empty()) return 0;
    const std::string question = "Could not find Section file '" + win::LeafName(path) + "', but found '" + offered +
                                 "'.  Would you like to edit this file instead?";
    if (ui::ShowMessage(question, "Found Equivalent Fourth Level Section File", win::MB_YESNO | win::MB_ICONQUESTION) !=
        win::IDYES) {
        return 0;
    }
    path = folder + offered;
    return 1;
}

// Offers to copy the section from the job's primary master. Returns 1 only when the copy was made;
// a missing master file, a refusal or a failed copy gives 0, and all but the refusal show a
// message.
int CQMEditorView::AddMissingSection(const std::string& path, bool addMissing) {
    const std::string lower = win::LowerCase(path);
    const std::size_t jobs = lower.find("\\jobs\\");
    const std::size_t pull = lower.find("\\pulldata");
    // The file must lie directly in the job's pull folder: "c:\jobs\j1\pulldata\a.sec" qualifies,
    // "c:\jobs\j1\pulldata\old\a.sec" does not, since its last backslash is not the first one
    // after "\pulldata".
    const bool inJob = jobs != std::string::npos && pull != std::string::npos && jobs < pull &&
                       lower.find('\\', pull + 1) == lower.rfind('\\');
    std::string masterFolder;
    bool masterKnown = false;
    CQmTagLibDll* tagLib = CQMEditorApp::TagLib();
    if (addMissing && inJob && tagLib != nullptr) {
        char master[kPathSize] = {};
        tagLib->QMJobDefaultMaster(master, FolderOf(path).c_str());
        masterKnown = master[0] != '\0' && CQMEditorApp::GetMasterFolder(master, masterFolder);
    }
    const std::string masterFile = win::JoinPath(masterFolder, win::LeafName(path));
    if (!masterKnown || !FileExists(masterFile)) {
        ShowFileNotFound(path, masterFolder, masterKnown);
        return 0;
    }
    const std::string offer = "Could not find file " + path +
                              ".  Would you like to add it to your Job from your Jobs's Primary Master " +
                              masterFolder + "?\n";
    if (ui::ShowMessage(offer, "File Not Found", win::MB_YESNO | win::MB_ICONQUESTION) != win::IDYES) return 0;
    CQmPrep32Dll* prep = CQMEditorApp::Prep();
    if (prep == nullptr || prep->ProcCopySection(masterFile.c_str(), path.c_str()) != 0) {
        ui::ShowMessage("Could not find file " + masterFile + ".\n", "Error Opening File",
                        win::MB_OK | win::MB_ICONERROR);
        return 0;
    }
    // tagLib cannot be null here, because masterKnown becomes true only in the branch that tested
    // it.
    tagLib->QMSetSameFileTime(path.c_str(), masterFile.c_str());
    const std::string sectionFolder = win::NoTrailingBackslash(FolderOf(path));
    prep->GenPullTable(sectionFolder.c_str(), sectionFolder.c_str(), 0, 0);
    std::string added = "Section file " + path + " added to Job.";
    if (frame_ != nullptr && frame_->noNewOrSaveAs) {
        added +=
            "\n\nIn order to see this Section in the Quillmark Explorer, you may need to refresh your view by "
            "pressing the F5 key.";
    }
    ui::ShowMessage(added, "Section File Added", win::MB_OK | win::MB_ICONINFORMATION);
    return 1;
}

// Places the caret at the part and scrolls it into view. If the search finds no fitting heading,
// the caret goes to the start of the document.
void CQMEditorView::GoToPart(const std::string& part, bool searchMode) {
    if (doc_ == nullptr) return;
    if (searchMode) {
        caretOffset_ = 0;
        std::string text = part.substr(0, kGoToPartText);
        const bool subpart = text.find('.') != std::string::npos;
        // "3" becomes "PART 3" and "1.2" stays as it is. The two blanks added next keep "PART 1"
        // from matching "PART 10" and "1.2" from matching "1.20".
        if (!subpart && text.size() + 5 <= kGoToPartText) text = "PART " + text;
        if (text.size() + 2 <= kGoToPartText) text += "  ";
        bool fromTop = true;
        int accepted = -1;
        while (FindString(text, false, false, fromTop, false, false, false, false) == 1) {
            fromTop = false;
            const int hit = caretOffset_;
            const char before = hit > 0 ? doc_->Text()[hit - 1] : ' ';
            // A hit counts only inside a TTL element. For a subpart the character before it must
            // be neither a digit nor a period, or "1.2" would be found within "11.2" or "3.1.2".
            // After a rejected hit the search resumes one character further on.
            if (doc_->IsInsideTag("TTL", hit) &&
                !(subpart && (before == '.' || std::isdigit(static_cast<unsigned char>(before))))) {
                accepted = hit;
                break;
            }
            caretOffset_ = hit + 1;
        }
        caretOffset_ = accepted >= 0 ? accepted : 0;
    } else {
        caretOffset_ = doc_->FindPartByNumber(part);
    }
    const int line = LineFromOffset(caretOffset_);
    SetTopLine(line > visibleLines_ * 3 / 4 ? line - visibleLines_ / 2 : 0);
    selectionShown_ = false;
    EnsureCaretVisible(false);
    host_->Invalidate(nullptr, false);
}

}  // namespace editor::view
