/*
 * Runs the editor from start to end: it registers the libraries with the model, prepares settings,
 * and opens, saves and closes documents. InitInstance sets everything up in a fixed order and then
 * sends the command line's file through OpenDocumentFile, which picks a template, builds the
 * document in CreateDocument and, in a batch run, searches, replaces or saves and closes it again.
 * Each open document lives in one slot of documents_ together with its optional view and its
 * template, and CloseDocument is what takes it out. The frame is borrowed, not owned, and has to
 * be set before any document is created.
 */
#include "editor/shell/editor_application.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "editor/shell/frame_helpers.h"
#include "editor/table/qm_cug_grid.h"
#include "libs/common/format.h"
#include "platform/cp1252.h"
#include "platform/fault.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/ui.h"

namespace editor::shell {

namespace {

constexpr const char* kFrontEnd = "FrontEnd";
constexpr const char* kSettings = "Settings";
constexpr std::size_t kIniFolderMax = 280;

// Set by the application's constructor and cleared by its destructor, so TheApp answers null
// outside that span.
CQMEditorApp*& App() {
    static CQMEditorApp* app = nullptr;
    return app;
}

bool FolderExists(const std::string& folder) {
    const win::DWORD attributes = win::GetFileAttributes(folder.c_str());
    // The invalid value has every bit set, so the directory bit alone would also report a missing
    // path as a folder.
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

CQMEditorApp* TheApp() { return App(); }

EditorFrame::~EditorFrame() {
    // The frame's values are withdrawn only if they are still the registered ones, so a frame that
    // dies late doesn't unregister its successor.
    if (MainFrame() == &values) SetMainFrame(nullptr);
}

bool EditorFrame::Create(const std::string& commandLine, CQmTagLibDll& tagLib) {
    // The model reads the options through the application's tag library.
    editor::CQMEditorApp::SetTagLib(&tagLib);
    // The switches come first because the values below are copied from them. The batch override of
    // validate has to follow LoadOptions, which fills the same options.
    ParseCommandLine(commandLine, switches);
    values.numberingStyle = switches.m_nNumberingStyle;
    values.batch = switches.m_bBatchRun;
    LoadOptions(values.options);
    addresses = LoadWebAddresses();
    // An unattended run never validates on saving.
    if (switches.m_bBatchRun) values.options.validate = 0;
    SetMainFrame(&values);
    return true;
}

CQMEditorApp::CQMEditorApp() {
    // The model is handed pointers to members of this object, which is why the destructor takes
    // each of them back.
    App() = this;
    SetPrep(&prep_);
    SetFiles(&files_);
    SetSpellEngine(&spellEngine_);
}

// Documents are closed here without a question about unsaved changes. This happens while
// templates_ still exists, because CloseDocument reaches into the owning template.
CQMEditorApp::~CQMEditorApp() {
    // The frame may be gone already; the documents close without it.
    frame_ = nullptr;
    while (!documents_.empty()) CloseDocument(documents_.back().doc.get());
    SetFiles(nullptr);
    SetSpellEngine(nullptr);
    SetPrep(nullptr);
    SetTagLib(nullptr);
    SetIniFolder({});
    if (App() == this) App() = nullptr;
}

// The buffer has one zeroed byte beyond the size passed on, so the text is terminated even when
// all of it is filled. A missing setting and an empty one both come back as an empty string.
std::string CQMEditorApp::ReadSetting(const char* name, int size) {
    std::vector<char> buf(static_cast<std::size_t>(size) + 1, '\0');
    if (tagLib_.ReadRegistryString(kFrontEnd, kSettings, name, buf.data(), size) == 0) return {};
    return std::string(buf.data());
}

void CQMEditorApp::InitIniFolder() {
    std::string folder = ReadSetting("Ini Files Path", kIniFolderMax);
    if (folder.empty()) {
        char path[kIniFolderMax + 1] = {};
        // The call is made for its effect on the setting, which is read again right after; the
        // returned path itself is not used.
        tagLib_.GetIniPath("section.ini", path, sizeof path);
        folder = ReadSetting("Ini Files Path", kIniFolderMax);
    }
    // A folder that doesn't exist is created; if it still isn't there afterwards, the core is
    // given an empty folder instead of an unusable one.
    if (!folder.empty() && !FolderExists(folder)) {
        tagLib_.QMMakePath(folder.c_str());
        if (!FolderExists(folder)) folder.clear();
    }
    // The core keeps the folder without its backslash and adds one when it joins a name.
    while (!folder.empty() && folder.back() == '\\') folder.pop_back();
    SetIniFolder(folder);
}

void CQMEditorApp::InitHelpAndRecentFiles() {
    helpFile_ = win::ProgramFolder() + "\\WebHelp\\qm4.htm";
    // Fills the registry's recent list from the older ini file, File1 from PREV0 up to File5 from
    // PREV4. The first registry entry that already holds a path stops the copying. InitInstance
    // calls this before recentFiles_.Read, so the copied entries are seen in the same start.
    for (int i = 1; i <= 5; ++i) {
        const std::string name = qmcommon::Format("File%d", i);
        char value[300] = {};
        if (tagLib_.ReadRegistryString("QMEditor", "Recent File List", name.c_str(), value, sizeof value) != 0 &&
            value[0] != '\0') {
            return;
        }
        const std::string key = qmcommon::Format("PREV%d", i - 1);
        const std::string previous = GetProfileString("PREVFILE", key.c_str(), "", 300, "QUILLSGML.INI");
        if (!previous.empty()) {
            tagLib_.WriteRegistryString("QMEditor", "Recent File List", name.c_str(), previous.c_str());
        }
    }
}

// The order of the steps counts: templates_ and frame_ must be set before OpenDocumentFile, which
// uses both, and the frame's Create must have read the switches that decide between a windowed and
// a batch run.
bool CQMEditorApp::InitInstance(EditorFrame& frame, const std::string& commandLine) {
    SetMainFrame(nullptr);
    SetTagLib(&tagLib_);
    // Tables of the documents opened from here are edited as grids.
    editor::table::InstallGridMaker();
    InitIniFolder();
    LoadIconColors();
    InitHelpAndRecentFiles();
    recentFiles_.Read();
    templates_ = MakeTemplates();
    frame_ = &frame;
    if (!frame.Create(commandLine, tagLib_)) return false;
    const std::string path = CommandLinePath(commandLine);
    // No document means the start is over: either the file did not open, or a batch run has
    // finished its work and closed it.
    if (!path.empty() && OpenDocumentFile(path) == nullptr) return false;
    if (!frame.switches.m_bBatchRun) frame.Show();
    return true;
}

// Writes to open only when the file is already open, so the caller must set it to null first. The
// result is null only when there are no templates.
CQMMultiDocTemplate* CQMEditorApp::TemplateFor(const std::string& path, CQMEditorDoc** open) const {
    CQMMultiDocTemplate* best = nullptr;
    int bestConfidence = kNoAttempt;
    for (const auto& t : templates_) {
        CQMEditorDoc* doc = nullptr;
        const int confidence = t->MatchDocType(path, &doc);
        if (confidence == kAlreadyOpen) {
            *open = doc;
            return t.get();
        }
        // The strict comparison keeps the earliest of equal answers. For "a.rpt" the templates
        // answer 3, 4, 3 and the second wins; for "a.txt" they answer 3, 3, 3 and the first wins.
        if (confidence > bestConfidence) {
            bestConfidence = confidence;
            best = t.get();
        }
    }
    return best;
}

CQMEditorApp::OpenDocument* CQMEditorApp::Find(const CQMEditorDoc* doc) {
    for (OpenDocument& d : documents_) {
        if (d.doc.get() == doc) return &d;
    }
    return nullptr;
}

// Null covers both an unknown document and one without a plain view; RunRegistrySearch relies on
// this to skip windowed documents.
ShellView* CQMEditorApp::ViewOf(const CQMEditorDoc* doc) const {
    for (const OpenDocument& d : documents_) {
        if (d.doc.get() == doc) return d.view.get();
    }
    return nullptr;
}

// The list is a copy, so a caller's loop survives changes to documents_, but a pointer in it
// dangles once its document is closed.
std::vector<CQMEditorDoc*> CQMEditorApp::Documents() const {
    std::vector<CQMEditorDoc*> docs;
    for (const OpenDocument& d : documents_) docs.push_back(d.doc.get());
    return docs;
}

// Only an already-open answer counts here; how well the extension fits is ignored. An empty path
// finds nothing.
CQMEditorDoc* CQMEditorApp::FindOpenDocument(const std::string& path) const {
    for (const auto& t : templates_) {
        CQMEditorDoc* doc = nullptr;
        if (t->MatchDocType(path, &doc) == kAlreadyOpen) return doc;
    }
    return nullptr;
}

// Closes without asking about changes; CloseDocumentFile does the asking. A pointer that isn't in
// the list is only compared, never followed. The frame hears of the closing while the document is
// still whole, the template and the view are detached next, and the erase destroys the document,
// so the caller's pointer is dead afterwards.
void CQMEditorApp::CloseDocument(CQMEditorDoc* doc) {
    auto it =
        std::find_if(documents_.begin(), documents_.end(), [doc](const OpenDocument& d) { return d.doc.get() == doc; });
    if (it == documents_.end()) return;
    if (frame_ != nullptr) frame_->DocumentClosing(*doc);
    it->owner->RemoveDocument(doc);
    doc->SetView(nullptr);
    documents_.erase(it);
}

// The slot stays local until the file is read or the new document is made, so a failure destroys
// it with nothing to undo in the template, the list or the frame.
CQMEditorDoc* CQMEditorApp::CreateDocument(CQMMultiDocTemplate& owner, const char* path) {
    OpenDocument slot;
    slot.doc = std::make_unique<CQMEditorDoc>();
    slot.owner = &owner;
    // The one place where a document gets its view: an unattended run searches and saves
    // through the plain view; a windowed run's document window makes the editor's view
    // once the file is read.
    if (frame_->switches.m_bBatchRun) {
        slot.view = std::make_unique<ShellView>(*slot.doc, frame_->switches);
        slot.doc->SetView(slot.view.get());
    }
    if ((path != nullptr ? slot.doc->OnOpenDocument(path) : slot.doc->OnNewDocument()) == 0) return nullptr;
    CQMEditorDoc* doc = slot.doc.get();
    // The count is shared by all templates and rises only on success: a first new section file is
    // "00001", and a document file made next is "doc2".
    if (path == nullptr) doc->SetTitle(owner.GetDocString(1) + std::to_string(++untitledCount_));
    owner.AddDocument(doc);
    // Moving the slot moves only the owning pointers, so doc still points at the same object. The
    // slot is in the list before the frame is told, so lookups made from there find it.
    documents_.push_back(std::move(slot));
    frame_->DocumentOpened(*doc, owner);
    return doc;
}

CQMEditorDoc* CQMEditorApp::OpenDocumentFile(const std::string& path) {
    CQMEditorDoc* open = nullptr;
    CQMMultiDocTemplate* owner = TemplateFor(path, &open);
    // A file that is already open is returned as it stands: it is not read again, and the recent
    // list and the batch work are skipped.
    if (open != nullptr) return open;
    if (owner == nullptr) return nullptr;
    CQMEditorDoc* doc = CreateDocument(*owner, path.c_str());
    if (doc == nullptr) return nullptr;
    // The folder is kept without its backslash: "C:\jobs\a.sec" gives "C:\jobs", and a bare file
    // name clears it. The file prompts start from here.
    const std::size_t slash = path.rfind('\\');
    m_strLastFolder = slash == std::string::npos ? std::string() : path.substr(0, slash);

    // An empty document counts as a failed open. It is already registered by now, so it has to go
    // through CloseDocument, and the message is built first because it takes the path from the
    // document.
    if (doc->Length() == 0) {
        std::string message = "Unable to open document";
        if (!doc->GetPathName().empty()) message += " " + doc->GetPathName();
        message += ".";
        CloseDocument(doc);
        ui::ShowMessage(message, "File Open Error", win::MB_OK | win::MB_ICONERROR);
        return nullptr;
    }
    const FrameSwitches& s = frame_->switches;
    if (!s.m_bBatchRun) recentFiles_.Add(doc->GetPathName());
    if (!s.m_bBatchSave && !s.m_bBatchSearch && !s.m_bBatchReplace) return doc;
    // A replace is saved even without the save switch, whatever the search found; a search alone
    // saves nothing. The document is closed in each case, which is why null is returned even after
    // success.
    if (s.m_bBatchSearch || s.m_bBatchReplace) RunRegistrySearch(doc, s.m_bBatchReplace);
    if (s.m_bBatchSave || s.m_bBatchReplace) doc->OnSaveDocument(doc->GetPathName().c_str());
    CloseDocument(doc);
    frame_->PostClose();
    return nullptr;
}

void CQMEditorApp::OnFileOpen() {
    if (!m_strLastFolder.empty() && !FolderExists(m_strLastFolder)) m_strLastFolder.clear();
    std::string path;
    // The limit of 261 leaves room for a path of up to 260 characters.
    if (!PromptForFileName(path, 261, "Open", "", m_strLastFolder, 0, false)) return;
    const std::string folder = path.substr(0, path.rfind('\\'));
    // A folder with "\masters" anywhere in it, in any case, is not a job: "D:\Masters\A" passes 0
    // to the library.
    const bool isJob = win::LowerCase(folder).find("\\masters") == std::string::npos;
    const int prefs = tagLib_.GetProjectViewPrefs(folder.c_str(), isJob ? 1 : 0);
    // This refers to the frame's own value, the one registered with the model, so the style holds
    // while the file is being read. It is put back afterwards whether or not the file opened.
    int& style = frame_->values.numberingStyle;
    const int previous = style;
    style = (prefs & 0x8000) != 0 ? 12 : 2;
    OpenDocumentFile(path);
    style = previous;
}

CQMEditorDoc* CQMEditorApp::OnFileNew(CQMMultiDocTemplate& owner) {
    if (frame_->switches.m_bNoNewOrSaveAs) return nullptr;
    return CreateDocument(owner, nullptr);
}

bool CQMEditorApp::OnFileSaveAs(CQMEditorDoc& doc) {
    if (frame_->switches.m_bNoNewOrSaveAs) return false;
    const std::string& current = doc.GetPathName();
    const std::size_t slash = current.rfind('\\');
    // "C:\jobs\a.sec" proposes "a.sec" in "C:\jobs"; an untitled document proposes its title in
    // the last folder used.
    std::string name = current.empty() ? doc.GetTitle() : current.substr(slash == std::string::npos ? 0 : slash + 1);
    const std::string folder = slash == std::string::npos ? m_strLastFolder : current.substr(0, slash);
    if (!PromptForFileName(name, 261, "Save As", "", folder,
                           win::OFN_HIDEREADONLY | win::OFN_OVERWRITEPROMPT | win::OFN_PATHMUSTEXIST, true)) {
        return false;
    }
    // Another window's file stays whole, as its open handle keeps it on Windows.
    const CQMEditorDoc* holder = FindOpenDocument(name);
    // The document may be saved over its own file; only a different holder, under any template,
    // stops it.
    if (holder != nullptr && holder != &doc) {
        ui::ShowMessage("Error Saving File.", "File Save", win::MB_OK | win::MB_ICONERROR);
        return false;
    }
    if (doc.OnSaveDocument(name.c_str()) == 0) return false;
    recentFiles_.Add(doc.GetPathName());
    return true;
}

bool CQMEditorApp::OnFileSave(CQMEditorDoc& doc) {
    if (doc.GetPathName().empty()) return OnFileSaveAs(doc);
    return doc.OnSaveDocument(doc.GetPathName().c_str()) != 0;
}

CQMEditorDoc* CQMEditorApp::OpenRecentFile(std::size_t index) {
    if (index >= recentFiles_.Entries().size()) return nullptr;
    CQMEditorDoc* doc = OpenDocumentFile(recentFiles_.Entries()[index]);
    // An open that fails returns before the recent list is changed, so the index still names the
    // failed entry.
    if (doc == nullptr) recentFiles_.Remove(index);
    return doc;
}

// True means the file is not open any more, so an empty path or a file that was never open also
// succeeds.
bool CQMEditorApp::CloseDocumentFile(const std::string& path) {
    if (path.empty()) return true;
    CQMEditorDoc* doc = FindOpenDocument(path);
    if (doc == nullptr) return true;
    // While SaveAllModified has its flag set, an open file is not closed from here.
    if (m_bSavingAll) return false;
    try {
        if (doc->IsModified()) {
            const int answer = ui::ShowMessage("Save changes to " + doc->GetTitle() + "?", "QMEditor",
                                               win::MB_YESNOCANCEL | win::MB_ICONWARNING);
            if (answer == win::IDCANCEL) return false;
            // Answering No falls through to the close and drops the changes; a failed save keeps
            // the document open.
            if (answer == win::IDYES && doc->OnSaveDocument(doc->GetPathName().c_str()) == 0) return false;
        }
        // Throws into the handler below, so an injected failure ends like a real one, with the
        // message and false. It fires before CloseDocument, so the document stays open.
        if (win::fault::Fire("editor.close")) throw std::runtime_error("the close failed");
        CloseDocument(doc);
        return true;
    } catch (const std::exception&) {
        ui::ShowMessage("Unable to close file " + path + ".", "Closing File", win::MB_OK | win::MB_ICONINFORMATION);
        return false;
    }
}

// Asks about each modified document and stops at the first Cancel or failed save; documents saved
// before that stay saved. Nothing is closed here.
bool CQMEditorApp::SaveAllModified() {
    m_bSavingAll = true;
    bool ok = true;
    for (CQMEditorDoc* doc : Documents()) {
        if (!doc->IsModified()) continue;
        const int answer = ui::ShowMessage("Save changes to " + doc->GetTitle() + "?", "QMEditor",
                                           win::MB_YESNOCANCEL | win::MB_ICONWARNING);
        if (answer == win::IDCANCEL || (answer == win::IDYES && doc->OnSaveDocument(doc->GetPathName().c_str()) == 0)) {
            ok = false;
            break;
        }
    }
    // After success the flag stays set, so CloseDocumentFile goes on refusing open files; a
    // cancelled or failed round clears it.
    m_bSavingAll = ok;
    return ok;
}

void CQMEditorApp::RunRegistrySearch(CQMEditorDoc* doc, bool replace) {
    // "0" stands unless a search succeeds, and each path reaches the write at the end, so a
    // missing view or an empty search text is answered as well.
    const char* result = "0";
    ShellView* view = doc != nullptr ? ViewOf(doc) : nullptr;
    const std::string search = view != nullptr ? ReadSetting("LastSearch", 300) : std::string();
    if (!search.empty()) {
        // The switches are stored as text; a missing one reads as empty, which atoi turns into 0,
        // meaning off.
        const bool ignoreCase = std::atoi(ReadSetting("Ignore Upper and Lower", 9).c_str()) != 0;
        const bool wholeWord = std::atoi(ReadSetting("Search Whole Word", 9).c_str()) != 0;
        std::string replacement;
        bool mark = false;
        bool go = true;
        if (replace) {
            char value[301] = {};
            // Read directly and not through ReadSetting, which can't tell an empty text from a
            // missing one. Here a nonzero return lets an empty replacement through, while a return
            // of 0 cancels the replace.
            go = tagLib_.ReadRegistryString(kFrontEnd, kSettings, "LastReplace", value, 300) != 0;
            replacement = value;
            mark = std::atoi(ReadSetting("Mark Revisions", 9).c_str()) != 0;
        }
        if (go) {
            ShowAllHidden(*doc);
            int found = 0;
            if (replace) {
                // Marking follows the stored setting only during the replace; the document's own
                // state is put back before it is saved.
                const bool before = doc->RevisionMarking();
                doc->SetRevisionMarking(mark);
                doc->MarkRevisionRanges();
                found = view->ReplaceString(search, replacement, wholeWord, ignoreCase, false, true, true, false);
                doc->SetRevisionMarking(before);
            } else {
                found = view->FindString(search, wholeWord, ignoreCase, true, true, false);
            }
            // Only a return of exactly 1 is reported as found.
            if (found == 1) result = "1";
        }
    }
    tagLib_.WriteRegistryString(kFrontEnd, kSettings, "SearchResult", result);
}

}  // namespace editor::shell
