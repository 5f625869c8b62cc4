#pragma once
// The editor's view of one document: lays the tagged text out into display lines and
// pages, draws them through a device context in points (72 logical units to the inch, the
// zoom changing only the viewport), and keeps the caret, selection, scroll and display
// options. Qt-free: a ViewHost gives it its window.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/core/bracket_scan.h"
#include "editor/core/font_set.h"
#include "editor/core/in_cell_editor.h"
#include "editor/core/line_table.h"
#include "editor/core/qm_editor_doc.h"
#include "editor/core/reference_list.h"
#include "editor/core/saved_line_measure.h"
#include "editor/core/undo_manager.h"
#include "editor/view/draft_printer.h"
#include "editor/view/reference_strings.h"
#include "editor/view/view_frame.h"
#include "editor/view/view_host.h"
#include "platform/ui_menu.h"

namespace editor::view {

// Scroll bar codes.
constexpr int SB_LINEUP = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_ENDSCROLL = 8;
// The horizontal bar's codes share the values of the vertical ones.
constexpr int SB_LINELEFT = SB_LINEUP;
constexpr int SB_LINERIGHT = SB_LINEDOWN;
constexpr int SB_PAGELEFT = SB_PAGEUP;
constexpr int SB_PAGERIGHT = SB_PAGEDOWN;
constexpr int SB_LEFT = SB_TOP;
// One horizontal scroll step in logical units.
constexpr int kScrollStep = 12;
// How far right of the window's left edge, in logical units, a display line's runs start.
inline constexpr int kRunStart = 10;
// The offset of the document's first text, after the root element's begin marker.
inline constexpr int kFirstText = 10;
// Virtual-key codes the view handles.
constexpr int VK_BACK = 0x08;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// The View commands.
constexpr int kViewTags = 34380;
constexpr int kViewNotes = 34381;
constexpr int kViewRevisions = 34382;
constexpr int kViewEnglish = 34383;
constexpr int kViewMetric = 34384;
constexpr int kViewBoth = 34385;
constexpr int kViewMarks = 34386;
constexpr int kViewColors = 34387;
constexpr int kViewNumericParagraphs = 34394;
constexpr int kViewTailoringOptions = 34389;
// Key flags of a wheel message.
constexpr unsigned kWheelShift = 0x0004;
constexpr unsigned kWheelControl = 0x0008;
// Tool tip timers: this base plus the kinds of the tip shown.
constexpr int kTipTimerBase = 0x100;

// The display options as small integers.
struct DisplayOptions {
    int tags = 0;
    int notes = 0;
    int revisions = 0;
    int units = 1;  // 1 English, 2 Metric, 3 Both
    int marks = 0;
    int colors = 1;
    int optionsSource = 0;
};

// One run placed on a display line: its layout x (before the line's justification),
// width, the text to draw, the element in force and the text offsets it stands for.
struct PlacedRun {
    int x = 0;
    int width = 0;
    std::string text;
    std::string source;  // the text run as read, before tabs were expanded
    StackEntry* element = nullptr;
    win::HFONT font = 0;
    int startOffset = 0;
    int endOffset = 0;
    bool tagText = false;
    bool tableLine = false;
};

// The text of a file to insert: without its head, root tags and meta-data tags, its tabs
// and line ends in the editor's bytes (line ends dropped in SGML and XML form), the
// entities of an XML-form file decoded; `sgml` tells whether it had a DOCTYPE.
std::string CleanInsertedText(std::string text, bool& sgml);

class CQMEditorView;

// The Qt layer's opening of a file with a view (the supplemental list Check Reference adds
// to): the view, or null when the file could not be opened.
void SetDocumentViewOpener(std::function<CQMEditorView*(const std::string&)> opener);
// Opens the file (or finds its open window) through that opener: its view, or null.
CQMEditorView* OpenDocumentView(const std::string& path);

class CQMEditorView : public CEditorView, public GridView {
public:
    CQMEditorView();
    ~CQMEditorView() override;
    CQMEditorView(const CQMEditorView&) = delete;
    CQMEditorView& operator=(const CQMEditorView&) = delete;

    // Shows the document in the host's window: options, page size, the whole layout and
    // the scroll ranges; links the document to the view. False when it could not.
    bool OnInitialUpdate(CQMEditorDoc& document, ViewHost& host);
    CQMEditorDoc* GetDocument() const { return doc_; }

    // Paints the client area.
    void OnDraw();
    // The client area changed its size.
    void OnSize();

    // Layout.
    void LayoutLines(int from, int limit);
    // Lays out the lines up to the window's end, so the screen is current before a box.
    void LayoutLines() override;
    // The line that holds the offset, laid out as far as needed and, for the display, a
    // window's worth of lines beyond it; `shown` false (a search that shows nothing) lays
    // out only about as far as the line itself.
    int LineFromOffset(int offset, bool shown = true);
    void ReformatFrom(int line);
    void InvalidateLineRange(int a, int b, bool erase);
    void GetPrinterPageSize(int& pageHeight, int& pageWidth);
    LineTable& Lines() { return lines_; }
    bool LayoutIncomplete() const { return layoutIncomplete_; }
    int PageWidth() const { return pageWidth_; }
    int PageHeight() const { return pageHeight_; }

