#pragma once
// A document's window in the main frame's MDI area: 0.85 by 0.75 of the area, shown
// maximised (hidden in an unattended run), with the icon of its kind, holding the
// document's view.
#include <QMdiSubWindow>

class QPlainTextEdit;

namespace editor::shell {

class CQMEditorApp;
class ShellView;

class CChildFrame : public QMdiSubWindow {
    Q_OBJECT
public:
    CChildFrame(CQMEditorApp& app, ShellView& view, int icon, QWidget* parent);
    ~CChildFrame() override;

    ShellView& View() const { return view_; }
    // Shows the document's text again after a change.
    void Refresh();
    // The next-window item is enabled only with two or more document windows.
    void UpdateNextWindowItem();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CQMEditorApp& app_;
    ShellView& view_;
    QPlainTextEdit* text_ = nullptr;
};

}  // namespace editor::shell
