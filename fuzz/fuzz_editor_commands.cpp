// The view's commands over a section of any bytes: Replace All with texts from the input,
// Bracket Replacement with a chooser that answers from the input, a revision command,
// Remove Tags at a caret the input places, Change Case over a selection, or the paths its
// section references and a log line name.
// The tagging must stay whole (every marker's entry, every element's mate and its marker
// present), the text written, read again and written must give the same bytes, and a link
// path that is not refused must name a section in the document's own folder or an
// existing file.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "editor/view/bracket_dialog.h"
#include "editor/view/qm_editor_view.h"
#include "fuzz/editor_world.h"
#include "platform/files.h"
#include "platform/gdi/recording_surface.h"

namespace {

using namespace editor::view;

constexpr const char* kPath = "C:\\Fuzz\\f.sec";
// The text written goes to a file of its own: the open document keeps its file locked.
constexpr const char* kWrittenPath = "C:\\Fuzz\\w.sec";
constexpr int kMaxDialogs = 8;
constexpr int kRevisionCommands[] = {34116, 34118, 34120};

std::uint8_t g_choice = 0;
int g_dialogs = 0;

void SetUp() {
    static bool done = false;
    if (done) return;
    done = true;
    qmfuzz::EditorWorld();
    // The batch handler does not run forms: the chooser answers as it is made.
    SetBracketDialogMaker([](BracketScanState& state, std::vector<std::string> items, bool canUndo) {
        auto dialog = std::make_unique<CBracket>(state, std::move(items), canUndo);
        if (++g_dialogs > kMaxDialogs) {
            dialog->OnClose();
            return dialog;
        }
        const int mode = g_choice & 3;
        if (mode != kModeNewText) dialog->SetMode(mode);
        dialog->Choose(std::vector<bool>(dialog->Items().size(), (g_choice & 4) != 0));
        if (mode == kModeNewText) dialog->newText = "new";
        if ((g_choice & 8) != 0) dialog->OnIgnore();
        else dialog->OnReplace();
        g_choice = static_cast<std::uint8_t>(g_choice * 5 + 1);
        return dialog;
    });
}

void CheckTagging(const editor::CQMEditorDoc& doc, const std::string& what) {
    // The markers of the text, so that a mate's is looked for in the text only when it is
    // not one of them.
    std::unordered_set<std::string_view> markers;
    std::vector<const editor::StackEntry*> entries;
    for (int p = 0; p < doc.Length(); ++p) {
        if (!editor::IsMarkerByte(doc.Text()[p])) continue;
        const editor::StackEntry* e = doc.EntryAt(p);
        if (e == nullptr) qmfuzz::Finding("split marker after " + what, std::string(doc.View()));
        markers.insert(doc.View().substr(static_cast<std::size_t>(p), editor::kMarkerLength));
        entries.push_back(e);
        p += editor::kMarkerLength - 1;
    }
    for (const editor::StackEntry* e : entries) {
        if (e->mate == nullptr && !e->IsEmptyTag())
            qmfuzz::Finding("unmatched entry after " + what, e->FormatTag(false));
        if (e->mate == nullptr) continue;
        const std::string mate = e->mate->GetMarker();
        int at = 0;
        if (markers.count(mate) == 0 && doc.FindMarker(mate, at, 1) == 0)
            qmfuzz::Finding("lost mate after " + what, "");
    }
}

// A refused path starts with this byte: reported missing, never opened.
constexpr char kRefused = '\x01';
constexpr const char* kFolder = "C:\\FUZZ\\";

void CheckLinkPaths(CQMEditorView& view, editor::CQMEditorDoc& doc) {
    for (int p = 0; p < doc.Length(); ++p) {
        if (!editor::IsMarkerByte(doc.Text()[p])) continue;
        editor::StackEntry* e = doc.EntryAt(p);
        p += editor::kMarkerLength - 1;
        if (e == nullptr || e->IsEnd() || !e->IsSectionReference()) continue;
        std::string path;
        if (view.BuildReferencedSectionPath(e, path, 300) == 0 || path.empty() || path[0] == kRefused) continue;
        // The name as the reference gives it, before ".sec".
        const std::size_t folder = std::string(kFolder).size();
        const std::string name = path.size() >= folder + 4 ? path.substr(folder, path.size() - folder - 4) : "";
        if (path.rfind(kFolder, 0) != 0 || name.find_first_of("\\/:*?") != std::string::npos ||
            name.find("..") != std::string::npos) {
            qmfuzz::Finding("a section reference leaves its folder", path);
        }
    }
    view.SetCaretOffset(doc.Length());
    std::string file, part;
    if (view.ParseLogLine(file, part) == 1 && file[0] != kRefused &&
        win::GetFileAttributes(file.c_str()) == win::INVALID_FILE_ATTRIBUTES) {
        qmfuzz::Finding("a log line's missing file is not refused", file);
    }
}

std::string Written(editor::CQMEditorDoc& doc) {
    std::string out;
    doc.WriteBody(out, 0, 0);
    return out;
}

void Run(CQMEditorView& view, editor::CQMEditorDoc& doc, std::uint8_t pick, const std::string& line) {
    const std::size_t tab = line.find('\t');
    const std::string search = line.substr(0, tab);
    const std::string replacement = tab == std::string::npos ? "" : line.substr(tab + 1);
    doc.SetRevisionMarking((pick & 4) != 0);
    view.SetSelection(10, std::max(10, doc.Length() / 2));
    switch (pick & 3) {
        case 0:
            view.ReplaceString(search, replacement, (pick & 8) != 0, true, false, true, true, false);
            break;
        case 1:
            g_choice = static_cast<std::uint8_t>(pick >> 4);
            g_dialogs = 0;
            view.SetCaretOffset(0);
            view.OnEditBracketReplacement();
            break;
        case 2:
            view.RemoveRevisions(kRevisionCommands[(pick >> 3) % 3]);
            break;
        default:
            if ((pick & 8) != 0) {
                CheckLinkPaths(view, doc);
            } else if ((pick & 16) != 0) {
                view.ChangeSelectionCase(1 + (pick >> 5) % 5);
            } else {
                // Remove Tags needs a caret without a selection: at an eighth of the text.
                view.SetSelection(0, 0);
                view.SetCaretOffset(doc.Length() * (pick >> 5) / 8);
                view.OnRemoveTags();
            }
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    SetUp();
    const std::optional<qmfuzz::PickedInput> input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    const std::size_t cut = input->rest.find('\n');
    const std::string line = cut == std::string::npos ? std::string() : input->rest.substr(0, cut);
    qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "f.sec",
                      cut == std::string::npos ? input->rest : input->rest.substr(cut + 1));
    auto doc = std::make_unique<editor::CQMEditorDoc>();
    if (doc->OpenFile(kPath) != 1) return 0;
    std::string sink;
    BareViewHost host(win::gdi::MakeRecordingSurface(sink), 600, 400);
    CQMEditorView view;
    if (!view.OnInitialUpdate(*doc, host)) return 0;
    Run(view, *doc, input->pick, line);
    CheckTagging(*doc, "the command");
    const std::string first = Written(*doc);
    qmfuzz::WriteHost(qmfuzz::DriveC() / "Fuzz" / "w.sec", first);
    editor::CQMEditorDoc again;
    if (again.OpenFile(kWrittenPath) != 1) qmfuzz::Finding("written file does not open", first);
    // Shown as the first was: the writer breaks long lines where the view measures them.
    BareViewHost againHost(win::gdi::MakeRecordingSurface(sink), 600, 400);
    CQMEditorView againView;
    if (!againView.OnInitialUpdate(again, againHost)) qmfuzz::Finding("written file is not shown", first);
    const std::string second = Written(again);
    if (second != first) qmfuzz::Finding("written and read again differs", first + "\n----\n" + second);
    // The views save their display settings into the tag file as they close: the revision
    // marking this input chose is not kept, so the next input finds the file unchanged (and
    // its tag table kept) rather than rewritten on every other input.
    doc->SetRevisionMarking(false);
    return 0;
}