    // Display options and zoom.
    DisplayOptions& Options() { return options_; }
    int Zoom() const { return zoom_; }
    // The main frame's values the view reads (none: the file's alone); set before the
    // initial update.
    void SetFrame(ViewFrameValues* frame) { frame_ = frame; }
    // Reads the display options: 0 all, 1 the main frame's edit options, 2 the view options.
    void LoadDisplaySettings(int mode);
    // Writes them back into the tag definition file (when the view closes).
    void SaveDisplaySettings();
    // Hides or shows NTE, HDR, DEL, MET and ENG and draws ADD plain by the options; the
    // document calls it again after a save has shown everything.
    void ApplyViewFilters(bool force);
    // The View commands 34380 to 34387 and 34394; false for another command.
    bool OnViewOption(int command);
    int LastFound() const { return lastFound_; }
    double TopMargin() const { return topMargin_; }
    double BottomMargin() const { return bottomMargin_; }
    void OnViewZoomIn();
    void OnViewZoomOut();
    void SetPageMargins(double top, double bottom) { topMargin_ = top, bottomMargin_ = bottom; }
    int TabWidth() const { return tabWidth_; }
    void SetTabWidth(int blanks) { tabWidth_ = blanks > 0 ? blanks : 3; }

    // Scrolling: the scroll bar codes, the wheel (false when passed on: Shift or Control
    // held) and the steps.
    void OnVScroll(int code, int position);
    void OnHScroll(int code, int position);
    bool OnMouseWheel(unsigned keys, int delta);
    void ScrollUpLines(int count);
    void ScrollDownLines(int count);
    int ComputePageUpTop();
    int ComputePageDownTop();
    int VisibleLines() const { return visibleLines_; }

    // The caret keys (WM_KEYDOWN), Shift selection ending at WM_KEYUP of Shift, focus.
    void OnKeyDown(int key, int repeat);
    void OnKeyUp(int key);
    void OnSetFocus();
    void OnKillFocus();
    // Brings the caret into view, measures its place, writes the status pane and places it.
    void EnsureCaretVisible(bool force);
    void PlaceCaret();
    void RemoveCaret();
    bool ClampCaret();
    void MoveCaretLeft(bool word);
    void MoveCaretRight(bool word);
    void MoveCaretUp();
    void MoveCaretDown();
    int CaretX() const { return caretX_; }
    int CaretY() const { return caretY_; }
    int CaretColumn() const { return caretColumn_; }
    int CaretLine() const { return caretLine_; }
    void SetPauseCursorForTags(bool on) { pauseCursorForTags_ = on ? 1 : 0; }

    // Typing (WM_CHAR, text in Windows-1252: 8 Backspace, 13 Enter, 9 Tab, 127 and
    // Ctrl+Backspace the word before the caret) and the Edit commands.
    void OnChar(int code);
    void OnEditCut();
    void OnEditCopy();
    void OnEditCopyWithoutTags();
    void OnEditPaste();
    int OnEditDelete();
    void OnEditUndo();
    void OnEditRedo();
    int DeleteElementAtCaret(char c);
    bool CanCutOrDelete() const;
    bool CanCopy() const;
    bool CanPaste() const;
    // Insert File and Go To Page; the Specifier Notes of the hidden note or header at or
    // after the offset.
    void OnInsertFile();
    void OnEditGoToPage();
    void OpenSpecifierNotes(int offset);
    // Tools, Validate; it is offered for a document with a path that may be written.
    void OnToolsValidate();
    bool CanValidate() const;
    // While a cell is edited its editor's undo, which works both ways.
    bool CanUndo() const;
    bool CanRedo() const;
    UndoManager& Undo() { return undo_; }

    // The mouse, in device units of the client area: a click places the caret, a drag
    // (button down, moves, button up, with OnTimer while the pointer is beyond the window)
    // selects, a double click selects a word or widens a selection to its element.
    void OnLButtonDown(int x, int y);
    void OnLButtonUp(int x, int y);
    void OnLButtonDblClk(int x, int y);
    void OnRButtonDown(int x, int y);
    // The context menu for the caret's place, shown at the point and its command posted.
    void OnRButtonUp(int x, int y);
    std::vector<ui::MenuItem> BuildContextMenu();
    void OnMouseMove(int x, int y);
    void OnTimer(int id);
    void PositionCaretAtPoint(int x, int y);
    int DragScrollDelay(int distance, int range) const;
    // The reference description of a tool tip: the label, " = " and the title or "NOT
    // FOUND"; true when a list held the identifier.
    bool DescribeReference(const std::string& identifier, std::string& text, std::size_t size) const;
    bool DescribeHyperlink(const StackEntry& e, std::string& text, std::size_t size) const;

