#pragma once
// The document frame of our own: a path, a title, a modified flag and the view that
// shows the document. The view is reached only through the operations the model needs.
#include <string>
#include <string_view>

namespace editor {

class StackEntry;

// What the document asks of its view while it writes a file.
class CEditorView {
public:
    virtual ~CEditorView() = default;
    // The view's copies of STRIPEMPTYWHITE and STRIPLINES.
    virtual bool StripEmptyWhite() const = 0;
    virtual bool StripLines() const = 0;
    // The line start and the line width in device pixels.
    virtual int LineStart() const = 0;
    virtual int LineWidth() const = 0;
    // The width of a text in device pixels with the font in force at the entry.
    virtual int MeasureText(std::string_view text, const StackEntry* fontEntry) = 0;
    // The display lines follow a move of the text by `delta` at `position`.
    virtual void TextMoved(int /*delta*/, int /*position*/) {}
    // The layout is not valid from the offset on: the index of the first display line
    // starting beyond it (the lines from there are laid out again), or -1.
    virtual int TextInvalidated(int /*offset*/) { return -1; }
    // Hides again what the view's options hide, after a save showed everything.
    virtual void RestoreViewFilters() {}
    // Lays out the display lines up to the visible end, so the screen is current before
    // a box is shown.
    virtual void LayoutLines() {}
    // Brings the table cells' tag formats in step with a view option: 34382 Revisions
    // (with the view's forcing flag raised when `force`), 34385 both unit systems.
    virtual void SyncCellTagVisibility(int /*command*/, bool /*force*/) {}
    // Turns the painting of the shown table grids off or on (around a save, whose row
    // fitting must not show).
    virtual void BroadcastToGrids(bool /*on*/) {}
};

class CDocument {
public:
    virtual ~CDocument() = default;
    const std::string& GetPathName() const { return path_; }
    virtual void SetPathName(const std::string& path) { path_ = path; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(std::string title) { title_ = std::move(title); }
    virtual bool IsModified() const { return modified_; }
    virtual void SetModifiedFlag(bool modified) { modified_ = modified; }
    CEditorView* GetView() const { return view_; }
    void SetView(CEditorView* view) { view_ = view; }

private:
    std::string path_;
    std::string title_;
    bool modified_ = false;
    CEditorView* view_ = nullptr;
};

}  // namespace editor
