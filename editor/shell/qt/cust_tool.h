#pragma once
// The tags bar: the 32 tag buttons with their separators from section "TAGSBAR", the
// button that opens the customise menu, and that menu (commands + 1000 show or hide a
// button, + 2000 put or take a separator before it).
#include <QToolBar>

#include <array>

#include "editor/shell/frame_rules.h"

class QAction;
class QMenu;

namespace editor::shell {

class CCustTool : public QToolBar {
    Q_OBJECT
public:
    explicit CCustTool(QWidget* parent);

    void ApplyLayout(const TagsBarLayout& layout);
    TagsBarLayout Layout() const { return layout_; }
    // The menu with "Add or Remove &Buttons" and "Add or Remove Button &Separators".
    QMenu* BuildCustomizeMenu(QWidget* parent) const;
    void OnCustomizeCommand(int command);
    void ToggleSeparatorBefore(int command, bool allowRemoval);
    QAction* ButtonAction(int command) const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void Rebuild();

    TagsBarLayout layout_;
    std::array<QAction*, kTagCommands> buttons_{};
    QAction* customize_ = nullptr;
};

}  // namespace editor::shell