    // Tools, Check Reference (34830): the RID around the caret (or the text given, or the
    // Reference Wizard's choice) checked against the lists; 1 when the section's Reference
    // Article was changed. The edits it makes each give 1 when done.
    void OnCheckReference();
    int CheckReference(StackEntry* rid, const KEYRECORD* chosenKey, const ORGRECORD* chosenOrg, const char* ridText);
    int UpdateArticleReference(const KEYRECORD& candidateKey, const ORGRECORD& candidateOrg,
                               const KEYRECORD& articleKey, const ORGRECORD& articleOrg, int flags);
    int AddReferenceToArticle(const KEYRECORD& key, const ORGRECORD& org, bool intoList);
    int AddToSupplementalList(const KEYRECORD& key, const ORGRECORD& org, const std::string& path);
    // Inserts the template (string 124, 121 or 127) at the position.
    int InsertReferenceText(int position, const KEYRECORD& key, const std::string& organization, RefTemplate format);
    bool TipShown() const { return tipShown_; }
    bool Dragging() const { return dragging_; }
    // The main frame's speed value and SLOWHILIGHT, which set the drag's scroll delay.
    void SetHighlightSpeed(int speed, int slowHighlight) { speed_ = speed, slowHighlight_ = slowHighlight; }

    // Scrolling and caret state.
    int TopLine() const { return topLine_; }
    void SetTopLine(int line);
    int HorizontalScroll() const { return hScroll_; }
    void SetHorizontalScroll(int steps) { hScroll_ = steps < 0 ? 0 : steps; }
    int CaretOffset() const { return caretOffset_; }
    void SetCaretOffset(int offset);
    bool InsertMode() const { return insertMode_ != 0; }

    // Selection by text offsets (start may lie after end).
    void SetSelection(int start, int end);
    void ClearSelection() { selectionShown_ = false; }
    // Recomputes the selection's display after its ends were set, the caret at its end:
    // scroll mode 1 scrolls to the end line, 0 only when it is not visible (and resets the
    // horizontal scroll), 255 pins the view, kKeepScroll leaves the view; placing lower
    // leaves a quarter of the window above the end line. The ends' lines are always looked
    // up, so the caller's knowledge of their order is not needed.
    static constexpr int kKeepScroll = 2;
    void UpdateSelection(int scrollMode, bool placeLower);
    bool SelectionShown() const { return selectionShown_; }
    int SelectionStart() const { return selStart_; }
    int SelectionEnd() const { return selEnd_; }

    // The counted wait cursor of the whole editor.
    static void SetBusyCursor(ViewHost* host, bool begin);
    static int BusyCount();

    // The document's writer asks these while saving.
    bool StripEmptyWhite() const override { return stripEmptyWhite_ != 0; }
    bool StripLines() const override { return stripLines_ != 0; }
    int LineStart() const override;
    int LineWidth() const override;
    int MeasureText(std::string_view text, const StackEntry* fontEntry) override;
    void RestoreViewFilters() override { ApplyViewFilters(true); }
    // The document's text moved or changed: the display lines follow the move, and the
    // layout is cut back to the line that holds a changed offset.
    void TextMoved(int delta, int position) override { lines_.ShiftOffsets(delta, position); }
    int TextInvalidated(int offset) override;
    // Brings the table cells' tag formats in step with Revisions (34382) or Units (34383 to
    // 34385; 0 both): a laid-out table is drawn again.
    void SyncCellTagVisibility(int command, bool force) override;

    // The table grids laid over their tables' lines (table_grids.cpp): placed by painting
    // at a table's reserved line, the ones a paint did not place hidden, their painting
    // switched for a save, their formats rescaled with the zoom; caret keys that cross a
    // table enter its grid while the enter-grids flag is set.
    void PlaceTableGrid(StackEntry* table, const LineEntry& line, int top, int height, int tableLine);
    void HideUndrawnGrids();
    bool HasGrid(const QMCug* grid) const;
    void BroadcastToGrids(bool on) override;
    void RescaleTableFormats();
    // The load options of the cells' tag formats: notes always hidden, the units not shown
    // and, with Revisions off, deleted text hidden.
    std::uint32_t GetTableDrawFlags() const;
    // The elements the table stands in, from the outermost down, given to its grid.
    void PassTagPathToGrid(QMCug& grid, const StackEntry& table) const;
    void ScrollToGridRow(QMCug& grid, int column, int row);
    void ForwardKeyToGrid(QMCug& grid);
    // Records in the grid of a table its lines and offsets as layout reaches them.
    void RecordGridLine(StackEntry* table, int line, int runOffset, int tableLine);
    bool EnterGrids() const { return enterGrids_; }
    void SetEnterGrids(bool on) { enterGrids_ = on; }
    // The active grid while it is still one of the document's grids.
    QMCug* ActiveGrid() const;
    // The grid the Edit commands go to: the one whose cell is being edited, else the one
    // holding the highlight; none when the text has them.
    QMCug* EditGrid() const;
    // The grid showing the last search hit while it is still one of the document's grids;
    // clearing takes its highlight away.
    QMCug* HighlightedGrid() const;
    void ClearTableHighlight();
    // Enters the grid of the table whose begin marker is at `marker` at a cell (-1: the
    // last row or column): true when there was one.
    bool EnterGridAt(int marker, int column, int row);
    // The begin marker of a table between two offsets, or -1; a caret key's move across
    // one enters its grid (false when it did not).
    int TableCrossed(int from, int to) const;
    bool EnterCrossedGrid(int key, int from);
    // Ends an open cell edit of the active grid, storing it.
    void EndCellEdit();
    // The Table menu's grid commands go to the active grid with its current cell.
    void OnTableCommand(int command);
    bool OnUpdateTableCommand(int command) const;

