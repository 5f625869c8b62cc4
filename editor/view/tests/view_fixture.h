#pragma once
// A document opened in a sandbox and shown by a view on the recording surface (every
// glyph 6 by 12), zoomed to 72 so logical units are device units.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "editor/core/qm_editor_doc.h"
#include "editor/core/tests/editor_fixture.h"
#include "editor/view/qm_editor_view.h"
#include "platform/gdi/recording_surface.h"
#include "platform/paths.h"

namespace editor_view_test {

// The process's current folder set to a folder of the sandbox for a test's time (the editor
// keeps its known tailoring option names there), the one before put back at the end.
class CurrentFolder {
public:
    explicit CurrentFolder(const char* folder) {
        char old[win::MAX_PATH + 1] = {};
        win::GetCurrentDirectory(sizeof old, old);
        old_ = old;
        set_ = win::SetCurrentDirectory(folder);
    }
    ~CurrentFolder() { win::SetCurrentDirectory(old_.c_str()); }
    CurrentFolder(const CurrentFolder&) = delete;
    CurrentFolder& operator=(const CurrentFolder&) = delete;
    bool Set() const { return set_; }

private:
    std::string old_;
    bool set_ = false;
};

constexpr const char* kSectionPath = "C:\\Jobs\\VIEW.SEC";
constexpr const char* kSectionHead = "<!DOCTYPE SEC SYSTEM \"SECTION.INI\">";

class ViewTest : public editor_test::EditorSandboxTest {
protected:
    void SetUp() override {
        EditorSandboxTest::SetUp();
        InstallTagFiles();
        frame.options.useXmlFormat = 0;
        editor::SetMainFrame(&frame);
        std::filesystem::create_directories(box.HostOf("C:\\Jobs"));
    }
    void TearDown() override {
        view.reset();
        doc.reset();
        editor::SetMainFrame(nullptr);
        EditorSandboxTest::TearDown();
    }
    // Opens the body as a section and shows it; `tags` turns Tags on before layout.
    void Show(const std::string& body, bool tags = false, int width = 600, int height = 240) {
        Show(body, editor::view::DisplayOptions{tags ? 1 : 0}, width, height);
    }
    void Show(const std::string& body, const editor::view::DisplayOptions& options, int width, int height,
              const char* path = kSectionPath) {
        view.reset();
        testkit::Sandbox::WriteHost(box.HostOf(path), std::string(kSectionHead) + body);
        doc = std::make_unique<editor::CQMEditorDoc>();
        ASSERT_EQ(1, doc->OpenFile(path));
        host = std::make_unique<editor::view::BareViewHost>(win::gdi::MakeRecordingSurface(drawn), width, height);
        view = std::make_unique<editor::view::CQMEditorView>();
        ASSERT_TRUE(view->OnInitialUpdate(*doc, *host));
        view->OnViewZoomOut();
        view->OnViewZoomOut();
        view->Options() = options;
        view->ApplyViewFilters(true);
        view->ReformatFrom(0);
        drawn.clear();
    }
    // One line per display line: page flag, page, row, table line, start x, height and
    // the line's text with tags as <NAME>, returns as "\n", reserved table lines as "#".
    std::string Lines() {
        std::string out;
        const editor::LineTable& t = view->Lines();
        for (int i = 0; i < t.Count(); ++i) {
            const editor::LineEntry& e = t[i];
            char head[96];
            std::snprintf(head, sizeof head, "%d p%d r%d t%d x%d h%d j%d|", e.pageFlag, e.pageNumber, e.row,
                          e.tableLine, e.startX, e.height, e.justification);
            out += head + Readable(t.StartOffset(i), e.endOffset) + "\n";
        }
        return out;
    }
    std::string Readable(int from, int to) {
        std::string out;
        const char* text = doc->Text();
        for (int p = from; p < to; ++p) {
            if (editor::IsMarkerByte(text[p])) {
                editor::StackEntry* e = editor::DecodeMarker(text + p);
                out += e != nullptr ? e->FormatTag(false) : "<?>";
                p += editor::kMarkerLength - 1;
            } else if (text[p] == editor::kLineBreak) {
                out += "\\n";
            } else if (text[p] == editor::kTableLine) {
                out += "#";
            } else if (text[p] == editor::kTab) {
                out += "\\t";
            } else {
                out += text[p];
            }
        }
        return out;
    }
    // The body as written with every hidden tag shown, as a save writes it.
    std::string Written() {
        const editor::view::DisplayOptions shown = view->Options();
        view->Options() = editor::view::DisplayOptions{0, 1, 1, 3};
        view->ApplyViewFilters(true);
        std::string out;
        doc->WriteBody(out, 0, 0);
        view->Options() = shown;
        view->ApplyViewFilters(true);
        return out.substr(out.find("<SEC>"));
    }
    // A tag text names the offset of that begin or end tag's first marker.
    int Place(const std::string& text) {
        if (text.empty() || text[0] != '<') return At(text);
        for (int p = 0; p < doc->Length(); ++p) {
            if (!editor::IsMarkerByte(doc->Text()[p])) continue;
            editor::StackEntry* e = editor::DecodeMarker(doc->Text() + p);
            if (e != nullptr && e->FormatTag(false) == text) return p;
            p += editor::kMarkerLength - 1;
        }
        return -1;
    }
    // The offset of the first occurrence of a text.
    int At(const std::string& text) { return static_cast<int>(doc->View().find(text)); }

    editor::MainFrameValues frame;
    std::string drawn;
    std::unique_ptr<editor::CQMEditorDoc> doc;
    std::unique_ptr<editor::view::BareViewHost> host;
    std::unique_ptr<editor::view::CQMEditorView> view;
};

}  // namespace editor_view_test
