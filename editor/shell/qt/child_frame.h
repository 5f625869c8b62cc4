#pragma once
// A document's window in the main frame's MDI area: 0.85 by 0.75 of the area, shown
// maximised, with the icon of its kind, holding the editor's view of the document and the
// view's two scroll bars.
#include <QMdiSubWindow>

class QScrollBar;

namespace editor {
class CQMEditorDoc;
}

namespace editor::view {
class EditorViewWidget;
struct ViewFrameValues;
}  // namespace editor::view

namespace editor::shell {

class CQMEditorApp;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CQMEditorApp& app, CQMEditorDoc& doc, int icon, QWidget* parent);
    ~CChildFrame() override;

    CQMEditorDoc& Document() const { return doc_; }
    // The view's window; null once the view was released.
    view::EditorViewWidget* View() const { return view_; }
    // Shows the document in the view with the frame's values; false when it could not.
    bool ShowDocument(view::ViewFrameValues* values);
    // Shows the document's title and text again after a change.
    void Refresh();
    // Ends the view now (it writes its display options and lets go of the document).
    void ReleaseView();
    // Ends the view and leaves the application's count of document windows. A closed window
    // is deleted later, maybe after the application: it touches the application no more.
    void Retire();
    // The next-window item is enabled only with two or more document windows.
    void UpdateNextWindowItem();
    QScrollBar* ScrollBar(int bar) const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeScrollBars(QWidget* body);
    // A scroll bar's action as the view's scroll code (WM_VSCROLL, WM_HSCROLL).
    void Scrolled(int bar, int action);

    CQMEditorApp& app_;
    CQMEditorDoc& doc_;
    view::EditorViewWidget* view_ = nullptr;
    QScrollBar* vertical_ = nullptr;
    QScrollBar* horizontal_ = nullptr;
    bool counted_ = true;
};

}  // namespace editor::shell