    // GridView.
    int GridTopLine() const override { return topLine_; }
    int GridVisibleLines() const override { return visibleLines_; }
    int GridLaidOutLines() const override { return lines_.Count(); }
    bool GridLayoutIncomplete() const override { return layoutIncomplete_; }
    void GridLayoutThrough(int line) override;
    void GridSetTopLine(int line) override { SetTopLine(line); }
    void GridSetCaretLine(int line) override { caretLine_ = line; }
    int GridCaretOffset() const override { return caretOffset_; }
    void GridSetCaretOffset(int offset) override { SetCaretOffset(offset); }
    void GridLinesChanged(int firstLine, int lastLine) override;
    void GridRepaint() override;
    void GridStatus(int line, int column) override;
    win::HWND GridParentWindow() const override;
    void GridSelect(int start, int end) override;
    void GridResetUndo() override { undo_.Reset(); }
    void GridBecameCurrent(QMCug& grid) override;
    void GridReportSpellError(int code, const char* text) override { ReportSpellError(code, text); }
    bool GridDescribeReference(const std::string& reference, std::string& description) override;
    void GridTableProperties(QMCug& grid) override;
    void GridReturnFocus(int offset) override;
    win::RECT GridClientArea() const override;
    void GridCaretPointSet(QMCug& grid) override;
    int GridOpenReferencedSection(const std::string& name) override;
    int GridBrowseHyperlink(const std::string& address) override;
    void GridCheckReference(const std::string& reference) override;
    void GridOpenTagsChanged() override { idleUpdate_ = true; }
    std::uint32_t GridTableDrawFlags() const override { return GetTableDrawFlags(); }
    int GridRunBracketDialog(BracketScanState& state, std::vector<std::string> items, const win::RECT& hit) override;
    void GridSaveBracketSettings(BracketScanState& state) override { SaveBracketSettings(state); }
    int GridUndoLast() override;
    // Table, Properties (36049): the active grid's TAB attributes in the dialog.
    void OnTableProperties();
    // Table, Insert, Table (34515, F5): a new TAB element of the size Insert Table asks
    // for, its grid opening its first cell when first drawn.
    void OnInsertTable();
    bool OnUpdateInsertTable() const;

    // Tailoring options: Insert, Tailoring (34511, 34512) and View, Tailoring Options
    // (34389), in the text or through the active in-cell editor.
    void OnAddTailoringOptions();
    void OnRemoveTailoringOptions();
    void OnTailoringOptions();
    bool OnUpdateAddTailoringOptions() const;
    bool OnUpdateRemoveTailoringOptions() const;
    bool OnUpdateTailoringOptions() const;
    // Appends the names the document does not list yet (shown); 0 when the list is full.
    int MergeTailoringOptions(const std::string& names);
    // The in-cell editor of the active grid's open edit; none without one.
    InCellEditor* CellEditor() const;
    // Where the last context menu opened (screen); dialogs of its commands open there.
    void SetContextPoint(int x, int y) { contextPoint_ = {x, y}; }

    // Spell checking (Tools, Spell Check, F7): the range dialog, the engine's settings,
    // the check of a range and of one word (0 go on, 1 stop), and the replacement of the
    // marked text (selection start to end) of oldLength bytes, shown again.
    void OnSpellCheck();
    void ConfigureSpellEngine();
    void RunSpellCheck(int range);
    int CheckWordAt(int session, const std::string& word, int* selectionEnd);
    int ReplaceMarkedText(int oldLength, const std::string& text, bool repaintAll);
    // The marked text replaced, the new text then marked, the display left to the caller (0
    // when the marked text could not be deleted); a `plain` text's tag-like texts stay text.
    int ReplaceSelectedText(int oldLength, const std::string& text, bool plain);
    static void ReportSpellError(int code, const char* text);

    // Format, Margins (34701): page margins, tab width and the tags' margins.
    void OnFormatMargins();
    // Format, Font (57696): fonts and foreground colours of the tags.
    void OnFormatFont();

    // The Reference Wizard for a tag of the mode (0 REF, 1 ORG, 2 RID, 3 RTL) at the caret:
    // IDOK with the markup to insert and its flags word (1 empty tags, 2 do not show the
    // wizard again); in mode 2 outside a REF the chosen records. IDCANCEL otherwise.
    int RunReferenceWizard(int mode, std::string& markup, int& flags, const KEYRECORD** key,
                           const ORGRECORD** organization);

