#include "platform/qt/qt_form_steps.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStringList>
#include <QTabWidget>
#include <QTextEdit>
#include <QTimer>
#include <QTreeWidget>

#include <vector>

#include "platform/help_browser.h"
#include "platform/qt/qt_text.h"
#include "platform/ui.h"

namespace ui {

namespace {

constexpr int kPollMs = 20;
constexpr int kIdlePolls = 3;
constexpr qint64 kWaitMs = 30000;

struct Step {
    std::string verb, control, text;
};

std::string Trim(const std::string& text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// "<verb> <control> <text>" items separated by ";".
std::vector<Step> Parse(const std::string& steps) {
    std::vector<Step> parsed;
    std::size_t from = 0;
    while (from <= steps.size()) {
        std::size_t end = steps.find(';', from);
        if (end == std::string::npos) end = steps.size();
        const std::string item = Trim(steps.substr(from, end - from));
        from = end + 1;
        if (item.empty()) continue;
        Step step;
        const std::size_t b1 = item.find(' ');
        step.verb = item.substr(0, b1);
        if (b1 != std::string::npos) {
            const std::string rest = Trim(item.substr(b1 + 1));
            const std::size_t b2 = rest.find(' ');
            step.control = rest.substr(0, b2);
            if (b2 != std::string::npos) step.text = Trim(rest.substr(b2 + 1));
        }
        parsed.push_back(step);
    }
    return parsed;
}

// Works the steps on one window, one step per idle moment.
class Stepper : public QObject {
public:
    Stepper(QWidget* window, std::vector<Step> steps, bool modal, std::string name,
            std::function<void(const std::string&)> fail, std::function<void()> done)
        : window_(window),
          steps_(std::move(steps)),
          modal_(modal),
          name_(std::move(name)),
          fail_(std::move(fail)),
          done_(std::move(done)) {
        QTimer::singleShot(kPollMs, this, [this] { Tick(); });
    }

    // A form whose window its modal loop makes: the steps work the first modal window
    // shown after `before`.
    void AdoptNextModal(QWidget* before) {
        adopting_ = true;
        before_ = before;
    }
    bool Adopted() const { return !adopting_; }

private:
    // The window takes input: it is the modal window in force, or, for steps that need no
    // modal loop of their own, no other window is modal.
    bool Ready() const {
        if (!window_ || !window_->isVisible()) return false;
        QWidget* modal = QApplication::activeModalWidget();
        return modal == window_ || (!modal_ && modal == nullptr);
    }
    void Again() {
        QTimer::singleShot(kPollMs, this, [this] { Tick(); });
    }

    void Tick() {
        if (adopting_) {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr || modal == before_) return Again();
            window_ = modal;
            adopting_ = false;
        }
        if (!window_) return deleteLater();
        if (!Ready()) {
            idle_ = 0;
            return Again();
        }
        if (++idle_ < kIdlePolls) return Again();
        idle_ = 0;
        if (next_ < steps_.size() && !Run(steps_[next_])) return Again();
        ++next_;
        if (next_ < steps_.size()) return Again();
        if (modal_ && window_ && window_->isVisible()) fail_("form " + name_ + " left open after its steps");
        if (done_) done_();
        deleteLater();
    }

    [[noreturn]] void Fail(const Step& step, const std::string& why) {
        fail_(name_ + ": " + step.verb + " " + step.control + " " + step.text + ": " + why);
        std::abort();
    }

    // A name on several pages of a sheet means the shown page's control.
    QObject* Control(const Step& step) {
        const QList<QObject*> found = window_->findChildren<QObject*>(toQt(step.control));
        if (found.isEmpty()) Fail(step, "no such control");
        for (QObject* candidate : found) {
            auto* widget = qobject_cast<QWidget*>(candidate);
            if (widget != nullptr && widget->isVisible()) return candidate;
        }
        return found.front();
    }

    // False while a wait goes on.
    bool Run(const Step& step) {
        if (step.verb == "cell" || step.verb == "type" || step.verb == "key") return Input(step);
        QObject* control = Control(step);
        if (step.verb == "set") Set(step, control);
        else if (step.verb == "click") Click(step, control);
        else if (step.verb == "rclick") RightClick(step, control);
        else if (step.verb == "check" || step.verb == "uncheck") Check(step, control);
        else if (step.verb == "select") Select(step, control);
        else if (step.verb == "wait") return Wait(step, control);
        else if (step.verb == "show") Show(step, control);
        else Fail(step, "no such step");
        return true;
    }

    void Set(const Step& step, QObject* control) {
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            // The step ends as leaving the box does, so its check on leaving runs.
            edit->setText(toQt(step.text));
            emit edit->editingFinished();
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
            plain->setPlainText(toQt(step.text));
            LeaveBox(plain);
        } else if (auto* rich = qobject_cast<QTextEdit*>(control)) {
            rich->setPlainText(toQt(step.text));
            LeaveBox(rich);
        } else if (auto* spin = qobject_cast<QSpinBox*>(control)) {
            bool number = false;
            const int value = toQt(step.text).toInt(&number);
            if (!number) Fail(step, "not a number");
            spin->setValue(value);
        } else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->isEditable()) {
            combo->setEditText(toQt(step.text));
        } else if (combo) {
            SelectInCombo(step, combo);
        } else if (control->property("takesFolder").toBool()) {
            control->setProperty("folder", toQt(step.text));
        } else if (control->property("takesScriptText").toBool()) {
            control->setProperty("scriptText", toQt(step.text));
        } else {
            Fail(step, "cannot take a text");
        }
    }

