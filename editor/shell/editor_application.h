#pragma once
// The editor's application object: the library bindings, the settings folder, the
// three document templates, the open documents with their views, the start of the
// program and the unattended runs that the explorer's search and replace ask for.
#include <memory>
#include <string>
#include <vector>

#include "editor/core/editor_app.h"
#include "editor/core/library_bindings.h"
#include "editor/core/main_frame_values.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/spell_engine.h"
#include "editor/shell/command_line.h"
#include "editor/shell/doc_template.h"
#include "editor/shell/orxl_update.h"
#include "editor/shell/recent_files.h"
#include "editor/shell/shell_view.h"
#include "editor/shell/web_addresses.h"

namespace editor::shell {

// What the application asks of its main frame: the Qt window, or the frame without a
// window of an unattended run.
class EditorFrame {
public:
    virtual ~EditorFrame();

    // Reads the switches of the command line and the editor options; false fails the start.
    virtual bool Create(const std::string& commandLine, CQmTagLibDll& tagLib);
    // Shows the main window (never in an unattended run).
    virtual void Show() {}
    // A document was opened: its child window is made with the editor's view (none in an
    // unattended run), or it is about to be closed.
    virtual void DocumentOpened(CQMEditorDoc&, const CQMMultiDocTemplate&) {}
    virtual void DocumentClosing(CQMEditorDoc&) {}
    // Ends the program once the current work is done.
    virtual void PostClose() {}

    FrameSwitches switches;
    MainFrameValues values;
    WebAddresses addresses;
};

class CQMEditorApp : public editor::CQMEditorApp {
public:
    CQMEditorApp();
    ~CQMEditorApp();

    // The start: settings folder, icons, recent files, templates, the main frame, the
    // file of the command line (an unattended run does its work there and ends). False
    // when the program is to end.
    bool InitInstance(EditorFrame& frame, const std::string& commandLine);

    // Opens a file under the template that claims it, or finds it already open; null when
    // it did not open or an unattended run has ended with it.
    CQMEditorDoc* OpenDocumentFile(const std::string& path);
    CQMEditorDoc* FindOpenDocument(const std::string& path) const;
    // Closes the document after the save-modified question; false when it stays open.
    bool CloseDocumentFile(const std::string& path);
    // File Open: the file prompt from the last folder, then the file opened with the
    // paragraph numbering of its project.
    void OnFileOpen();
    // File New under a template: an untitled document named after the template's document
    // name and a count ("00001"); null with "/e" or when it could not be made.
    CQMEditorDoc* OnFileNew(CQMMultiDocTemplate& owner);
    // File Save As: the Save dialog proposing the document's file name in its folder, then
    // the document saved under the chosen path and moved to it. False when cancelled,
    // refused ("/e", a file another window holds) or not saved.
    bool OnFileSaveAs(CQMEditorDoc& doc);
    // File Save: the document's own path, or Save As for an untitled document.
    bool OnFileSave(CQMEditorDoc& doc);
    // Opens an entry of the recent-file list; an entry that does not open leaves the list.
    CQMEditorDoc* OpenRecentFile(std::size_t index);
    const RecentFileList& RecentFiles() const { return recentFiles_; }
    void CloseDocument(CQMEditorDoc* doc);
    // The search or replace of the explorer's request, answered in "SearchResult".
    void RunRegistrySearch(CQMEditorDoc* doc, bool replace);

    void InitIniFolder();
    void InitHelpAndRecentFiles();
    // Asks the documents of every template to save their changes.
    bool SaveAllModified();

    // The plain view of an unattended run's document; null in a windowed run.
    ShellView* ViewOf(const CQMEditorDoc* doc) const;
    const std::vector<std::unique_ptr<CQMMultiDocTemplate>>& Templates() const { return templates_; }
    CQmTagLibDll& TagLib() { return tagLib_; }
    CQmHtmHlpDll& Help() { return help_; }
    CQMExtendCalls& Extend() { return extendCalls_; }
    EditorFrame* Frame() const { return frame_; }
    const std::string& HelpFile() const { return helpFile_; }
    std::vector<CQMEditorDoc*> Documents() const;

    std::string m_strLastFolder;
    bool m_bSavingAll = false;
    int m_nChildFrames = 0;

private:
    // The document windows as the model asks for them (the validation log's).
    class Files : public editor::DocumentFiles {
    public:
        explicit Files(CQMEditorApp& app) : app_(app) {}
        bool CloseDocumentFile(const std::string& path) override { return app_.CloseDocumentFile(path); }
        void OpenDocumentFile(const std::string& path) override { app_.OpenDocumentFile(path); }
        std::vector<CQMEditorDoc*> OpenDocuments() const override {
            std::vector<CQMEditorDoc*> docs;
            for (const OpenDocument& open : app_.documents_) docs.push_back(open.doc.get());
            return docs;
        }

    private:
        CQMEditorApp& app_;
    };
    struct OpenDocument {
        std::unique_ptr<CQMEditorDoc> doc;
        std::unique_ptr<ShellView> view;
        CQMMultiDocTemplate* owner = nullptr;
    };
    std::string ReadSetting(const char* name, int size);
    CQMMultiDocTemplate* TemplateFor(const std::string& path, CQMEditorDoc** open) const;
    // Makes a document under the template, read from the path or new without one, and
    // gives it its window.
    CQMEditorDoc* CreateDocument(CQMMultiDocTemplate& owner, const char* path);
    OpenDocument* Find(const CQMEditorDoc* doc);

    CQmTagLibDll tagLib_;
    CQmPrep32Dll prep_;
    CQmPrint32Dll print_;
    CQMExtendDll extend_;
    CSpellEngineDll spell_;
    SpellEngine spellEngine_{spell_};
    CQmHtmHlpDll help_;
    CQMExtendCalls extendCalls_{extend_};
    std::vector<std::unique_ptr<CQMMultiDocTemplate>> templates_;
    std::vector<OpenDocument> documents_;
    RecentFileList recentFiles_{tagLib_};
    int untitledCount_ = 0;
    EditorFrame* frame_ = nullptr;
    std::string helpFile_;
    Files files_{*this};
};

// The application object of the running program; null outside it.
CQMEditorApp* TheApp();

}  // namespace editor::shell
