#pragma once
// The in-cell editor of a grid's open edit: the cell editor's rules (QMCUGEdit) carried out
// on the text and selection its window shows, the keys and clicks the window hands over,
// its context menu, and the services the view's commands ask of it.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/in_cell_editor.h"
#include "editor/table/cell_editor.h"
#include "platform/ui_menu.h"

namespace editor::table {

class QMCugGrid;

// The commands of the editor's context menu.
enum CellEditCommand : int {
    kCellUndo = 199,
    kCellCut = 768,
    kCellCopy = 769,
    kCellPaste = 770,
    kCellDelete = 771,
    kCellSelectAll = 29696,
    kCellOpenReferencedSection = 34971,
    kCellBrowseHyperlink = 34972,
};

class GridCellEditor final : public InCellEditor {
public:
    explicit GridCellEditor(QMCugGrid& grid);

    // A new edit shows in the window: the last edit's undo step is forgotten.
    void Begin();
    // The window's keys by the editor's rules (kBackspace for Backspace, '\r' for Enter).
    void OnChar(char c);
    void OnDelete();
    void OnLeft(bool shift);
    void OnRight(bool shift);
    // After a click: a caret inside a tag goes to its nearer edge, as does a selection's
    // end.
    void OnClicked();
    // The context menu for the selection; its commands and the table commands that reach
    // the editor: false for another command.
    std::vector<ui::MenuItem> ContextMenu() const;
    bool OnCommand(int command);
    // The referenced section of the SRF, the address of the URL open at the selection
    // start.
    void OpenReferencedSection();
    void BrowseHyperlink();
    // The selection set from positions in the cell's stored text.
    void SelectStored(const std::string& stored, int first, int last);
    // Text put in for the selection as a paste puts it (the tags a cell may hold kept).
    void InsertText(const std::string& text);

    bool HasSelection() const override;
    bool MarksRevisions() const override;
    bool IsInsideTag(std::string_view tag) const override;
    bool CanUndo() const override;
    bool Undo() override;
    void Copy(bool withoutTags) override;
    void Paste() override;
    void DeleteSelection() override;
    bool RevisionCommand(int command) override;
    std::vector<TagDef*> GetOpenTagDefinitions() const override;
    void InsertTag(const std::string& beginTag) override;
    void ReplaceSelection(const std::string& text, std::size_t caret) override;
    bool GetTailoringOptions(std::string& out, std::size_t size) override;
    void AddTailoringOption(const std::string& names) override;
    void RemoveTailoringOption(const std::string& names) override;
    int ChangeCase(int mode) override;
    void SaveState() override;
    void RestoreState(bool withSelection) override;

private:
    // The window's text and selection in the model; and back, after a change.
    QMCUGEdit& Load() const;
    void Store();
    // Before each key and command: the edited cell is brought back into the view when the
    // view scrolled it away.
    void KeepCellInView();

    QMCugGrid& grid_;
    mutable QMCUGEdit edit_;
    int viewTop_ = 0;
    std::size_t savedStart_ = 0;
    std::size_t savedEnd_ = 0;
};

}  // namespace editor::table