    // Print Draft (57607): the print dialog, then the pages asked for on its printer.
    void OnFilePrint();
    // The print overrides the print loop calls, in its order.
    bool OnPreparePrinting(CPrintInfo& info);
    void OnBeginPrinting(win::HDC dc, CPrintInfo& info);
    void OnPrepareDC(win::HDC dc, CPrintInfo* info);
    void OnPrint(win::HDC dc, CPrintInfo& info);
    void OnEndPrinting(win::HDC dc, CPrintInfo& info);
    // The print loop on a printer context of the named printer: the built-in PDF printer
    // asks for its file first.
    void RunPrintJob(win::HDC dc, const std::string& device, CPrintInfo& info);
    // Draft Print Preview (57609): the preview window from the caret's page.
    void OnFilePrintPreview();
    // Draft Print Preview's drawing of one page on the context, laid out from the start of
    // the text as printing lays it out: the page number when the text ends on it, else 0.
    int PreviewPage(win::HDC dc, int page);
    // The page the caret's line lies on.
    int CaretPage() const;

    // Find (57636), Replace (57641) and Next (34108), and the search service the editor
    // core and link following call. FindString: 1 found (selected, caret at its start),
    // 0 not found, 2 not found from the caret and the user chose to start again at the top
    // (caret 0), 3 a hit in redlined text (with reportRedlined while Revisions is on).
    // ReplaceString: 1 when it replaced at least once. AskRestartSearch: the end-of-file
    // question; 1 for Yes (caret 0).
    void OnEditFind();
    void OnEditReplace();
    void OnEditNext();
    int FindString(std::string_view text, bool wholeWord, bool ignoreCase, bool fromTop, bool reportRedlined, bool tags,
                   bool showMessages, bool selectHit);
    int ReplaceString(std::string_view search, std::string_view replacement, bool wholeWord, bool ignoreCase,
                      bool confirm, bool fromTop, bool changeAll, bool interactive);
    int AskRestartSearch(std::string_view text, bool ask, bool quote);
    // The selection's rectangle in device units of the client area: from the caret to the
    // selection's end on its line (the page's right edge when it spans lines), down to the
    // bottom of its last line.
    win::RECT GetSelectionScreenRect();
    const std::string& LastSearchText() const { return lastSearch_; }
    void SetLastFound(int kind) { lastFound_ = kind; }

    // Edit, Bracket Replacement (34106): runs of bracketed fields from the caret offered
    // one at a time and replaced as chosen. SaveBracketSettings writes the options that
    // changed and makes Next continue the run. GetDisplayText: a range as the view shows
    // it (blanks and line breaks one blank, tabs expanded), at most 1000 characters.
    void OnEditBracketReplacement();
    void SaveBracketSettings(BracketScanState& state);
    std::string GetDisplayText(int from, int to) const;

    // Tag insertion and removal: Insert, Tags (34502, the CTag dialog), the tags bar
    // (32767 to 32798), Edit, Remove Tags (34110) and Insert, Page Break (34501).
    // InsertTag checks the tag against the content rules at the caret, inserts its text
    // or wraps the selection, and numbers a new part; CheckTagAllowed gives 1 or 0 (a
    // message shown); BuildTagText the text and the caret's advance, -1 to abandon.
    // OnIdleUpdate shows the open tags (pane 1) and "OVR" (pane 6): 1 when it worked.
    void OnInsertTags();
    void OnRemoveTags();
    void OnPageBreak();
    void InsertTag(const std::string& tagText);
    int CheckTagAllowed(const std::string& name);
    int BuildTagText(const std::string& tagText, std::string& text, bool& wrap);
    // The built text put into the cell being edited: at the caret (inside a new ADD under
    // revision marking, the caret after the first begin tag), or the selection wrapped in
    // the tag; a reference the Reference Wizard chose is then checked.
    void InsertTagInCell(const std::string& tagText, std::string text, bool wrap);
    // The Reference Wizard's text for a reference tag (mode as RunReferenceWizard's) while
    // the option asks for the wizard: 1 with the text, 0 for the plain template, -1 on Cancel.
    int ReferenceFromWizard(int mode, std::string& text);
    int MarkersBeforeInsertion() const;
    int CollectOpenTags();
    int OnIdleUpdate();
    const std::vector<TagDef*>& OpenTags() const { return openTags_; }
    void SetIdleUpdate() { idleUpdate_ = true; }

    // Format, Change Case (34703): five ways of changing the case of the selected text;
    // ApplyCaseChange changes one run in place, carrying the word and sentence flags.
    void OnFormatChangeCase();
    static void ApplyCaseChange(int mode, std::string& text, bool& wordStart, bool& sentenceStart);
    void ChangeSelectionCase(int mode);

    // The revision commands: marking on and off (34112), Execute Revisions (34114) and
    // the removal of DEL marks, ADD elements or both (34116, 34118, 34120).
    void OnEditRevisions();
    void OnEditExecuteRevisions();
    void RemoveRevisions(int command);
    void OnEditUndeleteRevisions() { RemoveRevisions(kUndeleteRevisions); }
    void OnEditDeleteAddedRevisions() { RemoveRevisions(kDeleteAddedRevisions); }
    void OnEditRemoveAllRevisions() { RemoveRevisions(kRemoveAllRevisions); }
    // Whether the selection's ends lie in, or the selection holds, an element of the kind
    // ("ADD" or "DEL"); the outputs give the marker places of the elements that hold the
    // start and the end, and whether both are one element.
    int FindRevisionBounds(const char* name, int* startBound, int* endBound, bool* same);
    void DeleteAddedText();
    void UndeleteRedlinedText();