    // A multi-line box is left as the focus leaves it, so its rule on leaving runs.
    static void LeaveBox(QWidget* box) {
        QFocusEvent leave(QEvent::FocusOut, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(box, &leave);
    }

    // The first visible page whose caption, trimmed and without its "&" marks, begins with
    // the text, made current as a click on its tab does.
    void SelectPage(const Step& step, QTabWidget* tabs) {
        for (int i = 0; i < tabs->count(); ++i) {
            const QString caption = tabs->tabText(i).remove(QLatin1Char('&')).trimmed();
            if (!tabs->isTabVisible(i) || !caption.startsWith(toQt(step.text))) continue;
            tabs->setCurrentIndex(i);
            return;
        }
        Fail(step, "no such page");
    }

    void Click(const Step& step, QObject* control) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (!button->isEnabled()) Fail(step, "disabled");
            button->click();
        } else if (auto* action = qobject_cast<QAction*>(control)) {
            // A user reaches the item through its menus, whose opening brings the items'
            // states up to date.
            QPointer<QAction> item(action);
            if (!action->isEnabled()) OpenMenusOf(action);
            if (item.isNull() || !item->isEnabled()) Fail(step, "disabled");
            item->trigger();
        } else {
            Fail(step, "cannot be clicked");
        }
    }

    // Opens the menus holding the action, outermost first, as far as their opening runs.
    static void OpenMenusOf(QAction* action) {
        for (QObject* owner : action->associatedObjects()) {
            auto* menu = qobject_cast<QMenu*>(owner);
            if (menu == nullptr) continue;
            OpenMenusOf(menu->menuAction());
            emit menu->aboutToShow();
        }
    }

    // A right click at "x y" of the control, or at its "clickPoint" property (the editor
    // view's caret) when no point is given.
    void RightClick(const Step& step, QObject* control) {
        auto* widget = qobject_cast<QWidget*>(control);
        if (widget == nullptr) Fail(step, "cannot be clicked");
        QPoint at = control->property("clickPoint").toPoint();
        if (!step.text.empty()) {
            const QStringList xy = toQt(step.text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool x = false, y = false;
            if (xy.size() == 2) at = QPoint(xy[0].toInt(&x), xy[1].toInt(&y));
            if (!x || !y) Fail(step, "not a point");
        }
        const QPointF local(at);
        const QPointF global(widget->mapToGlobal(at));
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &release);
    }

    void Check(const Step& step, QObject* control) {
        auto* list = qobject_cast<QListWidget*>(control);
        if (list == nullptr) Fail(step, "not a check list");
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem* item = list->item(i);
            // Indented lines (options under a heading) match after their leading blanks too.
            const QString text = item->text();
            if (!text.startsWith(toQt(step.text)) && !text.trimmed().startsWith(toQt(step.text))) continue;
            // As a click on the box does: the check changes (itemChanged), then the click.
            list->setCurrentRow(i);
            item->setCheckState(step.verb == "check" ? Qt::Checked : Qt::Unchecked);
            emit list->itemClicked(item);
            return;
        }
        Fail(step, "no such item");
    }

    // The first item a user would pick for the text: one that begins with it, else one that
    // does after its leading blanks (a size list's " 14"); -1 for none.
    template <class TextOf>
    static int FindItem(const std::string& text, int count, TextOf textOf) {
        const QString wanted = toQt(text);
        for (int i = 0; i < count; ++i)
            if (textOf(i).startsWith(wanted)) return i;
        for (int i = 0; i < count; ++i)
            if (textOf(i).trimmed().startsWith(wanted)) return i;
        return -1;
    }

    void SelectInCombo(const Step& step, QComboBox* combo) {
        const int i = FindItem(step.text, combo->count(), [combo](int at) { return combo->itemText(at); });
        if (i < 0) Fail(step, "no such item");
        combo->setCurrentIndex(i);
        emit combo->activated(i);
    }

    void Select(const Step& step, QObject* control) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) return SelectInCombo(step, combo);
        if (auto* tabs = qobject_cast<QTabWidget*>(control)) return SelectPage(step, tabs);
        if (auto* list = qobject_cast<QListWidget*>(control)) {
            const int i = FindItem(step.text, list->count(), [list](int at) { return list->item(at)->text(); });
            if (i < 0) Fail(step, "no such item");
            list->setCurrentRow(i);
            emit list->itemClicked(list->item(i));
            return;
        }
        auto* tree = qobject_cast<QTreeWidget*>(control);
        if (tree == nullptr) Fail(step, "not a list");
        // A tree's nodes by their path, a list view's rows by their beginning.
        QTreeWidgetItem* item = tree->rootIsDecorated() ? FindPath(tree, step.text) : FindRow(tree, step.text);
        if (item == nullptr) Fail(step, "no such item");
        tree->setCurrentItem(item);
        emit tree->itemClicked(item, 0);
    }

    // A list view's row beginning with the text.
    static QTreeWidgetItem* FindRow(QTreeWidget* tree, const std::string& text) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            if (tree->topLevelItem(i)->text(0).startsWith(toQt(text))) return tree->topLevelItem(i);
        return nullptr;
    }

    // A tree's node by the texts of the nodes on its path, joined by "/".
    static QTreeWidgetItem* FindPath(QTreeWidget* tree, const std::string& path) {
        QTreeWidgetItem* at = tree->invisibleRootItem();
        for (const QString& part : toQt(path).split(QLatin1Char('/'))) {
            QTreeWidgetItem* child = nullptr;
            for (int i = 0; i < at->childCount() && child == nullptr; ++i)
                if (at->child(i)->text(0) == part) child = at->child(i);
            if (child == nullptr) return nullptr;
            at->setExpanded(true);
            at = child;
        }
        return at;
    }

    // Input steps wait up to 30 s for their control to show (a grid appears with its
    // first paint, a cell's editor with its click).
    bool Input(const Step& step) {
        auto* widget = window_->findChild<QWidget*>(toQt(step.control));
        if (widget == nullptr || !widget->isVisible()) {
            if (!clock_.isValid()) clock_.start();
            if (clock_.elapsed() > kWaitMs) Fail(step, "not shown after 30 s");
            return false;
        }
        clock_.invalidate();
        if (step.verb == "cell") return Cell(step, widget);
        if (step.verb == "type") return Type(step, widget);
        return Keys(step, widget);
    }

    // "cell <grid> <column> <row>": the grid clicks the cell's centre when told the cell.
    bool Cell(const Step& step, QWidget* grid) {
        const QStringList parts = toQt(step.text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool column = false;
        bool row = false;
        const QPoint cell(parts.value(0).toInt(&column), parts.value(1).toInt(&row));
        if (!column || !row) Fail(step, "not a column and a row");
        grid->setProperty("clickCell", cell);
        return true;
    }

    static void SendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QCoreApplication::sendEvent(target, &release);
    }

    // As a person types: the control first takes the focus as a click gives it, and the
    // keys go on the next poll, once its rules on being entered have run; then each key
    // goes to the focused box, the event loop running between keys.
    bool Type(const Step& step, QWidget* control) {
        if (!HasFocus(control)) {
            if (focusGiven_) Fail(step, "takes no focus");
            focusGiven_ = true;
            control->window()->activateWindow();
            control->setFocus(Qt::MouseFocusReason);
            return false;
        }
        focusGiven_ = false;
        for (const QChar c : toQt(step.text)) {
            SendKey(QApplication::focusWidget(), Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::processEvents();
        }
        return true;
    }

    static bool HasFocus(QWidget* control) {
        for (QWidget* at = QApplication::focusWidget(); at != nullptr; at = at->parentWidget())
            if (at == control) return true;
        return false;
    }

    // "key <control> <keys>" in QKeySequence's text: a key that is a menu item's shortcut
    // triggers the item, as the shortcut does; others go to the control.
    bool Keys(const Step& step, QWidget* control) {
        const QKeySequence sequence(toQt(step.text));
        if (sequence.isEmpty()) Fail(step, "not a key");
        for (int i = 0; i < sequence.count(); ++i) {
            const QKeyCombination combination = sequence[i];
            QAction* shortcut = nullptr;
            for (QAction* action : window_->findChildren<QAction*>()) {
                if (action->isEnabled() && action->shortcut() == QKeySequence(combination)) shortcut = action;
            }
            if (shortcut != nullptr) {
                shortcut->trigger();
                continue;
            }
            // A control whose input another widget takes (a web view's page) gets the key there.
            SendKey(control->focusProxy() != nullptr ? control->focusProxy() : control, combination.key(),
                    combination.keyboardModifiers(), QString());
        }
        return true;
    }

    // A widget's or an item's (a toolbar's or menu's action) enabled state.
    static bool Enabled(QObject* control) {
        return control->isWidgetType() ? static_cast<QWidget*>(control)->isEnabled()
                                       : control->property("enabled").toBool();
    }

    // "Shown", the form and control, its text, enabled or disabled, checked or unchecked.
    void Show(const Step& step, QObject* control) {
        const bool enabled = Enabled(control);
        const bool checked = control->property("checked").toBool();
        ScriptNote("Shown\t" + name_ + "." + step.control + "\t" + Escaped(fromQt(ShownText(control))) + "\t" +
                   (enabled ? "enabled" : "disabled") + "\t" + (checked ? "checked" : "unchecked") + "\n");
    }

    // The text a person reads on the control: its caption, its contents, or the item chosen.
    static QString ShownText(QObject* control) {
        if (auto* combo = qobject_cast<QComboBox*>(control)) return combo->currentText();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) return plain->toPlainText();
        if (auto* rich = qobject_cast<QTextEdit*>(control)) return rich->toPlainText();
        if (auto* spin = qobject_cast<QSpinBox*>(control)) return spin->text();
        if (auto* group = qobject_cast<QGroupBox*>(control)) return group->title();
        if (auto* tabs = qobject_cast<QTabWidget*>(control)) return tabs->tabText(tabs->currentIndex());
        if (auto* list = qobject_cast<QListWidget*>(control))
            return list->currentItem() ? list->currentItem()->text() : QString();
        if (auto* tree = qobject_cast<QTreeWidget*>(control))
            return tree->currentItem() ? tree->currentItem()->text(0) : QString();
        return control->property("text").toString();
    }

    // Waits for a control or a toolbar's or menu's item to be enabled.
    bool Wait(const Step& step, QObject* control) {
        if (!control->isWidgetType() && qobject_cast<QAction*>(control) == nullptr) Fail(step, "not a control");
        if (!clock_.isValid()) clock_.start();
        if (Enabled(control)) {
            clock_.invalidate();
            return true;
        }
        if (clock_.elapsed() > kWaitMs) Fail(step, "still disabled after 30 s");
        return false;
    }

    QPointer<QWidget> window_;
    bool adopting_ = false;
    QPointer<QWidget> before_;
    std::vector<Step> steps_;
    bool modal_;
    std::string name_;
    std::function<void(const std::string&)> fail_;
    std::function<void()> done_;
    std::size_t next_ = 0;
    int idle_ = 0;
    bool focusGiven_ = false;
    QElapsedTimer clock_;
};

int RunForm(ModalForm& form, const std::string& steps, const std::function<void(const std::string&)>& fail) {
    auto* window = dynamic_cast<QWidget*>(&form);
    QPointer<Stepper> stepper = new Stepper(window, Parse(steps), true, form.FormName(), fail, nullptr);
    if (window == nullptr) stepper->AdoptNextModal(QApplication::activeModalWidget());
    const int result = form.RunModal();
    if (stepper && !stepper->Adopted()) fail("form " + form.FormName() + " has no window");
    return result;
}

}  // namespace

void InstallFormSteps() { SetFormStepRunner(&RunForm); }

void RunWindowSteps(QWidget* window, const std::string& steps, std::function<void()> done) {
    new Stepper(
        window, Parse(steps), false, fromQt(window->objectName()), [](const std::string& text) { ScriptFailure(text); },
        std::move(done));
}

}  // namespace ui
