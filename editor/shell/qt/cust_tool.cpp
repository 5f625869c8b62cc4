/*
 * Builds the tags bar from a layout with one number for each tag command, and fills the bar anew
 * from it after a change. The button actions are made once and used again by each rebuild, so
 * connections made to them through ButtonAction last. Choices in the customise menu come back as
 * numbers to OnCustomizeCommand, which edits the layout and rebuilds. Layout hands the current
 * state out for saving.
 */
#include "editor/shell/qt/cust_tool.h"

#include <QAction>
#include <QMenu>
#include <QMouseEvent>

namespace editor::shell {

namespace {

// Valid as an array index only after IsTagCommand has accepted the command.
int IndexOf(int command) { return command - kFirstTagCommand; }
bool IsTagCommand(int command) { return command >= kFirstTagCommand && command <= kLastTagCommand; }

}  // namespace

CCustTool::CCustTool(QWidget* parent) : QToolBar(QStringLiteral("Tags"), parent) {
    setObjectName(QStringLiteral("tagsBar"));
    for (int i = 0; i < kTagCommands; ++i) {
        const TagButton& b = kTagButtons[static_cast<std::size_t>(i)];
        QAction* a = new QAction(QString::fromLatin1(b.name), this);
        a->setObjectName(QStringLiteral("tag%1").arg(b.command));
        a->setToolTip(QString::fromLatin1(b.name));
        a->setStatusTip(QString::fromLatin1(b.prompt));
        a->setData(b.command);
        // Enabled by the main frame while a document window is active.
        a->setEnabled(false);
        buttons_[static_cast<std::size_t>(i)] = a;
    }
    customize_ = new QAction(QStringLiteral("Customize Tags Bar"), this);
    customize_->setObjectName(QStringLiteral("tag%1").arg(kCustomizeCommand));
    customize_->setStatusTip(QString::fromLatin1(kCustomizePrompt));
    connect(customize_, &QAction::triggered, this, [this] {
        // Null when the toolbar has no widget for the action; the menu then opens at the mouse.
        QWidget* button = widgetForAction(customize_);
        QMenu* menu = BuildCustomizeMenu(this);
        // A menu is built from the current layout at each click, so it has to delete itself or old
        // ones would pile up under the bar.
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(button != nullptr ? button->mapToGlobal(button->rect().bottomLeft()) : QCursor::pos());
    });
    layout_ = DefaultTagsBarLayout();
    Rebuild();
}

// clear takes the button actions out without deleting them, as they belong to the bar and stay in
// buttons_.
void CCustTool::Rebuild() {
    clear();
    for (int i = 0; i < kTagCommands; ++i) {
        if (layout_.SeparatorBefore(i)) addSeparator();
        QAction* a = buttons_[static_cast<std::size_t>(i)];
        addAction(a);
        // A button that is not shown is still added, as an invisible action, so the order of the
        // bar does not depend on what is hidden.
        a->setVisible(layout_.Shown(i));
    }
    addSeparator();
    addAction(customize_);
}

void CCustTool::ApplyLayout(const TagsBarLayout& layout) {
    layout_ = layout;
    Rebuild();
}

QAction* CCustTool::ButtonAction(int command) const {
    return IsTagCommand(command) ? buttons_[static_cast<std::size_t>(IndexOf(command))] : nullptr;
}

// The caller decides how long the menu lives; both callers here set it to delete itself on
// closing.
QMenu* CCustTool::BuildCustomizeMenu(QWidget* parent) const {
    QMenu* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("customizeMenu"));
    QMenu* buttons = menu->addMenu(QStringLiteral("Add or Remove &Buttons"));
    QMenu* separators = menu->addMenu(QStringLiteral("Add or Remove Button &Separators"));
    for (int i = 0; i < kTagCommands; ++i) {
        const TagButton& b = kTagButtons[static_cast<std::size_t>(i)];
        if (layout_.SeparatorBefore(i)) {
            buttons->addSeparator();
            separators->addSeparator();
        }
        QAction* show = buttons->addAction(QString::fromLatin1(b.name));
        show->setCheckable(true);
        show->setChecked(layout_.Shown(i));
        show->setData(b.command + 1000);
        QAction* sep = separators->addAction(QStringLiteral("Use Separator Before ") + QString::fromLatin1(b.name));
        sep->setCheckable(true);
        sep->setChecked(layout_.SeparatorBefore(i));
        sep->setData(b.command + 2000);
    }
    // Building the menu changes nothing, but a later choice in it changes the layout, hence the
    // cast. The top menu's signal also reports choices made in its two submenus.
    auto* self = const_cast<CCustTool*>(this);
    connect(menu, &QMenu::triggered, self, [self](QAction* a) { self->OnCustomizeCommand(a->data().toInt()); });
    return menu;
}

void CCustTool::OnCustomizeCommand(int command) {
    if (IsTagCommand(command - 1000)) {
        // Flips the lowest bit and leaves the separator part alone: 3 becomes 2, and 2 becomes 3.
        layout_.values[static_cast<std::size_t>(IndexOf(command - 1000))] ^= 1;
    } else if (IsTagCommand(command - 2000)) {
        // This call rebuilds the bar itself, so the Rebuild below is skipped.
        ToggleSeparatorBefore(command - 2000, true);
        return;
    } else {
        return;
    }
    Rebuild();
}

// A value of 2 or more carries a separator: 1 becomes 3, and 3 goes back to 1 only with
// allowRemoval, else it stays 3. The first command is refused, as no button stands before it.
void CCustTool::ToggleSeparatorBefore(int command, bool allowRemoval) {
    if (!IsTagCommand(command) || command == kFirstTagCommand) return;
    int& value = layout_.values[static_cast<std::size_t>(IndexOf(command))];
    if (value < 2) {
        value += 2;
    } else if (allowRemoval) {
        value -= 2;
    }
    Rebuild();
}

// A right click ends here and is not passed to QToolBar; other buttons are.
void CCustTool::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        QMenu* menu = BuildCustomizeMenu(this);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPosition().toPoint());
        return;
    }
    QToolBar::mouseReleaseEvent(event);
}

}  // namespace editor::shell