    // Following links (the double click, the context menu's "Open Referenced Section" and
    // "Browse to Hyperlink"): an SRF's section in the section folder, a URL's address, the
    // file and part a log's or lookup document's line names. Each gives 1 when it acted.
    int FollowLinkAtCaret(bool hyperlinks);
    void OnOpenReferencedSection() { FollowLinkAtCaret(false); }
    void OnBrowseHyperlink() { FollowLinkAtCaret(true); }
    int FollowElementLink(bool hyperlinks);
    int BuildReferencedSectionPath(StackEntry* srf, std::string& path, std::size_t size) const;
    // The path of the section a reference names, in the document's folder.
    int SectionPathFor(const std::string& reference, std::string& path, std::size_t size) const;
    int ParseLookupLine(std::string& file, std::string& part, std::string& search, bool folderMode);
    int ParseLogLine(std::string& file, std::string& part) const;
    int FindSectionReferenceOnLine(std::string& path, std::size_t size, bool folderMode, int& srfAt) const;
    int ExtractParagraphNumber(int from, std::string& part) const;
    static bool IsLetterLabel(std::string_view token);
    int OpenLinkedSection(std::string path, const std::string& part, bool addMissing, const std::string& search,
                          bool offerEquivalent);
    int FindEquivalentSection(std::string& path);
    int AddMissingSection(const std::string& path, bool addMissing);
    void GoToPart(const std::string& part, bool searchMode);
    // A lookup document's key: the text of its lookup element nearest the caret ("[" for
    // a job's document without one); 1 when there is one. SearchLinkedText finds it from
    // the caret inside that tag (any place without one), and tells when the part it lies
    // in is not the part named; 1 when found. PartNumberMatches: the number of a part's
    // first title that is not deleted, compared with the text.
    int ExtractLookupKey(std::string& search) const;
    int SearchLinkedText(const std::string& search, const std::string& part, const char* tag, bool searchMode);
    bool PartNumberMatches(StackEntry& part, const std::string& text, std::string& number) const;

    // The element attribute commands (34705, 34706, 34710, 34720, 34750, 34950 to 34962 and
    // the hyperlink 101) on the innermost element around the caret that is not transparent
    // (the hyperlink's: the enclosing URL); false for another command. ShowEntry lays an
    // element's lines out again from its begin tag.
    bool OnAttributeCommand(int command);
    void OnEditHyperlink();
    void ToggleMargin(const char* attribute);
    void OnIndentDialog(const char* attribute, const char* label, bool forTarget);
    StackEntry* AttributeTarget();
    void ShowEntry(StackEntry* entry);
    double IndentToggle() const { return indentToggle_; }
    void SetIndentToggle(double amount) { indentToggle_ = amount; }
    // The context menu's "Delete %s" (34124): the element whose begin tag is at the caret.
    void OnDeleteElement() { DeleteElementAtCaret(0); }

    // A script's place in the text: "caret:<text>" puts the caret before the first match
    // (as Find finds it, case ignored), "select:<text>" selects it. False when nothing
    // matches or the form is not one of these.
    bool PlaceAtText(const std::string& spec);

    // Edit, Find Tags (34103) and its repetition by Next: the next begin or end tag (kind
    // 1, 2 or 3 for both) of a tag, made visible first. FindTag: 1 found (caret on it), 0
    // not, 2 the user chose to start again at the top (caret 0).
    void OnEditFindTags();
    int FindTag(const std::string& tagText, bool fromTop, int kind);

    // The enabling rules of the view's commands. Toggle Indentation (34705) and Toggle
    // Left Margin (34710): the caret's innermost tag that is not transparent lists the
    // attribute.
    bool OnUpdateToggleMargin(const char* attribute) const;
    bool OnUpdateToggleIndentation() const { return OnUpdateToggleMargin("INDENT"); }
    bool OnUpdateToggleLeftMargin() const { return OnUpdateToggleMargin("LEFTMARGIN"); }
    bool OnUpdateChangeCase() const;
    bool OnUpdateInsertTag() const;
    bool OnUpdateInsertFile() const;
    bool OnUpdateEditNext() const { return lastFound_ != 0; }
    // The command's enabling rule, where it has one (true otherwise).
    bool IsCommandEnabled(int command) const;
    void GreyDisabledItems(std::vector<ui::MenuItem>& items) const;
    bool OnUpdateSave() const;
    bool OnUpdateNumericParagraphs() const;

private:
    friend class LineWalker;
    friend class Painter;

