/*
 * Opens a document from a file or from bytes in memory and cleans up after it. An open classifies
 * the name, locks the file, parses the head to learn the tag file, reads the body into entries,
 * then pairs, repairs, flags and numbers them. The path name is set as the last step; until then
 * it is empty and the path being opened is kept apart. The steps share a backup state and an
 * access mode, which affect what counts as modified and which files the destructor deletes or
 * moves back. A file with an unknown head can be converted first, after which its head is read
 * again.
 */
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <new>

#include "editor/core/convert_dialog.h"
#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/qm_editor_doc.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/file_io.h"
#include "platform/files.h"
#include "platform/read_cache.h"
#include "platform/shell.h"
#include "platform/ui.h"
#include "tagformat/tag_definition_file.h"
#include "tagformat/tag_format.h"

namespace editor {

namespace {

constexpr win::DWORD kReadWrite = win::GENERIC_READ | win::GENERIC_WRITE;
// The bytes at the head of a file that its head is looked for in.
constexpr std::size_t kHeadBytes = 500;
// Each name is padded with blanks to 13 characters, so the offset of a match divided by 13 is the
// report's index. The last name needs its blank too, because the search looks for the name plus a
// blank.
constexpr const char* kReports =
    "addrver.rpt  brktver.rpt  duperef.rpt  refkylst.rpt refver.rpt   sectver.rpt  "
    "submlist.rpt submver.rpt  submrprt.rpt tstrqlst.rpt ttldiffs.rpt ";

bool Readable(const std::string& path) {
    win::DWORD attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool Writable(const std::string& path) {
    win::DWORD attributes = win::GetFileAttributes(path.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_READONLY) == 0 &&
           win::MayWrite(path);
}

// The colon counts as a separator as well, so "c:notes.sec" gives "notes.sec".
std::string FileNameOf(const std::string& path) {
    std::size_t at = path.find_last_of("\\:");
    return at == std::string::npos ? path : path.substr(at + 1);
}

int Box(const std::string& text, const char* title, win::UINT type) { return ui::ShowMessage(text, title, type); }

}  // namespace

CQMEditorDoc::CQMEditorDoc() : file_(win::INVALID_HANDLE_VALUE), lastBackup_(std::time(nullptr)) {
    const EditorOptions& o = Options();
    // The XML form writes its breaks and reserved table lines as tags whatever the setting
    // says: the bytes themselves are not well-formed XML.
    escapeSet_ = o.useXmlFormat != 0 ? std::string("&<>\x14\x05") : std::string("&<>");
}

CQMEditorDoc::~CQMEditorDoc() {
    // The handle does not share delete access, so it has to be closed before the file can be
    // deleted or moved.
    CloseFile();
    const std::string& path = GetPathName();
    // The path is empty after a failed open and for a new document, so no file is touched for
    // those.
    if (backupsEnabled_ && !path.empty()) {
        const std::string copy = BackupName(path, '$');
        if (backupState_ == 0) {
            win::DeleteFile(copy.c_str());
        } else if (backupState_ == 1 || backupState_ == 4) {
            win::DeleteFile(path.c_str());
            // The '!' file takes the document's place again. The '$' copy is deleted only when
            // that move succeeds, so one copy remains if it does not.
            if (win::MoveFile(BackupName(path, '!').c_str(), path.c_str())) win::DeleteFile(copy.c_str());
        }
    }
    if (validationLog_ && !path.empty()) win::DeleteFile(path.c_str());
}

const MainFrameValues& CQMEditorDoc::Frame() const {
    // Stands in when there is no main frame, so callers can read the frame values and options
    // without a null check.
    static const MainFrameValues kNoFrame;
    return MainFrame() != nullptr ? *MainFrame() : kNoFrame;
}

const EditorOptions& CQMEditorDoc::Options() const { return Frame().options; }

// Depends on tagFile_, which must be set before a root tag is built from this name.
std::string CQMEditorDoc::RootName() const {
    if (win::EqualNoCase(tagFile_, "SECTION.INI")) return "SEC";
    if (win::EqualNoCase(tagFile_, "DOCUMENT.INI")) return "DOC";
    return "OTH";
}

// The path name is still empty while a file is being read, so folder lookups fall back on the path
// that Open noted.
const std::string& CQMEditorDoc::OwnPath() const { return GetPathName().empty() ? openingPath_ : GetPathName(); }

std::string CQMEditorDoc::FolderOf() const {
    const std::string& path = OwnPath();
    std::size_t at = path.find_last_of('\\');
    return at == std::string::npos ? std::string() : path.substr(0, at + 1);
}

bool CQMEditorDoc::IsIncludeFile(std::string_view name) const {
    // A document that names itself is not taken as an include, which would otherwise lead back
    // into the same file.
    return IsBareFileName(name) && !win::EqualNoCase(FolderOf() + std::string(name), OwnPath());
}

void CQMEditorDoc::CloseFile() {
    if (file_ != win::INVALID_HANDLE_VALUE) win::CloseHandle(file_);
    // Resetting the handle makes a second call harmless; failed opens close the file and the
    // destructor closes again.
    file_ = win::INVALID_HANDLE_VALUE;
}

void CQMEditorDoc::SetAccess(bool writable) { access_ = writable ? kReadWrite : win::GENERIC_READ; }

void CQMEditorDoc::ReadReportOptions(const std::string& path) {
    // The folder marks are searched in a lower-case copy and the offsets are used on the original
    // path, so both must have the same length.
    const std::string lower = win::LowerCase(path);
    std::int16_t type = 1;
    std::string_view mark = "\\jobs\\";
    std::size_t at = lower.find(mark);
    if (at == std::string::npos) {
        type = 2;
        mark = "\\masters\\";
        at = lower.find(mark);
    }
    if (at == std::string::npos) return;
    // For "c:\jobs\alpha\refver.rpt" the type is 1, the name passed is "alpha" and the folder
    // "c:\jobs\alpha". A file lying directly in the jobs folder has no such name, and the options
    // stay as they were.
    const std::size_t start = at + mark.size();
    const std::size_t end = path.find('\\', start);
    if (end == std::string::npos || end == start) return;
    CQmTagLibDll* tagLib = CQMEditorApp::TagLib();
    if (tagLib == nullptr) return;
    PrintFormat record{};
    tagLib->ReadPrntCnfg(type, path.substr(start, end - start).c_str(), path.substr(0, end).c_str(), &record,
                         "lastprnt.dft");
    reportOptions_ = {record.Option, record.Format};
}

void CQMEditorDoc::ClassifyFileName(const std::string& path) {
    readOnlySwitch_ = false;
    // Clearing the name makes OwnPath use the path being opened, and keeps the destructor away
    // from files if the open fails.
    SetPathName("");
    referenceFile_ = false;
    backupState_ = 0;
    SetModifiedFlag(false);
    std::string lower = win::LowerCase(path);
    std::string name = FileNameOf(lower);
    std::size_t dot = name.rfind('.');
    std::string ext = dot == std::string::npos ? "" : name.substr(dot);
    bool report = false;
    if (ext == ".log" || ext == ".rpt") {
        if (name.rfind("validationlog_", 0) == 0) {
            validationLog_ = true;
        } else if (std::size_t at = std::string(kReports).find(name + " "); at != std::string::npos) {
            // "refver.rpt" is found at offset 52, and 52 / 13 is 4, so bit 4 is set. GetLookupKind
            // turns that back into 4, whose lookup tag is RID.
            lookupKind_ |= 1 << (at / 13);
            report = true;
            ReadReportOptions(path);
        }
    }
    if (name.size() >= 5) {
        // This mark keeps BuildArticleReferences from listing the file unless it is forced to.
        referenceFile_ = ext == ".ref" || report || name == "01420.sec" || name == "01 42 00.sec" ||
                         name == "01090.sec" || name == "revref.lst";
    }
}

int CQMEditorDoc::GetValidationLogPath(const std::string& path, std::string& out, std::size_t size) {
    if (path.empty()) return 0;
    std::size_t slash = path.rfind('\\');
    if (slash == std::string::npos) {
        out = path + "validationlog_Section.log";
    } else {
        std::string name = path.substr(slash + 1);
        std::size_t dot = name.rfind('.');
        // "c:\specs\01090.sec" gives "c:\specs\validationlog_01090.log". ClassifyFileName knows a
        // log by this prefix, and the destructor deletes such a file when the document closes.
        out = path.substr(0, slash + 1) + "validationlog_" + name.substr(0, dot) + ".log";
    }
    // Leaves room for a terminator in the caller's buffer. The size must be at least 1, since size
    // - 1 would wrap at zero.
    if (out.size() >= size) out.resize(size - 1);
    return 1;
}

int CQMEditorDoc::NewFile(const std::string& path) {
    if (Frame().batch) return 0;
    std::string lower = win::LowerCase(path);
    std::size_t dot = lower.rfind('.');
    std::string ext = dot == std::string::npos ? ".sec" : lower.substr(dot);
    // A missing extension counts as ".sec", and longer ones that begin with ".sec" or ".rpt" match
    // too. The choice must come before Load and RootName, which both use it: "list.rpt" gives an
    // empty DOC element.
    tagFile_ = ext.rfind(".sec", 0) == 0 ? "SECTION.INI" : ext.rfind(".rpt", 0) == 0 ? "DOCUMENT.INI" : "OTHER.INI";
    Load(tagFile_);
    std::string begin = "<" + RootName() + ">";
    std::string end = "</" + RootName() + ">";
    if (PushTag(begin) != nullptr) InsertStringQuiet(-1, begin, true);
    if (PushTag(end) != nullptr) InsertStringQuiet(-1, end, true);
    SetAccess(true);
    SetModifiedFlag(false);
    tailoringOptions_.clear();
    headLength_ = 0;
    return 1;
}

int CQMEditorDoc::LockFile(const std::string& path) {
    if (Readable(path)) {
        // Opening without sharing fails if another program has the file open, and backups are then
        // switched off for this document. The trial handle is closed at once, or it would block
        // the real open below.
        win::HANDLE trial = win::CreateFile(path.c_str(), win::GENERIC_READ, 0, nullptr, win::OPEN_EXISTING,
                                            win::FILE_ATTRIBUTE_NORMAL, 0);
        if (trial == win::INVALID_HANDLE_VALUE) backupsEnabled_ = false;
        else win::CloseHandle(trial);
    }
    SetAccess(Writable(path));
    if (backupsEnabled_ && CheckForBackup(path) != 0) return -1;
    // Others may read the file while it is held but cannot write to it.
    file_ = win::CreateFile(path.c_str(), access_, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING,
                            win::FILE_ATTRIBUTE_NORMAL, 0);
    if (file_ != win::INVALID_HANDLE_VALUE) return OpenLength();
    const bool batchSave = Frame().batch;
    if (!IsReadOnly() && !batchSave) {
        // The second try also shares writing, which lets the file be read while another program
        // has it open for writing. It is left out in batch mode, where nobody could answer the
        // question that follows.
        file_ = win::CreateFile(path.c_str(), win::GENERIC_READ, win::FILE_SHARE_READ | win::FILE_SHARE_WRITE, nullptr,
                                win::OPEN_EXISTING, win::FILE_ATTRIBUTE_NORMAL, 0);
    }
    if (file_ == win::INVALID_HANDLE_VALUE) {
        if (!batchSave) {
            Box("Could not open file " + path + ". It may already be in use by another program.", "File Open",
                win::MB_OK | win::MB_ICONERROR);
        }
        return -1;
    }
    // Must come before the length is returned: ReadHead reopens with access_, and later edits ask
    // whether the document is read only.
    SetAccess(false);
    const std::string why = backupsEnabled_ ? "This file cannot be modified." : "This file has already been opened.";
    if (Box(why + "  You may open it for reading only, but changes you make will not be backed up "
                  "automatically.  Open file for reading only?",
            "File Open", win::MB_OKCANCEL | win::MB_ICONINFORMATION) != win::IDOK) {
        CloseFile();
        return -1;
    }
    return OpenLength();
}

// Windows reports a failed size query as all bits set, which becomes -1 here, the value that Open
// takes as a failed lock.
int CQMEditorDoc::OpenLength() const { return static_cast<int>(win::GetFileSize(file_, nullptr)); }

int CQMEditorDoc::ReadHeadBytes(SectionHead& parsed) {
    char head[kHeadBytes + 1] = {};
    win::DWORD read = 0;
    // Starts from the beginning on each call, since ReadHead may parse twice. If the read fails,
    // the count stays 0 and the parser gets an empty head.
    win::SetFilePointer(file_, 0, nullptr, 0);
    win::ReadFile(file_, head, kHeadBytes, &read, nullptr);
    return ParseFileHead(std::string_view(head, read), parsed);
}

int CQMEditorDoc::ReadHead(const std::string& path) {
    SectionHead parsed;
    headLength_ = ReadHeadBytes(parsed);
    if (headLength_ <= 0) {
        // The converter renames the file, which the open handle would prevent. The file is opened
        // again only after a conversion, and the new head is then parsed like any other.
        CloseFile();
        if (Frame().batch || OfferOtherApplication(path) == 0) return 0;
        file_ = win::CreateFile(path.c_str(), access_, win::FILE_SHARE_READ, nullptr, win::OPEN_EXISTING,
                                win::FILE_ATTRIBUTE_NORMAL, 0);
        if (file_ == win::INVALID_HANDLE_VALUE) {
            Box("Could not open file. This file may be in use already.", "File Open", win::MB_OK);
            return 0;
        }
        headLength_ = ReadHeadBytes(parsed);
        if (headLength_ <= 0) {
            CloseFile();
            Box("Error Converting File.", "File Open", win::MB_OK);
            return 0;
        }
    }
    return TakeHead(parsed);
}

int CQMEditorDoc::TakeHead(const SectionHead& parsed) {
    headIsXml_ = parsed.xml;
    // An XML head's tag file is taken as it stands, while the other form has to be known. An empty
    // name ends the open, since no tag definitions could be loaded.
    tagFile_ = parsed.xml ? parsed.tagFile : KnownTagFile(parsed.tagFile);
    if (tagFile_.empty()) {
        CloseFile();
        if (!Frame().batch) {
            char text[700];
            std::snprintf(text, sizeof text,
                          "Could not locate <%3.3s> tag reference in Quillmark file %s, which "
                          "appears to be corrupted. Deleting this file%s may resolve the problem.",
                          parsed.root.c_str(), parsed.tagFile.c_str(), " from the Windows folder");
            Box(text, "File Open", win::MB_OK | win::MB_ICONERROR);
        }
        return 0;
    }
    return 1;
}

int CQMEditorDoc::FinishLoad(const std::string& path, bool controlBytes, bool showMessages) {
    // Pairs the entries before the repair looks at them; Open reads the body with linking held
    // back, so this is where mates and parents are set.
    LinkMates();
    int repaired = RepairTagging(path, tagFile_, controlBytes ? 1 : 0);
    // A positive result means that tags were changed, so the document counts as modified unless it
    // is read only. Zero means nothing to repair, and a negative result ends the open.
    if (repaired > 0) {
        if (backupState_ == 1) backupState_ = 4;
        if (!IsReadOnly()) SetModifiedFlag(true);
    } else if (repaired == 0) {
        if (!IsReadOnly() && backupState_ != 0 && backupState_ != 2) SetModifiedFlag(true);
    } else {
        if (showMessages) {
            std::string iniPath = CQMEditorApp::MakeIniPath(tagFile_);
            const bool found = !iniPath.empty();
            char text[700];
            std::snprintf(text, sizeof text,
                          "Could not locate <%3.3s> tag reference in Quillmark file %s, which "
                          "appears to be corrupted. Deleting this file%s may resolve the problem.",
                          tagFile_.c_str(), found ? iniPath.c_str() : tagFile_.c_str(),
                          found ? "" : " from the Windows folder");
            Box(text, "File Open", win::MB_OK | win::MB_ICONERROR);
        }
        return 0;
    }
    return 1;
}

bool CQMEditorDoc::ReserveWorkBuffer(std::string& buffer) {
    // A fault that fires takes the same way out as a real allocation failure, with the message and
    // a false result.
    if (!win::fault::Fire("editor.alloc")) {
        try {
            buffer.reserve(kTailoringListSize);
            return true;
        } catch (const std::bad_alloc&) {
        }
    }
    Box("Error allocating memory for document.", "Quillmark", win::MB_OK | win::MB_ICONERROR);
    return false;
}

// A null path becomes an empty one, for which Open starts a new document.
int CQMEditorDoc::OpenFile(const char* path) { return Open(path != nullptr ? path : "", nullptr); }

int CQMEditorDoc::OpenBytes(const std::string& path, std::string_view bytes) { return Open(path, &bytes); }

int CQMEditorDoc::ReadHeadAndBody(const std::string& path, const std::string_view* bytes, bool& controlBytes) {
    // The body is read only after the head has succeeded, because the head sets its length and the
    // tag file.
    if (bytes == nullptr) return ReadHead(path) != 0 && ReadBody(path, controlBytes) != 0 ? 1 : 0;
    // Bytes held by the caller: no file is held open or backed up for them.
    backupsEnabled_ = false;
    SectionHead parsed;
    headLength_ = ParseFileHead(bytes->substr(0, kHeadBytes), parsed);
    if (headLength_ <= 0 || TakeHead(parsed) == 0) return 0;
    ReadBodyText(std::string(bytes->substr(static_cast<std::size_t>(headLength_))), controlBytes);
    return 1;
}

int CQMEditorDoc::Open(const std::string& p, const std::string_view* bytes) {
    // The open reads the tag file's settings for every element: it stamps the file once.
    const win::ReadRun reads;
    std::string names;
    // Comes first so that running out of memory leaves the document's state untouched.
    if (!ReserveWorkBuffer(names)) return 0;
    ClassifyFileName(p);
    openingPath_ = p;
    // A path that does not exist yet, or names a folder, starts a new document whose kind follows
    // from the extension. No file is locked and the path name stays empty.
    if (bytes == nullptr && (p.empty() || !Readable(p))) return NewFile(p);
    if (bytes == nullptr && LockFile(p) < 0) return 0;
    bool controlBytes = false;
    // The file's entries are paired and parented once, by FinishLoad's LinkMates.
    const auto readHeadAndBody = [&] {
        const UnlinkedAppends unlinked(*this);
        return ReadHeadAndBody(p, bytes, controlBytes);
    };
    if (readHeadAndBody() == 0 || FinishLoad(p, controlBytes, !Frame().batch) == 0) {
        CloseFile();
        // State 0 would tell the destructor to delete the '$' copy, so a failed open moves it to
        // 2, for which no backup file is touched.
        backupState_ = backupState_ == 0 ? 2 : backupState_;
        return 0;
    }
    // Counting tags works even where a revision tag has no mate. A begin tag raises the count but
    // does not get its own flag, and an end tag lowers it first, so the outer pair's tags stay
    // unflagged and what lies between is flagged. An entry can carry both flags here.
    int inAdd = 0, inDel = 0;
    TouchStructure();
    for (StackEntry* e = Head(); e != nullptr; e = e->next) {
        if (e->IsAdded()) inAdd += e->IsBegin() ? 1 : -1;
        if (e->IsDeleted()) inDel += e->IsBegin() ? 1 : -1;
        e->state &= ~(kInsideAdd | kInsideDel);
        if (inAdd > 0 && !(e->IsAdded() && e->IsBegin())) e->state |= kInsideAdd;
        if (inDel > 0 && !(e->IsDeleted() && e->IsBegin())) e->state |= kInsideDel;
    }
    RenumberParagraphs(false);
    tailoringOptions_.clear();
    // Options that did not fit the list are reported; those that did are still loaded.
    const bool listed = CollectTailoringOptions(names, kTailoringListSize) != 0;
    if (!listed) ReportTailoringFailure("list");
    // Loading goes on with a partial list, but its failure is reported only when listing
    // succeeded, so the user sees one message and not two.
    if (LoadTailoringOptions(names, false) == 0 && listed) ReportTailoringFailure("load");
    // Set last, since from here on the destructor may delete or replace the file of this name.
    SetPathName(p);
    return 1;
}

namespace {

// The title of the program "open" starts for a file, without its extension; empty when
// there is none.
std::string ProgramTitle(const std::string& file) {
    char program[win::MAX_PATH] = {};
    // FindExecutable signals failure with values up to 32, not with zero.
    if (win::FindExecutable(file.c_str(), nullptr, program) <= 32) return {};
    std::string title = FileNameOf(program);
    return title.substr(0, title.rfind('.'));
}

}  // namespace

int CQMEditorDoc::OfferOtherApplication(const std::string& path) {
    std::string program = ProgramTitle(path);
    // The editor itself, or a file that is a program, is no other application.
    if (program.empty() || win::EqualNoCase(program, "QMEditor") ||
        win::EqualNoCase(program, FileNameOf(path).substr(0, FileNameOf(path).rfind('.')))) {
        // Asks for the program that opens text files, and falls back on Notepad if none is
        // registered.
        program = ProgramTitle("temp.txt");
        if (program.empty()) program = "Notepad";
    }
    int kind = 0;
    CCnvtEdit dialog(path, &kind, program);
    if (ui::ShowModal(dialog) != win::IDOK) return 0;
    dialog.OnOK();
    // The dialog writes its choice through the pointer. Only a conversion returns non-zero, which
    // makes ReadHead try the file again; handing it to another program ends the open here.
    if (kind != 0) return ConvertPlainFile(path, kind);
    if (win::OpenWithOtherApplication(path.c_str()) <= 32) {
        Box("Could not open this file with another application.", "File Open", win::MB_OK);
    }
    return 0;
}

int CQMEditorDoc::ConvertPlainFile(const std::string& path, int kind) {
    std::string lower = win::LowerCase(path);
    std::size_t dot = lower.rfind('.');
    std::size_t slash = lower.rfind('\\');
    // The backup must not get the file's own name: "notes.txt" gives "notes.bak", but "notes.bak"
    // gives "notes.bak.bak". A dot in a folder name is no extension, so "c:\a.b\notes" gives
    // "c:\a.b\notes.bak".
    std::string backup =
        (dot == std::string::npos || (slash != std::string::npos && dot < slash) || lower.substr(dot) == ".bak")
            ? lower + ".bak"
            : lower.substr(0, dot) + ".bak";
    if (win::GetFileAttributes(backup.c_str()) != win::INVALID_FILE_ATTRIBUTES) {
        if (Box("Quillmark needs to make a backup copy of the file, but a backup file (" + backup +
                    ") already exists. Would you like to overwrite this file?",
                "File Open", win::MB_YESNO | win::MB_ICONWARNING) != win::IDYES) {
            return 0;
        }
        // MoveFile fails when the target exists, so the old backup has to go first.
        win::DeleteFile(backup.c_str());
    }
    // From here the original is found under the backup name, and the text is read from there.
    if (!win::MoveFile(path.c_str(), backup.c_str())) return 0;
    std::optional<std::string> text = win::ReadFileBytes(backup);
    if (!text) return 0;
    // Kinds count from 1, and values outside 1 to 3 are pulled to the nearest. This must be set
    // before HeadText and RootName are called, so that head and end tag agree.
    tagFile_ = kTagFiles[std::clamp(kind, 1, 3) - 1];
    const int tabs =
        std::min(tagformat::ReadTabBlanks(CQMEditorApp::ResolveFile(tagFile_), tagformat::kDefaultTabBlanks), 514);
    std::string out = HeadText(Options().useXmlFormat != 0, true);
    for (char c : *text) {
        // The test for c >= 0 matters where char is signed: accented letters above 127 are
        // negative there and would otherwise turn into blanks.
        if (c >= 0 && c <= 4) out += ' ';
        else if (c == '\t') out.append(static_cast<std::size_t>(tabs), ' ');
        else if (c == '\r') out += "\x14\r";
        else out += c;
    }
    out += "\x14</" + RootName() + ">\x14\r";
    return win::ReplaceFileBytes(path, out) ? 1 : 0;
}

}  // namespace editor
