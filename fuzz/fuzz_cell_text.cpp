// Cell text from files and pastes: any bytes through the two forms of a cell text (the
// stored form stays as it is when it goes to the editing form and back), the tag geometry
// at every position, and the in-cell editor's keys, tag insertion, revision commands and
// Change Case on it, each taken back whole by its undo.
#include <cstdint>
#include <string>

#include "editor/table/cell_editor.h"
#include "editor/table/cell_text.h"
#include "fuzz/scratch.h"

namespace {

bool Known(std::string_view tag) {
    if (!tag.empty() && tag[0] == '/') tag.remove_prefix(1);
    const std::string_view name = tag.substr(0, tag.find_first_of(" />"));
    return name == "ADD" || name == "DEL" || name == "B" || name == "BRK" || name == "RID" || name == "SUB";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = qmfuzz::SplitPick(data, size);
    if (!input) return 0;
    using namespace editor::table;
    const std::string stored = ToStoredText(input->rest, Known);
    const std::string again = ToStoredText(ToEditingText(stored), Known);
    if (ToStoredText(ToEditingText(again), Known) != again) __builtin_trap();
    const std::string editing = ToEditingText(stored);
    for (std::size_t at = 0; at <= editing.size(); ++at) {
        if (TagSpanAt(editing, at, Known) > editing.size()) __builtin_trap();
        const std::size_t partner = FindMatchingTag(editing, at);
        if (partner != std::string::npos && partner >= editing.size()) __builtin_trap();
    }
    UnmatchedTags(editing);
    QMCUGEdit edit(Known);
    edit.SetText(editing);
    edit.SetRevisionMarking((input->pick & 1) != 0);
    const std::size_t caret = editing.empty() ? 0 : input->pick % (editing.size() + 1);
    edit.SetSel(caret, (input->pick & 2) != 0 ? editing.size() : caret);
    const std::string before = edit.Text();
    static constexpr int kRevisionCommands[] = {34116, 34118, 34120};
    switch (input->pick >> 5) {
        case 0:
            edit.OnDelete();
            break;
        case 1:
            edit.OnChar(QMCUGEdit::kBackspace);
            break;
        case 2:
            edit.OnChar('x');
            break;
        case 3:
            edit.InsertTag("<B>", (input->pick & 4) != 0);
            break;
        case 4:
            if ((input->pick & 4) != 0) edit.OnLeft((input->pick & 8) != 0);
            else edit.OnRight((input->pick & 8) != 0);
            break;
        case 5:
            edit.DeleteSelection();
            break;
        case 6:
            edit.RevisionCommand(kRevisionCommands[input->pick % 3]);
            break;
        default:
            edit.ChangeCase(1 + input->pick % 5);
            break;
    }
    if (edit.SelEnd() > edit.Text().size()) __builtin_trap();
    // The one undo step takes the text back as it was.
    if (edit.CanUndo() && (!edit.Undo() || edit.Text() != before)) __builtin_trap();
    return 0;
}