    // The shared client device context, counted.
    win::HDC AcquireClientDC();
    void ReleaseClientDC(bool completely = false);
    void SetZoomMapping(win::HDC hdc);
    // The font of an element (cached by its LOGFONT), selected into the shared DC.
    win::HFONT FontFor(StackEntry* element);
    void ResetViewOptions();
    void ResetDisplayState();
    void ResetLayoutState();
    void CountVisibleLines();
    void Paginate(int from);
    int LogicalClientHeight();
    int ToDevice(int logical);
    int PageLimit();
    int LastTopLine() const;
    void ScrollUpBy(int count);
    void ScrollDownBy(int count);
    void PageStep(int top);
    void JumpTo(int top);
    void ScrollSideways(int steps);
    void SetHorizontalPosition(int steps);
    bool StopsAt(const StackEntry& e, bool honourPause) const;
    void SkipTagsForward(bool force, bool ignorePause);
    int MarkerBefore(int p) const;
    int ColumnOf(int line, int offset) const;
    int OffsetAtColumn(int line, int column);
    int LineEndPosition(int line);
    int CaretXAt(int line, int offset);
    int UsableHeight();
    int UsableWidth();
    void ClearBelow();
    bool MoveByKey(int key, bool ctrl);
    bool ScrollWithCaret(int key);
    bool LeaveTableLines(int y);
    bool StepOverTableLines(bool forward, bool moveView);
    bool KeyboardSelect(int key, bool ctrl);
    void BalanceSelection();
    bool PairInsideSelection(int p) const;
    void TrimSelectionStart();
    void TrimSelectionEnd();
    void FinishSelection();
    void OnEditKey(int key, bool ctrl);
    void RelayoutFrom(int line, int extra);
    int FirstLineToRedo() const;
    void EditDone();
    void TypeChar(char c);
    void TypeText(const std::string& text, bool insert);
    void Backspace();
    void DeleteWordBefore();
    void DeleteWordAfter();
    void DeleteAtCaret(int code);
    void AfterUndo(int caret);
    int FindPageLine(int page, int& pages);
    void InsertFileText(const std::string& path);
    void ShowFirstPaintNotices();
    void RelayoutAfterViewOption();
    win::POINT ToLogical(int x, int y);
    int LineAtY(int y, int& top);
    int OffsetAtPoint(int x, int y);
    int PassHiddenBeginTags(int offset, int runStart) const;
    void DragTo(int x, int y);
    bool SelectEnclosingElement();
    std::string ElementText(const StackEntry& e, int from) const;
    int FindHintElement(int x, int y, int& offset, StackEntry*& element);
    bool UpdateHint(int x, int y);
    void HideTip();
    StackEntry* TailoringElementAtCaret(bool clamp);
    int SpellCheckMarker(int session, int at, int range, int selectionEnd, bool& stopped);
    void FinishSpellCheck(bool stopped, int range, int startOffset, int top, int selFrom, int selTo);
    void RefilterTailoring();
    void ShowTailoringElement(const StackEntry* element);
    bool RemoveTailoringNames(StackEntry* element, const std::vector<std::string>& names);

    // The reference checks and edits: the revisions display off while they edit, element
    // places, the search of an element by its text inside a REF, the sorted places.
    class RevisionsOff {
    public:
        explicit RevisionsOff(CQMEditorView& view);
        ~RevisionsOff();
        RevisionsOff(const RevisionsOff&) = delete;
        RevisionsOff& operator=(const RevisionsOff&) = delete;

    private:
        CQMEditorView& view_;
        int was_;
    };
    int CompareWithArticle(const std::vector<RefPair>& candidates, int source, const KEYRECORD* articleKey,
                           const ORGRECORD* articleOrg);
    int ReferenceNotFound(const std::vector<RefPair>& candidates, const KEYRECORD* articleKey,
                          const ORGRECORD* articleOrg);
    int ElementBegin(const StackEntry& e) const;
    int ElementEnd(const StackEntry& e) const;
    StackEntry* FindReferenceElement(bool (StackEntry::*kind)() const, const std::string& text, StackEntry*& ref,
                                     int from);
    bool ReplaceElement(StackEntry& e, const char* tag, const std::string& text);
    int ReferencePlace(const KEYRECORD& key, const ORGRECORD& org, bool intoList, RefTemplate& format);
    int ListEndPlace() const;
    int ArticleEndPlace(RefTemplate& format);
    std::string SubpartTitle(StackEntry& spt) const;

    // The context menu's parts.
    void AppendSelectionItems(std::vector<ui::MenuItem>& menu);
    void AppendElementItems(std::vector<ui::MenuItem>& menu);
    void AppendCheckReference(std::vector<ui::MenuItem>& menu);

    // The attribute commands' steps.
    void ToggleStyle(const char* value);
    void ToggleJustify(const char* value);
    void ToggleMetaSwitch(const char* name, const char* first, const char* second);
    void RefreshElement(StackEntry* target, bool changed);

    // Find Tags' steps.
    void RunFindTags(bool again);
    void ShowOptionsForTag(const std::string& name);
    void SetSearchOptions(const DisplayOptions& options);
    bool TagConsidered(const StackEntry& e, int kind) const;
    void ShowFoundTag(int at, const std::string& tagText, QMCug* grid);

    // Tag insertion.
    void AfterTagInserted(const std::string& tagText, bool wrapped);
    void NumberNewPart(StackEntry* element);
    int RefuseTag(const std::string& text, const char* title);
    StackEntry* ElementBeforeCaret() const;

    // Bracket Replacement.
    void BracketStep(BracketScanState& state);
    // A hit in a table's cells: the grid's run, the scan going on in the table after it.
    void BracketGridStep(BracketScanState& state, QMCug& grid, int marker, bool crossed);
    int ShowBracketDialog(BracketScanState& state, std::vector<std::string> items);
    int MatchBracket(int open) const;
    int SkipToChar(int from) const;
    bool CollectGroups(BracketScanState& state);
    void RunBracketDialog(BracketScanState& state);
    void ReplaceBracketRun(BracketScanState& state);
    bool ApplyBracketMode(BracketScanState& state);
    bool DeleteBracketRange(BracketScanState& state, int& start, int end, bool collapse, bool widen);
    void TidyLineBreaks(int& start, int& end) const;
    void TidyPunctuation(int from);
    void PadForTable(const BracketScanState& state, int at, int width);

    // Searching.
    std::uint32_t SearchFlags(bool wholeWord, bool ignoreCase) const;
    // Without `layOut` the hit's lines are not laid out (a run that lays them out once).
    int FindFrom(std::string_view text, int from, bool fromTop, std::uint32_t flags, bool reportRedlined,
                 bool showMessages, bool selectHit, bool layOut = true);
    void ShowHit();
    void ShowGridHit(QMCug& grid);
    bool ReplaceHit(const std::string& text);
    bool ReplaceGridHit(QMCug& grid, const std::string& text);
    void LayOutAfterReplacement(QMCug* grid, bool shown);
    void FinishReplaceAll(QMCug* lastGrid, bool interactive);
    // The position after a grid's table, the end marker passed.
    int AfterTable(const QMCug& grid) const;
    int ConfirmReplacement();
    void StepCaretOn();
    std::string ProposedSearchText() const;
    void RunFind(const std::string& text, bool wholeWord, bool ignoreCase, bool fromTop);
    void ReportReplacements(int replaced, int redlined);
    void RefreshAfterRevisions();
    bool WholeDocumentScope(int command);
    bool SelectionInDeletedText() const;

    CQMEditorDoc* doc_ = nullptr;
    ViewHost* host_ = nullptr;
    LineTable lines_;
    bool layoutIncomplete_ = true;

    win::HDC dc_ = 0;
    int dcCount_ = 0;
    FontSet fonts_;
    // The save's soft line ends are measured here, not at the view's zoom.
    SavedLineMeasure saveMeasure_;
    win::COLORREF background_ = 0xFFFFFF;
    win::COLORREF textColour_ = 0;

    DisplayOptions options_;
    int zoom_ = 96;
    double topMargin_ = 0;
    double bottomMargin_ = 0;
    int tabWidth_ = 3;
    int pageWidth_ = 0;
    int pageHeight_ = 0;
    int rootLeft_ = 0;
    int rootRight_ = 0;
    bool tablesPresent_ = false;

    int caretOffset_ = 0;
    int caretX_ = 0;
    int caretY_ = 0;
    int caretLine_ = 0;
    int caretColumn_ = 0;
    int caretHeight_ = 0;
    bool caretRedraw_ = true;
    std::unique_ptr<DraftPrinter> printer_;
    bool keyboardSelecting_ = false;
    int repeat_ = 0;
    int pauseCursorForTags_ = 1;
    int digits_ = 0;
    int digitCode_ = 0;
    UndoManager undo_;
    ViewFrameValues* frame_ = nullptr;
    int lastFound_ = 0;
    std::string lastSearch_;
    std::vector<TagDef*> openTags_;
    // The records the Reference Wizard chose for the tag being inserted, checked after it.
    const KEYRECORD* wizardKey_ = nullptr;
    const ORGRECORD* wizardOrg_ = nullptr;
    bool idleUpdate_ = true;
    bool dragging_ = false;
    bool dragAllowed_ = true;
    win::POINT lastDrag_{};
    int clickStart_ = 0;
    int clickEnd_ = 0;
    bool noteArmed_ = false;
    int noteOffset_ = 0;
    bool linkCursor_ = false;
    bool tipShown_ = false;
    int tipTarget_ = -1;
    win::DWORD tipTick_ = 0;
    int tipTimer_ = 0;
    int displayMouseHints_ = 1;
    int skipHiLines_ = 2;
    int skipHiSpaces_ = 50;
    int speed_ = 80;
    int slowHighlight_ = 10;
    int insertMode_ = 1;
    bool selectionShown_ = false;
    int selStart_ = 0;
    int selEnd_ = 0;

    int topLine_ = 0;
    int hScroll_ = 0;
    int visibleLines_ = 0;
    bool firstPaintPending_ = false;
    bool firstPaintDone_ = false;
    bool scrollPending_ = false;
    bool viewPinned_ = false;

    int stripEmptyWhite_ = 1;
    int stripLines_ = 0;

    std::vector<QMCug*> paintedGrids_;
    std::vector<QMCug*> shownGrids_;
    QMCug* activeGrid_ = nullptr;
    QMCug* highlightedGrid_ = nullptr;
    bool caretAwaited_ = false;  // the highlighted grid had no caret point yet
    bool caretInGrid_ = false;   // the caret stands where the highlighted grid put it
    bool enterGrids_ = true;
    win::POINT contextPoint_{150, 0};
    double indentToggle_ = -0.33;
    bool dialogOriginSet_ = false;
};

}  // namespace editor::view
